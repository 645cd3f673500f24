#pragma once
// Fetches one URL with a plain GET on the main run loop and hands the
// bytes to its delegate (the status code is not looked at). Destroying the
// downloader cancels the fetch.

#include <memory>
#include <string>

#include "ns/Data.h"
#include "ns/Object.h"
#include "ns/URLConnection.h"

class FileDownloader;

class FileDownloaderDelegate {
public:
    virtual ~FileDownloaderDelegate() = default;
    virtual void fileDownloadFinished(const std::shared_ptr<FileDownloader>& downloader, const ns::Data& fileData) {
        (void)downloader;
        (void)fileData;
    }
    virtual void fileDownloadFailed(const std::shared_ptr<FileDownloader>& downloader) { (void)downloader; }
};

class FileDownloader : public ns::Object, public ns::URLConnectionDelegate {
    ZEL_OBJECT(FileDownloader, ns::Object)
public:
    // Starts at once. The delegate is not owned.
    static std::shared_ptr<FileDownloader> createWithURLString(std::string url,
                                                               std::weak_ptr<FileDownloaderDelegate> delegate);
    virtual void initWithURLString(std::string url, std::weak_ptr<FileDownloaderDelegate> delegate);
    ~FileDownloader() override;

    const std::string& fileURLString() const { return fileURLString_; }

    // ns::URLConnectionDelegate
    void connectionDidReceiveData(const std::shared_ptr<ns::URLConnection>& connection, const ns::Data& data) override;
    void connectionDidFinishLoading(const std::shared_ptr<ns::URLConnection>& connection) override;
    void connectionDidFailWithError(const std::shared_ptr<ns::URLConnection>& connection,
                                    const ns::Error& error) override;

private:
    std::weak_ptr<FileDownloaderDelegate> delegate_;
    std::string fileURLString_;
    std::shared_ptr<ns::URLConnection> connection_;
    ns::Data fileData_;
};
