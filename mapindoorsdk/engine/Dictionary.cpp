#include "mapindoorsdk/engine/Dictionary.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "mapindoorsdk/engine/Commands.h"
#include "mapindoorsdk/engine/EngineSupport.h"
#include "ns/Log.h"

namespace indoor {

namespace dictionary_detail {
std::unique_ptr<Dictionary>& instance() {
    static std::unique_ptr<Dictionary> d;
    return d;
}

std::u32string nameOf(const std::string& s) {
    auto u = toUtf32(s);
    if (u.size() > 34) u.resize(34);
    return u;
}

// RGB rows to RGBA with alpha 255.
std::vector<std::uint8_t> expandToRGBA(const ImageRecord& r) {
    if (r.bytesPerPixel == 4) return r.pixels;
    std::vector<std::uint8_t> out(std::size_t(r.width) * r.height * 4);
    for (std::size_t i = 0, j = 0; i + 2 < r.pixels.size(); i += 3, j += 4) {
        out[j] = r.pixels[i];
        out[j + 1] = r.pixels[i + 1];
        out[j + 2] = r.pixels[i + 2];
        out[j + 3] = 255;
    }
    return out;
}

void uploadTexture(unsigned texture, const std::vector<std::uint8_t>& pixels, int side) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}
}  // namespace dictionary_detail

std::u32string toUtf32(const std::string& s) {
    std::u32string out;
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        const int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        char32_t cp = n <= 0 ? c : c & (0x3F >> n);
        bool ok = n >= 0 && i + std::size_t(n) < s.size();
        for (int k = 1; ok && k <= n; ++k) {
            const auto d = static_cast<unsigned char>(s[i + std::size_t(k)]);
            ok = (d & 0xC0) == 0x80;
            cp = (cp << 6) | (d & 0x3F);
        }
        if (!ok || cp > 0x10FFFF) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += std::size_t(n) + 1;
    }
    return out;
}

std::string toUtf8(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

Dictionary::Dictionary()
    : atlas_(std::size_t(kAtlasSize) * kAtlasSize * 4, 0),
      large_(std::size_t(kGrid * kCellSize) * kGrid * kCellSize * 4, 0) {}

Dictionary* Dictionary::getDictionary() {
    auto& d = dictionary_detail::instance();
    if (!d) d.reset(new Dictionary());
    return d.get();
}

bool Dictionary::exists() { return dictionary_detail::instance() != nullptr; }

int Dictionary::find(const std::vector<Entry>& list, const std::u32string& name) const {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name) return int(i);
    return -1;
}

bool Dictionary::place(const std::u32string& name, const std::uint8_t* rgba, int w, int h, bool labelInset) {
    if (!rgba || w <= 0 || h <= 0 || w > kAtlasSize - 1 || h > kAtlasSize) return false;
    if (rowTop_ >= kAtlasSize) return false;
    const int gap = w < 32 ? 2 : 0;
    if (w + cursorX_ + gap <= kAtlasSize) {
        cursorX_ += gap;
    } else {
        // The next shelf starts below the tallest entry of this one: an image
        // taller than a shelf would otherwise have characters drawn over it.
        rowTop_ += std::max(int(kShelf), shelfHeight_);
        shelfHeight_ = 0;
        cursorX_ = 1;
        if (rowTop_ >= kAtlasSize) return false;
    }
    if (rowTop_ + h > kAtlasSize || cursorX_ + w > kAtlasSize) return false;
    shelfHeight_ = std::max(shelfHeight_, h);
    for (int j = 0; j < h; ++j)
        std::memcpy(&atlas_[(std::size_t(rowTop_ + j) * kAtlasSize + std::size_t(cursorX_)) * 4],
                    rgba + std::size_t(j) * std::size_t(w) * 4, std::size_t(w) * 4);
    Entry e;
    e.name = name;
    e.valid = 1;
    if (labelInset) {
        e.left = cursorX_ + 1;
        e.right = cursorX_ + w - 1;
        e.top = rowTop_ + 1;
        e.bottom = rowTop_ + h - 1;
        cursorX_ += w;
    } else {
        e.left = cursorX_;
        e.right = cursorX_ + w;
        e.top = rowTop_;
        e.bottom = rowTop_ + h;
        cursorX_ += w + 1;
    }
    entries_.push_back(std::move(e));
    changed_ = true;
    markRenderDirty();
    return true;
}

bool Dictionary::addPixels(const std::u32string& name, const std::uint8_t* rgba, int width, int height) {
    return place(name, rgba, width, height, name.compare(0, 5, U"label") == 0);
}

bool Dictionary::addImage(const std::string& name, const std::uint8_t* rgba, int width, int height) {
    const auto wide = dictionary_detail::nameOf(name);
    if (find(entries_, wide) >= 0) return true;
    return addPixels(wide, rgba, width, height);
}

std::vector<Dictionary::Entry> Dictionary::layoutText(const std::string& utf8) {
    std::vector<Entry> out;
    for (char32_t c : toUtf32(utf8)) {
        if (c == 13) {
            Entry e;
            e.name = std::u32string(1, c);
            e.valid = 3;
            out.push_back(e);
            continue;
        }
        const std::u32string name(1, c);
        int index = find(entries_, name);
        if (index < 0) {
            const float advance = appMeasureText(c);
            const int width = c < 129 ? int(std::ceil(advance)) + 2 : fontSize_;
            appMakeTextImage(c, width, fontSize_);
            index = find(entries_, name);
            if (index >= 0) entries_[std::size_t(index)].advance = std::min<double>(advance, width);
        }
        if (index >= 0) out.push_back(entries_[std::size_t(index)]);
    }
    return out;
}

std::string Dictionary::iconPath(const std::string& name) const {
    return appGetDataRoot() + "//cache//poi//" + name + ".cache";
}

Dictionary::Entry Dictionary::findIcon(const std::string& name) {
    const auto wide = dictionary_detail::nameOf(name);
    if (int i = find(entries_, wide); i >= 0) return entries_[std::size_t(i)];
    ImageRecord record;
    if (!readImage(record, iconPath(name))) return {};
    const auto rgba = dictionary_detail::expandToRGBA(record);
    if (!addPixels(wide, rgba.data(), int(record.width), int(record.height))) return {};
    return entries_.back();
}

Dictionary::Entry Dictionary::findLargeImage(const std::string& name) {
    const auto wide = dictionary_detail::nameOf(name);
    if (int i = find(largeEntries_, wide); i >= 0) return largeEntries_[std::size_t(i)];
    const std::string path = iconPath(name);
    ImageRecord record;
    ns::logDebug("loadFileName1:%s\n", path.c_str());
    if (!readImage(record, path)) return {};
    ns::logDebug("loadFileName2:%s\n", path.c_str());
    const int k = int(largeEntries_.size());
    ns::logDebug("width:%u   height:%u\n", record.width, record.height);
    ns::logDebug("m_LargeImageSize:%d   col:%d  row:%d\n", kCellSize, k % kGrid, k / kGrid);
    // Only 64 cells, and an image larger than a cell would spill into its neighbours.
    if (k >= kGrid * kGrid || record.width > std::uint32_t(kCellSize) || record.height > std::uint32_t(kCellSize))
        return {};
    const auto rgba = dictionary_detail::expandToRGBA(record);
    const int col = k % kGrid, row = k / kGrid;
    const std::size_t stride = std::size_t(kGrid * kCellSize) * 4;
    for (std::uint32_t j = 0; j < record.height; ++j)
        std::memcpy(&large_[(std::size_t(row * kCellSize) + j) * stride + std::size_t(col * kCellSize) * 4],
                    rgba.data() + std::size_t(j) * record.width * 4, std::size_t(record.width) * 4);
    Entry e;
    e.left = col;
    e.right = col + 1;
    e.top = row;
    e.bottom = row + 1;
    e.name = wide;
    e.valid = 1;
    largeEntries_.push_back(e);
    changed_ = true;
    markRenderDirty();
    return e;
}

void Dictionary::upload() {
    using dictionary_detail::uploadTexture;
    if (atlasTexture_) {
        uploadTexture(atlasTexture_, atlas_, kAtlasSize);
        if (!largeTexture_) glGenTextures(1, &largeTexture_);
        uploadTexture(largeTexture_, large_, kGrid * kCellSize);
    } else {
        glGenTextures(1, &atlasTexture_);
        uploadTexture(atlasTexture_, atlas_, kAtlasSize);
    }
}

void Dictionary::release() {
    auto& d = dictionary_detail::instance();
    if (!d) return;
    if (d->atlasTexture_) glDeleteTextures(1, &d->atlasTexture_);
    if (d->largeTexture_) glDeleteTextures(1, &d->largeTexture_);
    ns::logDebug("Dictionary::release()\n");
    d.reset();
}

}  // namespace indoor
