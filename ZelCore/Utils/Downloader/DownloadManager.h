#pragma once
// A small mirror downloader: fetches a page or style sheet from a server,
// stores it below a local base folder in the server's layout, fetches what
// it references (style sheets, scripts and images of a page; images of a
// style sheet) the same way, and when nothing runs any more tells its
// delegate the local path of the first file.
//
// Each URL is fetched at most once (compared in standard path form), at
// most kMaxDepth references away from the first one and at most kMaxFiles
// in all, so pages that reference themselves or each other end. Only http
// and https URLs are fetched. Main thread.

#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "ZelCore/Utils/Downloader/FileDownloader.h"
#include "ns/Object.h"

class DownloadManagerDelegate {
public:
    virtual ~DownloadManagerDelegate() = default;
    // The first file's local path; nullopt when its URL lies outside the base.
    virtual void DownloadManagerDownloadFinished(const std::optional<std::string>& localPath) { (void)localPath; }
    virtual void DownloadManagerDownloadFailed() {}
};

class DownloadManager : public ns::Object, public FileDownloaderDelegate {
    ZEL_OBJECT(DownloadManager, ns::Object)
public:
    static constexpr int kMaxDepth = 8;
    static constexpr std::size_t kMaxFiles = 256;

    // baseFolderPath is relative to the home folder. The delegate is not owned.
    static std::shared_ptr<DownloadManager> createWithBaseURLString(std::string baseURLString,
                                                                    std::string baseFolderPath,
                                                                    std::weak_ptr<DownloadManagerDelegate> delegate);
    virtual void initWithBaseURLString(std::string baseURLString, std::string baseFolderPath,
                                       std::weak_ptr<DownloadManagerDelegate> delegate);

    // Starts one download; the first URL asked for is the one whose path the
    // delegate gets. Needs the base URL and folder.
    void downloadfile(const std::string& url);

    // FileDownloaderDelegate
    void fileDownloadFinished(const std::shared_ptr<FileDownloader>& downloader, const ns::Data& fileData) override;
    void fileDownloadFailed(const std::shared_ptr<FileDownloader>& downloader) override;

    std::shared_ptr<DownloadManagerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<DownloadManagerDelegate> d) { delegate_ = std::move(d); }
    const std::string& baseURLString() const { return baseURLString_; }
    const std::string& baseFolderString() const { return baseFolderString_; }
    const std::optional<std::string>& downloadURLString() const { return downloadURLString_; }
    const std::vector<std::shared_ptr<FileDownloader>>& downloaderArray() const { return downloaderArray_; }
    bool downloadResult() const { return downloadResult_; }

private:
    void start(const std::string& url, int depth);
    void remove(const std::shared_ptr<FileDownloader>& downloader);
    void tellFinished();

    std::weak_ptr<DownloadManagerDelegate> delegate_;
    std::string baseURLString_;
    std::string baseFolderString_;
    std::optional<std::string> downloadURLString_;
    std::vector<std::shared_ptr<FileDownloader>> downloaderArray_;
    bool downloadResult_ = false;
    std::set<std::string> visited_;
    std::unordered_map<const FileDownloader*, int> depths_;
};
