#include "ui/SavedPhotosAlbum.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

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

// The next IMG_NNNN not taken by a file of any extension, with ext.
std::string nextFreePath(const std::string& folder, const std::string& ext) {
    auto files = ns::FileManager::defaultManager();
    const auto names = files->contentsOfDirectoryAtPath(folder).value_or(std::vector<std::string>{});
    for (int n = 1; n <= 9999; ++n) {
        char stem[16];
        std::snprintf(stem, sizeof stem, "IMG_%04d.", n);
        bool taken = false;
        for (const auto& name : names) taken = taken || name.rfind(stem, 0) == 0;
        if (!taken) return ns::pathByAppending(folder, stem + ext);
    }
    return {};
}

std::string lowerExtension(const std::string& path) {
    const auto slash = path.find_last_of('/');
    const auto dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string ext = path.substr(dot + 1);
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext;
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
    const std::string path = saved_photos_detail::nextFreePath(folder, "PNG");
    if (path.empty() || !files->writeData(*png, path, true)) {
        finish(std::move(completion), {}, ns::Error(kErrorDomain, kWriteFailedError, "无法写入相册"));
        return;
    }
    finish(std::move(completion), path, std::nullopt);
}

SavedPhotosAlbum::ItemKind SavedPhotosAlbum::kindOfFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) return ItemKind::None;
    const long limit = ns::Settings::shared()->integer("photos.maxFileBytes", 32l << 20);
    if (st.st_size > limit) return ItemKind::None;
    const std::string ext = saved_photos_detail::lowerExtension(path);
    if (ext == "mov" || ext == "mp4" || ext == "m4v") return ItemKind::Movie;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return ItemKind::None;
    unsigned char head[12] = {};
    const std::size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    auto starts = [&](const char* magic, std::size_t len, std::size_t at = 0) {
        return n >= at + len && std::memcmp(head + at, magic, len) == 0;
    };
    const bool picture = starts("\x89PNG\r\n\x1a\n", 8) || starts("\xff\xd8\xff", 3) || starts("GIF8", 4) ||
                         starts("BM", 2) || starts("II*\0", 4) || starts("MM\0*", 4) ||
                         (starts("RIFF", 4) && starts("WEBP", 4, 8));
    return picture ? ItemKind::Picture : ItemKind::None;
}

std::vector<std::string> SavedPhotosAlbum::albumFiles() {
    const std::string folder = albumFolder();
    auto names =
        ns::FileManager::defaultManager()->contentsOfDirectoryAtPath(folder).value_or(std::vector<std::string>{});
    std::sort(names.begin(), names.end());
    std::vector<std::string> out;
    for (const auto& name : names)
        if (name.rfind("IMG_", 0) == 0) out.push_back(ns::pathByAppending(folder, name));
    return out;
}

std::string SavedPhotosAlbum::addFile(const std::string& path, ns::Error* error) {
    auto fail = [&](const char* why) {
        if (error) *error = ns::Error(kErrorDomain, kWriteFailedError, why);
        return std::string();
    };
    if (!ns::FileManager::defaultManager()->fileExistsAtPath(path)) return fail("no such file");
    const ItemKind kind = kindOfFile(path);
    if (kind == ItemKind::None) return fail("not a picture or a movie the album takes");
    auto files = ns::FileManager::defaultManager();
    const std::string folder = albumFolder();
    if (!files->createDirectoryAtPath(folder, true)) return fail("无法写入相册");
    std::string ext = saved_photos_detail::lowerExtension(path);
    if (ext.empty()) ext = kind == ItemKind::Movie ? "mov" : "png";
    for (char& c : ext) c = char(std::toupper(static_cast<unsigned char>(c)));
    const std::string target = saved_photos_detail::nextFreePath(folder, ext);
    auto bytes = files->readData(path);
    if (target.empty() || !bytes || !files->writeData(*bytes, target, true)) return fail("无法写入相册");
    return target;
}

}  // namespace ui
