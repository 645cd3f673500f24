#pragma once
// The in-memory tile caches of the tile base layer and their path naming.

#include <memory>
#include <string>
#include <vector>

#include "mapindoorsdk/engine/EngineSupport.h"

namespace indoor {

class LayerBase;

struct TileKey {
    int level = 0, x = 0, y = 0;
    bool operator==(const TileKey&) const = default;
};

// The file of a tile under root/name with the extension, in the folder tree
// of its level.
std::string tilePath(const std::string& root, const std::string& name, const std::string& ext, const TileKey& key);

class Cache {
public:
    virtual ~Cache() = default;
    // "/mnt/sdcard/qvz/..." with the extension "png".
    virtual std::string tilePath(const TileKey& key) const;
};

// Drawable tiles: a key, the image read for it, its time stamp and whether it loaded.
struct DrawTile {
    TileKey key;
    std::unique_ptr<ImageRecord> image;
    double stamp = 0;
    bool loaded = false;
};

class MemDrawCache : public Cache {
public:
    // 0 means 25.
    explicit MemDrawCache(int capacity);
    bool isFull() const { return count >= capacity; }
    // The first entry in use with the key, or -1.
    int find(const TileKey& key) const;
    // Frees the entry's image, takes the key, marks it loaded, stamps it now.
    void replace(int index, const TileKey& key);
    // The same at the end; its index.
    int append(const TileKey& key);
    // The oldest stamp (the lowest index among equals); -1 when empty.
    int oldest() const;
    // Reads the image file into the entry (its record made when missing).
    bool loadImage(DrawTile& entry, const std::string& path);

    int capacity;
    std::vector<DrawTile> entries;
    int count = 0;
    TileKey scratch;
};

struct LayerCacheEntry {
    LayerCacheEntry();
    ~LayerCacheEntry();
    LayerCacheEntry(LayerCacheEntry&&) noexcept;
    LayerCacheEntry& operator=(LayerCacheEntry&&) noexcept;

    TileKey key;
    double stamp = 0;
    bool inUse = false;
    std::unique_ptr<LayerBase> layer;
    std::vector<std::uint8_t> data;
};

class MemLayerCache : public Cache {
public:
    explicit MemLayerCache(int capacity);
    bool isFull() const { return count >= capacity; }
    // Copies key and inUse, takes the record's layer and data, stamps it now.
    void put(int index, LayerCacheEntry& record);
    void append(LayerCacheEntry& record);
    LayerCacheEntry& entryAt(int i) { return entries[std::size_t(i)]; }
    // The highest-index entry in use with the key, or null.
    LayerCacheEntry* find(const TileKey& key);
    // The highest-index entry that is not in use and has a non-zero level, or -1.
    int evictable() const;

    int capacity;
    std::vector<LayerCacheEntry> entries;
    int count = 0;
};

}  // namespace indoor
