#include "ui/SavedPhotosAlbum.h"

#include <cstdio>

#include "ns/Dispatch.h"
#include "ns/FileManager.h"
#include "ns/Sandbox.h"
#include "ns/Settings.h"

namespace ui {

namespace saved_photos_detail {

std::string statusFile() {
    return ns::pathByAppending(ns::pathByAppending(ns::homeDirectory(), "Library/Preferences"), "photos.authorization");
}

void finish(SavedPhotosAlbum::Completion completion, std::string path, std::optional<ns::Error> error) {
    if (!completion) return;
    ns::dispatchAsync(ns::mainQueue(), [completion = std::move(completion), path = std::move(path), error] {
        completion(path, error ? &*error : nullptr);
    });
}

}  // namespace saved_photos_detail

std::string SavedPhotosAlbum::albumFolder() { return ns::pathByAppending(ns::homeDirectory(), "Media/DCIM/100APPLE"); }

PhotoAuthorizationStatus SavedPhotosAlbum::authorizationStatus() {
    auto text = ns::FileManager::defaultManager()->readString(saved_photos_detail::statusFile());
    if (!text || text->empty()) return PhotoAuthorizationStatus::NotDetermined;
    const char c = (*text)[0];
    return c >= '0' && c <= '3' ? static_cast<PhotoAuthorizationStatus>(c - '0')
                                : PhotoAuthorizationStatus::NotDetermined;
}

void SavedPhotosAlbum::setAuthorizationStatus(PhotoAuthorizationStatus status) {
    auto files = ns::FileManager::defaultManager();
    const std::string path = saved_photos_detail::statusFile();
    files->createDirectoryAtPath(ns::pathByAppending(ns::homeDirectory(), "Library/Preferences"), true);
    const std::string text(1, static_cast<char>('0' + static_cast<int>(status)));
    files->writeData(ns::Data(text.begin(), text.end()), path, true);
}

void SavedPhotosAlbum::writeImage(const ImagePtr& image, Completion completion) {
    using saved_photos_detail::finish;
    if (authorizationStatus() == PhotoAuthorizationStatus::NotDetermined)
        setAuthorizationStatus(ns::Settings::shared()->string("photos.answer") == "deny"
                                   ? PhotoAuthorizationStatus::Denied
                                   : PhotoAuthorizationStatus::Authorized);
    if (authorizationStatus() != PhotoAuthorizationStatus::Authorized) {
        finish(std::move(completion), {}, ns::Error(kErrorDomain, kAccessDeniedError, "用户拒绝访问相册"));
        return;
    }
    auto png = image ? ImagePNGRepresentation(*image) : std::nullopt;
    auto files = ns::FileManager::defaultManager();
    const std::string folder = albumFolder();
    if (!png || !files->createDirectoryAtPath(folder, true)) {
        finish(std::move(completion), {}, ns::Error(kErrorDomain, kWriteFailedError, "无法写入相册"));
        return;
    }
    // The next free number.
    std::string path;
    for (int n = 1; n <= 9999; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "IMG_%04d.PNG", n);
        path = ns::pathByAppending(folder, name);
        if (!files->fileExistsAtPath(path)) break;
        path.clear();
    }
    if (path.empty() || !files->writeData(*png, path, true)) {
        finish(std::move(completion), {}, ns::Error(kErrorDomain, kWriteFailedError, "无法写入相册"));
        return;
    }
    finish(std::move(completion), path, std::nullopt);
}

}  // namespace ui
