/*
 * Answers from memory first and from disk second, and a disk hit is copied into memory on the way.
 * The map finds an entry by key and the list holds the order of eviction; the two change together,
 * with memoryBytes_ as the sum of the sizes held. The mutex is not recursive, so keepInMemory
 * leaves locking to its callers, and clearAll calls clearMemory before it takes the lock itself.
 */
#include "app/widgets/URLImageCache.h"

#include "ns/Crypto.h"
#include "ns/FileManager.h"
#include "ns/Sandbox.h"
#include "ns/Singleton.h"

std::shared_ptr<URLImageCache> URLImageCache::sharedImageCache() {
    return ns::sharedInstance<URLImageCache>([] { return std::make_shared<URLImageCache>(); });
}

std::string URLImageCache::diskFolder() { return ns::pathByAppending(ns::cachesDirectory(), "URLImageCache"); }

std::string URLImageCache::diskPathForKey(std::string_view key) {
    return ns::pathByAppending(diskFolder(), ns::crypto::md5Hex(key));
}

bool URLImageCache::hasDataForURL(std::string_view key) const {
    std::lock_guard lock(mutex_);
    if (memory_.contains(std::string(key))) return true;
    return ns::FileManager::defaultManager()->fileExistsAtPath(diskPathForKey(key));
}

std::optional<ns::Data> URLImageCache::dataForURL(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const std::string k(key);
    // A hit does not move the entry in order_, so eviction goes by when bytes were put in, not by
    // when they were last read.
    if (auto it = memory_.find(k); it != memory_.end()) return it->second.data;
    auto data = ns::FileManager::defaultManager()->readData(diskPathForKey(key));
    if (data) keepInMemory(k, *data);
    return data;
}

ui::ImagePtr URLImageCache::imageForURL(std::string_view key) const {
    // dataForURL has released the lock by the time it returns, so decoding holds up no other
    // thread.
    auto data = dataForURL(key);
    return data ? ui::Image::imageWithData(*data) : nullptr;
}

void URLImageCache::storeData(const ns::Data& data, std::string_view key) {
    std::lock_guard lock(mutex_);
    keepInMemory(std::string(key), data);
    auto files = ns::FileManager::defaultManager();
    const std::string folder = diskFolder();
    if (!files->fileExistsAtPath(folder)) files->createDirectoryAtPath(folder, true);
    files->writeData(data, diskPathForKey(key), true);
}

void URLImageCache::clearMemory() {
    std::lock_guard lock(mutex_);
    memory_.clear();
    order_.clear();
    memoryBytes_ = 0;
}

void URLImageCache::clearAll() {
    clearMemory();
    std::lock_guard lock(mutex_);
    auto files = ns::FileManager::defaultManager();
    const std::string folder = diskFolder();
    if (files->fileExistsAtPath(folder)) files->removeItemAtPath(folder);
}

// Called with the lock held.
void URLImageCache::keepInMemory(const std::string& key, const ns::Data& data) const {
    // The old entry goes first, so its bytes are not counted twice and a key is never listed
    // twice.
    if (auto it = memory_.find(key); it != memory_.end()) {
        memoryBytes_ -= it->second.data.size();
        order_.erase(it->second.position);
        memory_.erase(it);
    }
    // Data over the whole limit evicts nothing and is left to the disk part.
    if (data.size() > kMemoryLimit) return;
    // With 15 MiB held and 3 MiB coming in, the oldest entries go until at most 13 MiB remain.
    while (memoryBytes_ + data.size() > kMemoryLimit && !order_.empty()) {
        auto oldest = memory_.find(order_.front());
        memoryBytes_ -= oldest->second.data.size();
        memory_.erase(oldest);
        order_.pop_front();
    }
    order_.push_back(key);
    // List iterators stay valid while other elements come and go, so an entry can later unlink
    // itself without a search.
    memory_.emplace(key, Entry{data, std::prev(order_.end())});
    memoryBytes_ += data.size();
}
