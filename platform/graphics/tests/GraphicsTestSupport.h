#pragma once
// Helpers shared by the graphics tests.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "cg/Image.h"
#include "ui/GraphicsContext.h"
#include "ui/Image.h"

namespace graphics_test_support {

// A solid image of w x h pixels at a scale.
inline ui::ImagePtr solidImage(int w, int h, const ui::Color& c, double scale = 1) {
    ui::GraphicsBeginImageContextWithOptions({w / scale, h / scale}, false, scale);
    auto* ctx = ui::GraphicsGetCurrentContext();
    ctx->setFillColor(c);
    ctx->fillRect(cg::Rect(0, 0, w / scale, h / scale));
    auto img = ui::GraphicsGetImageFromCurrentImageContext();
    ui::GraphicsEndImageContext();
    return img;
}

// Writes an image for people to look at when ZEL_GRAPHICS_LOOK names a folder.
inline void saveForLooking(const ui::ImagePtr& image, const std::string& name) {
    const char* dir = std::getenv("ZEL_GRAPHICS_LOOK");
    if (!dir || !image) return;
    std::filesystem::create_directories(dir);
    auto png = ui::ImagePNGRepresentation(image);
    if (!png) return;
    std::string path = std::string(dir) + "/" + name + ".png";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(png->data(), 1, png->size(), f);
        std::fclose(f);
    }
}

}  // namespace graphics_test_support
