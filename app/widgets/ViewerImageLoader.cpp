/*
 * Serves an image from the shared URL cache when its bytes decode, and otherwise fetches and
 * stores it. A missing URL or a cached image completes before loadImageForURL returns, a fetch
 * later on the main queue, so callers must be ready for both orders.
 */
#include "app/widgets/ViewerImageLoader.h"

#include <cstdio>

#include "app/widgets/URLImageCache.h"
#include "app/widgets/URLImageFetcher.h"
#include "ns/Log.h"
#include "ns/Singleton.h"

ZEL_DEFINE_CLASS(ViewerImageLoader)

std::shared_ptr<ViewerImageLoader> ViewerImageLoader::sharedInstance() {
    return ns::sharedInstance<ViewerImageLoader>([] { return ViewerImageLoader::create(); });
}

void ViewerImageLoader::init() {
    ns::Object::init();
    timeoutInterval_ = 30;
    runningRequests_.clear();
}

ViewerImageLoader::~ViewerImageLoader() { cancelAllRequests(); }

void ViewerImageLoader::loadImageForURL(const std::optional<std::string>& url, Completion completion) {
    if (!url || url->empty()) {
        if (completion)
            completion(nullptr,
                       ns::Error(kErrorDomain, kMissingURLError,
                                 ns::Value::dictionary({{ns::kLocalizedDescriptionKey, "You must set a url"}})));
        return;
    }
    const std::string& key = *url;
    // This lookup runs on the calling thread and may read the disk. Bytes that do not decode fall
    // through to the fetch, which stores good ones under the same key.
    if (auto data = URLImageCache::sharedImageCache()->dataForURL(key)) {
        if (auto image = ui::Image::imageWithData(*data)) {
            if (completion) completion(image, std::nullopt);
            return;
        }
    }
    ns::logDebug("缓存图片\n");
    // Shared because the success and the failure handler both need the one completion, which may
    // be empty and is tested before each call.
    auto done = std::make_shared<Completion>(std::move(completion));
    URLImageFetcher::fetch(
        key, true,
        [done](const ui::ImagePtr& image) {
            if (*done) (*done)(image, std::nullopt);
        },
        [done, key](const ns::Error& error) {
            URLImageFetcher::logFailure(key, error);
            if (*done) (*done)(nullptr, error);
        });
}

void ViewerImageLoader::cancelRequestForUrl(const std::optional<std::string>&) {}

void ViewerImageLoader::cancelAllRequests() {}
