#pragma once
// Image views whose picture is kept in a file of its own in the documents
// folder, named by the URL's request digest (CryptUtil::md5) with ".png":
// read from there when present, else fetched in the background and written
// there as PNG. The files have no expiry.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ui/ImageView.h"

namespace ZelWebImageView {

// A new image view (zero frame) for the picture at url, showing the bundle
// image named placeholderImage until a fetched picture arrives; null when
// url is null, empty, "null" or "(null)".
ui::ImageViewPtr loadPicFromURL(const std::optional<std::string>& url, std::string_view placeholderImage);

// The picture at url: from its file when kept, at once; else fetched in the
// background and kept, then handed over on the main thread. shown never runs
// when no picture can be had (a debug line says why).
void pictureForURL(const std::string& url, std::function<void(const ui::ImagePtr&)> shown);

// The file that keeps url's picture; nullopt when the digest gives no safe
// file name (the picture is then fetched each time and not kept).
std::optional<std::string> pictureFilePathForURL(std::string_view url);

// Whether a digest is usable as a file name: not empty, only ASCII letters,
// digits, '_' and '-'.
bool isFileNameSafe(std::string_view digest);

}  // namespace ZelWebImageView
