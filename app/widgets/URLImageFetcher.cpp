/*
 * Turns a URL into a decoded image off the main thread and reports back on the main queue. fetch
 * checks the address, then reads, checks the status and decodes on a global queue; a stage that
 * fails ends the work and hands deliver its error. readCache has the same shape with the shared
 * cache as its source. Both handlers sit in one shared Handlers object that is moved from block to
 * block, so that the last owner is the block on the main queue.
 */
#include "app/widgets/URLImageFetcher.h"

#include <memory>
#include <optional>

#include "app/widgets/URLImageCache.h"
#include "ns/Dispatch.h"
#include "ns/Log.h"
#include "ns/Settings.h"
#include "ns/URLConnection.h"

namespace url_image_fetcher_detail {

// Only text is folded to lower case, and only its ASCII letters, so prefix must be given in lower
// case.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// The handlers travel together to the main queue.
struct Handlers {
    URLImageFetcher::Success success;
    URLImageFetcher::Failure failure;
};

void deliver(std::shared_ptr<Handlers> handlers, ui::ImagePtr image, std::optional<ns::Error> error) {
    ns::dispatchAsync(ns::mainQueue(),
                      [handlers = std::move(handlers), image = std::move(image), error = std::move(error)] {
                          // The image alone decides the outcome: an error passed beside it is
                          // ignored, which lets readCache pass one every time.
                          if (image) {
                              if (handlers->success) handlers->success(image);
                          } else if (handlers->failure) {
                              handlers->failure(error.value_or(ns::Error(ns::kURLErrorDomain, ns::kURLErrorUnknown)));
                          }
                      });
}

}  // namespace url_image_fetcher_detail

bool URLImageFetcher::isFetchable(std::string_view url) {
    using url_image_fetcher_detail::startsWithNoCase;
    std::size_t rest = 0;
    if (startsWithNoCase(url, "http://"))
        rest = 7;
    else if (startsWithNoCase(url, "https://"))
        rest = 8;
    else
        return false;
    return rest < url.size() && url[rest] != '/' && url.find_first_of(" \t\r\n") == std::string_view::npos;
}

double URLImageFetcher::timeoutInterval() {
    const double t = ns::Settings::shared()->real("network.imageTimeout", kDefaultTimeout);
    // Zero and negative settings fall back to the default.
    return t > 0 ? t : kDefaultTimeout;
}

void URLImageFetcher::fetch(const std::string& url, bool store, Success success, Failure failure) {
    using namespace url_image_fetcher_detail;
    auto handlers = std::make_shared<Handlers>(Handlers{std::move(success), std::move(failure)});
    if (!isFetchable(url)) {
        // The refusal is queued too, so a caller on the main thread sees failure run after fetch
        // has returned, just as with a failed read.
        deliver(
            std::move(handlers), nullptr,
            ns::Error(ns::kURLErrorDomain, ns::kURLErrorUnsupportedURL, "only http and https pictures are fetched"));
        return;
    }
    ns::URLRequest request(url);
    request.setTimeoutInterval(timeoutInterval());
    // The block is mutable because it moves its captures onward; in a const block std::move would
    // copy the handlers and leave a reference to them on this thread.
    ns::dispatchAsync(ns::globalQueue(ns::QueuePriority::Default), [handlers = std::move(handlers),
                                                                    request = std::move(request), store,
                                                                    url]() mutable {
        ns::URLResponse response;
        ns::Error error;
        auto data = ns::URLConnection::sendSynchronousRequest(request, &response, &error);
        if (!data) {
            deliver(std::move(handlers), nullptr, error);
            return;
        }
        // An error page is no picture, whatever its body.
        if (response.statusCode() < 200 || response.statusCode() > 299) {
            deliver(std::move(handlers), nullptr,
                    ns::Error(ns::kURLErrorDomain, -1011, "HTTP status " + std::to_string(response.statusCode())));
            return;
        }
        // Decoding comes before storing, so bytes that are no picture never reach the cache from
        // here.
        auto image = ui::Image::imageWithData(*data);
        if (!image) {
            deliver(std::move(handlers), nullptr,
                    ns::Error(ns::kURLErrorDomain, ns::kURLErrorCannotDecodeContentData, "the resource is no picture"));
            return;
        }
        // Without store the bytes are dropped here and only the decoded image travels on.
        if (!store) {
            deliver(std::move(handlers), std::move(image), std::nullopt);
            return;
        }
        // The cache is written on the main queue, before the handler. Moved,
        // not copied: the handlers (and the views they hold) must be let go
        // on the main queue, never here.
        ns::dispatchAsync(ns::mainQueue(), [handlers = std::move(handlers), image = std::move(image),
                                            data = std::move(*data), url = std::move(url)] {
            // Stored first, so the success handler already finds the picture in the cache.
            URLImageCache::sharedImageCache()->storeData(data, url);
            if (handlers->success) handlers->success(image);
        });
    });
}

void URLImageFetcher::readCache(const std::string& url, Success success, Failure failure) {
    using namespace url_image_fetcher_detail;
    auto handlers = std::make_shared<Handlers>(Handlers{std::move(success), std::move(failure)});
    ns::dispatchAsync(ns::globalQueue(ns::QueuePriority::Default), [handlers = std::move(handlers), url]() mutable {
        // The disk read and the decoding both happen here, off the main thread. A missing entry
        // and bytes that do not decode look alike: both give null and end in failure.
        auto image = URLImageCache::sharedImageCache()->imageForURL(url);
        deliver(std::move(handlers), std::move(image),
                ns::Error(ns::kURLErrorDomain, ns::kURLErrorCannotDecodeContentData, "no cached picture"));
    });
}

void URLImageFetcher::logFailure(const std::string& url, const ns::Error& error) {
    // Without a '?' find gives npos and substr keeps the whole address. The temporary string lives
    // until the call ends, so its c_str() stays valid for the log.
    ns::logDebug("the picture %s did not load: %s", url.substr(0, url.find('?')).c_str(),
                 error.localizedDescription().c_str());
}
