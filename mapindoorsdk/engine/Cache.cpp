#include "mapindoorsdk/engine/Cache.h"

#include <cstdio>

#include "mapindoorsdk/engine/LayerBase.h"

namespace indoor {

std::string tilePath(const std::string& root, const std::string& name, const std::string& ext, const TileKey& k) {
    char buffer[256] = {};
    const char* R = root.c_str();
    const char* N = name.c_str();
    const char* E = ext.c_str();
    const int z = k.level, x = k.x, y = k.y;
    if (z <= 4)
        std::snprintf(buffer, sizeof buffer, "%s/%s/%d/%d_%d_%d.%s", R, N, z, z, x, y, E);
    else if (z <= 9)
        std::snprintf(buffer, sizeof buffer, "%s/%s/%d/%d/%d_%d_%d.%s", R, N, z, y, z, x, y, E);
    else if (z <= 13)
        std::snprintf(buffer, sizeof buffer, "%s/%s/%d/%d_%d/%d/%d_%d_%d.%s", R, N, z, x >> 9, y >> 9, y, z, x, y, E);
    else if (z <= 17)
        std::snprintf(buffer, sizeof buffer, "%s/%s/%d/%d/%d/%d/%d_%d_%d.%s", R, N, z, x >> 9, y >> 9, y, z, x, y, E);
    else
        std::snprintf(buffer, sizeof buffer, "%s/%s/%d/%d/%d/%d/%d/%d_%d_%d.%s", R, N, z, x >> 9, y >> 9, x >> 18, y, z,
                      x, y, E);
    return buffer;
}

std::string Cache::tilePath(const TileKey& key) const { return indoor::tilePath("/mnt/sdcard", "qvz", "png", key); }

MemDrawCache::MemDrawCache(int c) : capacity(c > 0 ? c : 25), entries(std::size_t(capacity)) {}

int MemDrawCache::find(const TileKey& key) const {
    for (int i = 0; i < count; ++i)
        if (entries[std::size_t(i)].key == key) return i;
    return -1;
}

void MemDrawCache::replace(int index, const TileKey& key) {
    DrawTile& e = entries[std::size_t(index)];
    e.image.reset();
    e.key = key;
    e.loaded = true;
    e.stamp = engineMillis();
}

int MemDrawCache::append(const TileKey& key) {
    if (count >= capacity) return -1;
    replace(count, key);
    return count++;
}

int MemDrawCache::oldest() const {
    int best = -1;
    for (int i = 0; i < count; ++i)
        if (best < 0 || entries[std::size_t(i)].stamp < entries[std::size_t(best)].stamp) best = i;
    return best;
}

bool MemDrawCache::loadImage(DrawTile& entry, const std::string& path) {
    if (!entry.image) entry.image = std::make_unique<ImageRecord>();
    return readImage(*entry.image, path);
}

LayerCacheEntry::LayerCacheEntry() = default;
LayerCacheEntry::~LayerCacheEntry() = default;
LayerCacheEntry::LayerCacheEntry(LayerCacheEntry&&) noexcept = default;
LayerCacheEntry& LayerCacheEntry::operator=(LayerCacheEntry&&) noexcept = default;

MemLayerCache::MemLayerCache(int c) : capacity(c > 0 ? c : 25), entries(std::size_t(capacity)) {}

void MemLayerCache::put(int index, LayerCacheEntry& record) {
    LayerCacheEntry& e = entries[std::size_t(index)];
    e.key = record.key;
    e.inUse = record.inUse;
    e.layer = std::move(record.layer);
    e.data = std::move(record.data);
    record.data.clear();
    e.stamp = engineMillis();
}

void MemLayerCache::append(LayerCacheEntry& record) {
    if (count >= capacity) return;
    put(count, record);
    ++count;
}

LayerCacheEntry* MemLayerCache::find(const TileKey& key) {
    for (int i = count - 1; i >= 0; --i)
        if (entries[std::size_t(i)].key == key) return &entries[std::size_t(i)];
    return nullptr;
}

int MemLayerCache::evictable() const {
    for (int i = count - 1; i >= 0; --i) {
        const auto& e = entries[std::size_t(i)];
        if (!e.inUse && e.key.level != 0) return i;
    }
    return -1;
}

}  // namespace indoor
