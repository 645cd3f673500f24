/*
 * Walks from a first URL through the files it references and reports to the delegate when no
 * downloader is left in the list. start checks a URL and creates its downloader;
 * fileDownloadFinished saves the bytes, parses them and calls start for each reference, one level
 * deeper. Both callbacks then remove their downloader and look whether it was the last. The set of
 * visited URLs is what ends circular references.
 */
#include "ZelCore/Utils/Downloader/DownloadManager.h"

#include <algorithm>
#include <cstdio>

#include "ZelCore/Utils/Downloader/DownloadUtil.h"
#include "ZelCore/Utils/Downloader/FileParser.h"
#include "ns/Dispatch.h"
#include "ns/Log.h"
#include "ns/String.h"

ZEL_DEFINE_CLASS(DownloadManager)

namespace download_manager_detail {

bool isWebURL(const std::string& url) {
    const std::string lower = ns::lowercaseString(url.substr(0, 8));
    return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}

}  // namespace download_manager_detail

std::shared_ptr<DownloadManager> DownloadManager::createWithBaseURLString(
    std::string baseURLString, std::string baseFolderPath, std::weak_ptr<DownloadManagerDelegate> delegate) {
    auto m = create();
    m->initWithBaseURLString(std::move(baseURLString), std::move(baseFolderPath), std::move(delegate));
    return m;
}

void DownloadManager::initWithBaseURLString(std::string baseURLString, std::string baseFolderPath,
                                            std::weak_ptr<DownloadManagerDelegate> delegate) {
    baseURLString_ = std::move(baseURLString);
    baseFolderString_ = std::move(baseFolderPath);
    delegate_ = std::move(delegate);
    downloaderArray_.clear();
    downloadURLString_.reset();
    downloadResult_ = false;
}

void DownloadManager::downloadfile(const std::string& url) {
    if (baseURLString_.empty()) {
        ns::logWarning("DownloadManager: BaseURLString can not be nil\n");
        return;
    }
    if (baseFolderString_.empty()) {
        ns::logWarning("DownloadManager: BaseFolderString can not be nil\n");
        return;
    }
    start(url, 0);
}

void DownloadManager::start(const std::string& url, int depth) {
    // Set by the first URL only; references and later requests leave it alone, so tellFinished
    // reports the path of the first file.
    if (!downloadURLString_) downloadURLString_ = url;
    const std::string key = DownloadUtil::standardPath(url);
    const bool refused = !download_manager_detail::isWebURL(url) || depth > kMaxDepth || visited_.count(key) ||
                         visited_.size() >= kMaxFiles;
    if (refused) {
        // A first URL that is refused ends the work at the next turn, as a failed fetch would.
        if (downloaderArray_.empty() && depth == 0) {
            std::weak_ptr<DownloadManager> weak = self<DownloadManager>();
            ns::dispatchAsync(ns::mainQueue(), [weak] {
                auto me = weak.lock();
                // Looked at again because another download may have started before this turn came;
                // its end then does the reporting. The weak pointer lets the manager go away in
                // the meantime.
                if (!me || !me->downloaderArray_.empty()) return;
                if (auto d = me->delegate()) {
                    if (me->downloadResult_)
                        me->tellFinished();
                    else
                        d->DownloadManagerDownloadFailed();
                }
            });
        }
        return;
    }
    // Recorded before the outcome is known, so a second reference to the same file is refused
    // while the first still runs, and a URL that failed is not tried again.
    visited_.insert(key);
    auto downloader =
        FileDownloader::createWithURLString(url, std::weak_ptr<FileDownloaderDelegate>(self<DownloadManager>()));
    // Must come before the move below, which empties the local pointer. The key is the bare
    // address, valid as long as the list owns the downloader, so remove drops both entries
    // together.
    depths_[downloader.get()] = depth;
    downloaderArray_.push_back(std::move(downloader));
}

void DownloadManager::remove(const std::shared_ptr<FileDownloader>& downloader) {
    depths_.erase(downloader.get());
    downloaderArray_.erase(std::remove(downloaderArray_.begin(), downloaderArray_.end(), downloader),
                           downloaderArray_.end());
}

void DownloadManager::tellFinished() {
    auto d = delegate();
    if (!d) return;
    std::optional<std::string> path;
    if (downloadURLString_)
        if (auto rest = DownloadUtil::relativePathBelow(*downloadURLString_, baseURLString_))
            path = DownloadUtil::getFileLocalPath(*rest, baseFolderString_);
    d->DownloadManagerDownloadFinished(path);
}

void DownloadManager::fileDownloadFinished(const std::shared_ptr<FileDownloader>& downloader,
                                           const ns::Data& fileData) {
    // The delegate told at the end may release the manager; this reference keeps it alive until
    // the method returns.
    auto keep = self<DownloadManager>();
    downloadResult_ = true;
    DownloadUtil::saveDataToFile(fileData, baseURLString_, downloader->fileURLString(), baseFolderString_);
    const auto it = depths_.find(downloader.get());
    // Read before remove erases the entry. A file at depth 8 is still fetched, but its references
    // would have depth 9 and are refused.
    const int depth = it == depths_.end() ? 0 : it->second;
    auto parser = FileParser::createWithFileData(fileData, downloader->fileURLString());
    // An image or a script gives nullopt here and so ends its branch.
    if (const auto references = parser->getSubStringArray())
        for (const auto& url : *references) start(url, depth + 1);
    remove(downloader);
    // This test has to follow the calls to start: new downloaders are in the list by then, so a
    // page with two images is finished only when the last image has ended.
    if (downloaderArray_.empty()) tellFinished();
}

void DownloadManager::fileDownloadFailed(const std::shared_ptr<FileDownloader>& downloader) {
    auto keep = self<DownloadManager>();
    remove(downloader);
    if (!downloaderArray_.empty()) return;
    // Once something has arrived, the end is a finish: the delegate always hears once.
    if (downloadResult_)
        tellFinished();
    else if (auto d = delegate())
        d->DownloadManagerDownloadFailed();
}
