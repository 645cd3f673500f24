#pragma once
// The background steps of the pictures named by URL. A fetch reads the whole
// resource in one blocking read on the shared background queue of default
// priority and decodes it there; the handler runs on the main queue. Only
// http and https URLs are read (anything else fails without a read), with
// the idle time-out of the setting "network.imageTimeout" (seconds).

#include <functional>
#include <string>
#include <string_view>

#include "ns/Error.h"
#include "ui/Image.h"

class URLImageFetcher {
public:
    using Success = std::function<void(const ui::ImagePtr& image)>;
    using Failure = std::function<void(const ns::Error& error)>;

    static constexpr double kDefaultTimeout = 30;

    URLImageFetcher() = delete;

    // Fetches and decodes; with store, the fetched bytes of a picture go into
    // the shared URL image cache under url before success runs.
    static void fetch(const std::string& url, bool store, Success success, Failure failure);
    // Reads and decodes the shared cache's bytes for url in the background.
    static void readCache(const std::string& url, Success success, Failure failure);
    // The debug line of a picture that did not load: its address without
    // the query, and why.
    static void logFailure(const std::string& url, const ns::Error& error);

    // An absolute http or https URL with a host.
    static bool isFetchable(std::string_view url);
    static double timeoutInterval();
};
