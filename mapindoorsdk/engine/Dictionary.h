#pragma once
// The label and icon atlas: one 1024 x 1024 RGBA texture for characters and
// small icons, packed on shelves 32 pixels apart (more below a taller icon), and one 8 x 8 grid of
// 64 x 64 cells for large icons. Characters are rendered on demand through
// the map view's callback; icons come from the program or from the icon
// cache files under the data root. Used under the engine lock.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace indoor {

class Dictionary {
public:
    static constexpr int kAtlasSize = 1024;
    static constexpr int kShelf = 32;
    static constexpr int kCellSize = 64;
    static constexpr int kGrid = 8;

    struct Entry {
        double left = 0, right = 0, top = 0, bottom = 0;
        std::u32string name;
        int valid = 0;  // 1 found, 3 line break, 0 not found
        // How far a character moves the next one on, in atlas pixels (the
        // measure callback's advance; its cell is wider, for the outline);
        // 0 for images.
        double advance = 0;
    };

    // Made on first use; release() destroys it.
    static Dictionary* getDictionary();
    // Whether one exists (without making it).
    static bool exists();

    // One entry per character of the UTF-8 text; characters that cannot be
    // rendered or do not fit are left out; a carriage return is a line break.
    std::vector<Entry> layoutText(const std::string& utf8);
    // A small-atlas entry, loaded from the icon cache when missing.
    Entry findIcon(const std::string& name);
    // A grid cell, loaded from the icon cache when missing.
    Entry findLargeImage(const std::string& name);
    // Adds RGBA pixels under the name unless it is there; false when it does not fit.
    bool addImage(const std::string& name, const std::uint8_t* rgba, int width, int height);
    // Adds a rendered character (the render callback's buffer).
    bool addPixels(const std::u32string& name, const std::uint8_t* rgba, int width, int height);
    // Sends the bitmaps to GL (the grid from the second upload on).
    void upload();
    bool isChanged() const { return changed_; }
    void setChanged(bool c) { changed_ = c; }
    void markChanged() { changed_ = true; }
    // Deletes textures and bitmaps and destroys the atlas.
    static void release();

    unsigned atlasTexture() const { return atlasTexture_; }
    unsigned largeTexture() const { return largeTexture_; }
    int fontSize() const { return fontSize_; }
    const std::vector<Entry>& entries() const { return entries_; }
    const std::vector<Entry>& largeEntries() const { return largeEntries_; }
    const std::vector<std::uint8_t>& atlasBitmap() const { return atlas_; }
    const std::vector<std::uint8_t>& largeBitmap() const { return large_; }
    int rowTop() const { return rowTop_; }
    int cursorX() const { return cursorX_; }

private:
    Dictionary();
    int find(const std::vector<Entry>& list, const std::u32string& name) const;
    bool place(const std::u32string& name, const std::uint8_t* rgba, int width, int height, bool labelInset);
    std::string iconPath(const std::string& name) const;

    bool changed_ = false;
    unsigned atlasTexture_ = 0, largeTexture_ = 0;
    std::vector<Entry> entries_;
    std::vector<std::uint8_t> atlas_;
    int rowTop_ = 0, cursorX_ = 0;
    int shelfHeight_ = 0;  // the tallest entry of the current shelf
    int fontSize_ = 30;
    std::vector<Entry> largeEntries_;
    std::vector<std::uint8_t> large_;
};

// UTF-8 to UTF-32 (malformed bytes become U+FFFD) and back.
std::u32string toUtf32(const std::string& utf8);
std::string toUtf8(const std::u32string& text);

}  // namespace indoor
