#pragma once
// Image-server file keys: "name_width_height..." names an image on the
// image front end.

#include <string>
#include <string_view>

#include "cg/Geometry.h"

namespace urlFileKey {
std::string imageFileKey(std::string_view key);
// "<image front end>/getImage?filekey=<key>", the key inserted unchanged.
std::string imageUrl(std::string_view key);
// Width and height after the first "_"; 0 by 0 when fewer than two parts follow.
cg::Size imageSize(std::string_view key);
// A size from a key as layout may use it: 0 by 0 unless both sides are
// positive, neither is above kMaxImageSide and the long side is at most
// kMaxImageAspect times the short one (a server's key can say anything).
inline constexpr double kMaxImageSide = 4096;
inline constexpr double kMaxImageAspect = 6;
cg::Size boundedImageSize(cg::Size size);
}  // namespace urlFileKey
