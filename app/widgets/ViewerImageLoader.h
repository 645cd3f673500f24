#pragma once
// What the full-screen image viewer asks for its pictures: served from the
// shared URL image cache, misses fetched in the background (and stored in
// that cache). Fetches cannot be cancelled; the cancel operations do nothing.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ns/Error.h"
#include "ns/Object.h"
#include "ui/Image.h"

class ViewerImageLoader : public ns::Object {
    ZEL_OBJECT(ViewerImageLoader, ns::Object)
public:
    // Exactly one of the two is set.
    using Completion = std::function<void(const ui::ImagePtr& image, const std::optional<ns::Error>& error)>;

    static constexpr const char* kErrorDomain = "com.zelvane.ViewerImageLoader";
    static constexpr long kMissingURLError = 412;

    static std::shared_ptr<ViewerImageLoader> sharedInstance();

    void init() override;
    ~ViewerImageLoader() override;

    // A cached picture is delivered before this returns; a fetched one later
    // on the main queue. Without a URL the completion gets error 412 ("You
    // must set a url") at once; a failed fetch delivers its error, so the
    // viewer never waits for good.
    void loadImageForURL(const std::optional<std::string>& url, Completion completion);
    void cancelRequestForUrl(const std::optional<std::string>& url);
    void cancelAllRequests();

    // Kept for the viewer; fetches use the setting "network.imageTimeout".
    double timeoutInterval() const { return timeoutInterval_; }
    void setTimeoutInterval(double seconds) { timeoutInterval_ = seconds; }
    const std::vector<ns::ObjectPtr>& runningRequests() const { return runningRequests_; }

private:
    double timeoutInterval_ = 30;
    std::vector<ns::ObjectPtr> runningRequests_;
};
