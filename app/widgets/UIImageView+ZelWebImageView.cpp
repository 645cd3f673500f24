/*
 * Looks for a picture in its PNG file first and on the network second. loadPicFromURL builds the
 * view and hands pictureForURL a callback that sets the image. pictureForURL gets the path from
 * pictureFilePathForURL, reads the file on the calling thread, and otherwise fetches and writes
 * the file from a background queue. It fetches without store, so the bytes do not also go into the
 * shared URL image cache.
 */
#include "app/widgets/UIImageView+ZelWebImageView.h"

#include <cstdio>

#include "ZelCore/Utils/CryptUtil.h"
#include "app/services/CommonUtil.h"
#include "app/widgets/URLImageFetcher.h"
#include "ns/Dispatch.h"
#include "ns/FileManager.h"
#include "ns/Log.h"
#include "ns/Sandbox.h"

namespace ZelWebImageView {

bool isFileNameSafe(std::string_view digest) {
    if (digest.empty()) return false;
    for (char c : digest) {
        const bool safe =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!safe) return false;
    }
    return true;
}

std::optional<std::string> pictureFilePathForURL(std::string_view url) {
    const std::string digest = CryptUtil::md5(url);
    // The digest becomes part of a path, where a '/' would name another folder. Such a digest
    // gives no path, and the picture is only fetched.
    if (!isFileNameSafe(digest)) {
        ns::logWarning("ZelWebImageView: the URL digest is no safe file name; the picture is not kept\n");
        return std::nullopt;
    }
    return ns::pathByAppending(ns::documentsDirectory(), digest + ".png");
}

void pictureForURL(const std::string& url, std::function<void(const ui::ImagePtr&)> shown) {
    const auto path = pictureFilePathForURL(url);
    auto files = ns::FileManager::defaultManager();
    if (path && files->fileExistsAtPath(*path)) {
        auto data = files->readData(*path);
        if (auto image = data ? ui::Image::imageWithData(*data) : nullptr) {
            shown(image);
            return;
        }
        // A file that is no picture (cut short, or not ours) would blank the
        // view for good: fetch again, and the new picture replaces it.
    }
    URLImageFetcher::fetch(
        url, false,
        [shown = std::move(shown), path](const ui::ImagePtr& image) {
            // Shown before the write is queued, so the display never waits for the encoding.
            shown(image);
            if (!path) return;
            // Encoding a picture takes long: never on the main thread.
            const std::string folder = ns::documentsDirectory();
            ns::dispatchAsync(ns::globalQueue(ns::QueuePriority::Background), [image, path = *path, folder] {
                auto png = ui::ImagePNGRepresentation(image);
                if (!png) return;
                auto fm = ns::FileManager::defaultManager();
                if (!fm->fileExistsAtPath(folder)) fm->createDirectoryAtPath(folder, true);
                fm->writeData(*png, path, true);
            });
        },
        [url](const ns::Error& e) { URLImageFetcher::logFailure(url, e); });
}

ui::ImageViewPtr loadPicFromURL(const std::optional<std::string>& url, std::string_view placeholderImage) {
    if (CommonUtil::isNullOrEmptyString(url)) return nullptr;
    auto view = ui::ImageView::createWithFrame(cg::RectZero);
    view->setImage(ui::Image::imageNamed(placeholderImage));
    // The callback owns the view, which therefore lives until the fetch ends even when the caller
    // drops it. A kept picture replaces the placeholder before this function returns.
    pictureForURL(*url, [view](const ui::ImagePtr& image) { view->setImage(image); });
    return view;
}

}  // namespace ZelWebImageView
