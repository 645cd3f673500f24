#pragma once
// The shared cache of pictures named by URL: the fetched bytes, keyed by the
// URL's absolute string, in memory (bounded; oldest entries go first) and on
// disk under Library/Caches/URLImageCache/ (one file per URL, named by the
// hex MD5 of the key, so any key gives a safe file name).
//
// Background threads read it while the main thread stores into it: every
// operation takes the cache's lock, and disk writes land atomically.

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "ns/Data.h"
#include "ui/Image.h"

class URLImageCache {
public:
    // The memory part's limit in bytes of stored data.
    static constexpr std::size_t kMemoryLimit = 16u << 20;

    static std::shared_ptr<URLImageCache> sharedImageCache();

    // Whether stored data exists for the key (memory or disk).
    bool hasDataForURL(std::string_view key) const;
    // The stored bytes, or nullopt.
    std::optional<ns::Data> dataForURL(std::string_view key) const;
    // Whether an image for the key is held in memory or on disk.
    bool hasImageForURL(std::string_view key) const { return hasDataForURL(key); }
    // The stored bytes decoded, or nullptr.
    ui::ImagePtr imageForURL(std::string_view key) const;
    // Keeps the bytes in memory and on disk.
    void storeData(const ns::Data& data, std::string_view key);

    // Forgets the memory part (the disk part stays).
    void clearMemory();
    // Forgets everything: the memory part and the disk files.
    void clearAll();
    // The folder of the disk part (in the current home).
    static std::string diskFolder();
    static std::string diskPathForKey(std::string_view key);

private:
    void keepInMemory(const std::string& key, const ns::Data& data) const;

    mutable std::mutex mutex_;
    mutable std::list<std::string> order_;  // oldest first
    struct Entry {
        ns::Data data;
        std::list<std::string>::iterator position;
    };
    mutable std::unordered_map<std::string, Entry> memory_;
    mutable std::size_t memoryBytes_ = 0;
};
