// The memory a parse takes, measured by counting this program's heap.
#include <gtest/gtest.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "ns/Json.h"

namespace jsonmemory_test {

std::atomic<bool> counting{false};
std::atomic<long long> inUse{0}, peak{0};

void* allocate(std::size_t n) {
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    if (counting.load(std::memory_order_relaxed)) {
        const long long now = inUse += static_cast<long long>(malloc_usable_size(p));
        long long seen = peak.load();
        while (now > seen && !peak.compare_exchange_weak(seen, now)) {
        }
    }
    return p;
}

void release(void* p) {
    if (!p) return;
    if (counting.load(std::memory_order_relaxed)) inUse -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}

// The peak of heap bytes while f runs, above what was in use before.
template <class F>
long long peakDuring(F&& f) {
    inUse = 0;
    peak = 0;
    counting = true;
    f();
    counting = false;
    return peak;
}

// A reply envelope around pdata items: count copies of item.
std::string reply(const std::string& item, std::size_t count) {
    std::string out = R"({"presp":{"perrcode":0,"pdata":[)";
    out.reserve(out.size() + count * (item.size() + 1) + 8);
    for (std::size_t i = 0; i < count; ++i) out += (i ? "," : "") + item;
    return out + "]}}";
}

}  // namespace jsonmemory_test

void* operator new(std::size_t n) { return jsonmemory_test::allocate(n); }
void* operator new[](std::size_t n) { return jsonmemory_test::allocate(n); }
void operator delete(void* p) noexcept { jsonmemory_test::release(p); }
void operator delete[](void* p) noexcept { jsonmemory_test::release(p); }
void operator delete(void* p, std::size_t) noexcept { jsonmemory_test::release(p); }
void operator delete[](void* p, std::size_t) noexcept { jsonmemory_test::release(p); }
// The library's own nothrow forms would pair another allocator with these.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return jsonmemory_test::allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p, const std::nothrow_t&) noexcept { jsonmemory_test::release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { jsonmemory_test::release(p); }

TEST(JsonMemory, ARepliesValuesStayWithinASmallMultipleOfItsSize) {
    using namespace jsonmemory_test;
    // The shape of the hostile reply (31 MB of it took 900 MB), a smaller
    // size: empty containers share one value each.
    const std::string empties = reply("{}", 200000);
    long long used = peakDuring([&] {
        auto v = ns::json::parse(empties);
        ASSERT_TRUE(v);
        EXPECT_EQ((*v)["presp"]["pdata"].count(), 200000u);
    });
    EXPECT_LT(used, 16 * static_cast<long long>(empties.size())) << used;

    // Small records, as real replies hold them, parse.
    const std::string records = reply(R"({"a":"1","b":[2],"c":{"d":null}})", 10000);
    used = peakDuring([&] { EXPECT_TRUE(ns::json::parse(records)); });
    EXPECT_LT(used, 40 * static_cast<long long>(records.size()) + (1 << 20)) << used;

    // Deep single-member arrays cost most per byte: past the bound they are
    // refused as not JSON, having taken no more than the bound.
    const std::string deep = reply("[[[[[[[[[[[[[[[[0]]]]]]]]]]]]]]]]", 20000);
    ns::Error error;
    used = peakDuring([&] { EXPECT_FALSE(ns::json::parse(deep, &error)); });
    EXPECT_EQ(error.code(), ns::json::kReadCorruptError);
    EXPECT_LT(used, 40 * static_cast<long long>(deep.size()) + (1 << 20)) << used;
}
