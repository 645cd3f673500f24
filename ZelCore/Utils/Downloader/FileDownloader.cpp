/*
 * Runs one URL connection to its end and gathers the bytes as they come. Initialising creates the
 * connection with this object as its delegate; each piece of data is appended, and the finish or
 * failure callback drops the connection and tells the delegate, if that still exists.
 */
#include "ZelCore/Utils/Downloader/FileDownloader.h"

ZEL_DEFINE_CLASS(FileDownloader)

std::shared_ptr<FileDownloader> FileDownloader::createWithURLString(std::string url,
                                                                    std::weak_ptr<FileDownloaderDelegate> delegate) {
    auto d = create();
    d->initWithURLString(std::move(url), std::move(delegate));
    return d;
}

void FileDownloader::initWithURLString(std::string url, std::weak_ptr<FileDownloaderDelegate> delegate) {
    fileURLString_ = std::move(url);
    delegate_ = std::move(delegate);
    fileData_.clear();
    // The connection gets a weak pointer back, so the two do not keep each other alive.
    connection_ = ns::URLConnection::createWithRequest(
        ns::URLRequest(fileURLString_), std::weak_ptr<ns::URLConnectionDelegate>(self<FileDownloader>()));
}

FileDownloader::~FileDownloader() {
    // Both ending callbacks reset the connection, so only one that has not ended is cancelled
    // here.
    if (connection_) connection_->cancel();
}

void FileDownloader::connectionDidReceiveData(const std::shared_ptr<ns::URLConnection>&, const ns::Data& data) {
    fileData_.insert(fileData_.end(), data.begin(), data.end());
}

void FileDownloader::connectionDidFinishLoading(const std::shared_ptr<ns::URLConnection>&) {
    auto me = self<FileDownloader>();  // the delegate may let go of it
    connection_.reset();
    if (auto d = delegate_.lock()) d->fileDownloadFinished(me, fileData_);
}

void FileDownloader::connectionDidFailWithError(const std::shared_ptr<ns::URLConnection>&, const ns::Error&) {
    // Held for the same reason as on finishing: the delegate may remove its last reference during
    // the call.
    auto me = self<FileDownloader>();
    connection_.reset();
    if (auto d = delegate_.lock()) d->fileDownloadFailed(me);
}
