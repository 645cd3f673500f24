/*
 * Implements a dynamically typed value and the ordered dictionary it can hold. Small types sit
 * inside the Value; strings, data, arrays, dictionaries and objects live in a reference-counted
 * box that copies share until one of them is changed through a mutable accessor. Reads of a wrong
 * type or a missing key give empty results or one shared absent value, so look-ups can be chained
 * without checks. Dictionary keeps its entries in insertion order and adds a hash index once it
 * has grown. The conversions follow Foundation's number and text rules and do not depend on the
 * locale.
 */
#include "ns/Value.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>

#include "NumberText.h"
#include "ns/Object.h"

namespace ns {

// The payload behind a boxed value. The box does not record T itself: type_ alone tells which Box
// to cast to, so type_ and the box must change together.
template <class T>
struct Value::Box : Value::Boxed {
    template <class... A>
    explicit Box(A&&... a) : value(std::forward<A>(a)...) {}
    T value;
};

namespace value_detail {

// constinit sets this up before any run-time initialiser, so static objects elsewhere can already
// use it. Failed look-ups return a reference to it.
constinit const Value kAbsent;

// Dictionaries up to this size are searched linearly; larger ones get a hash
// index on their first look-up.
constexpr std::size_t kLinearLimit = 8;
// Building from a list checks for repeated keys linearly up to this size.
constexpr std::size_t kLinearBuildLimit = 32;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t skipSpace(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && isSpace(s[i])) ++i;
    return i;
}

// NSString's integer reading: leading space, optional sign, leading digits;
// saturates at the int64 range.
std::int64_t leadingInteger(std::string_view s) {
    std::size_t i = skipSpace(s);
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    // A negative number may be one larger in magnitude, because INT64_MIN has no positive
    // counterpart.
    const std::uint64_t limit = negative ? std::uint64_t(INT64_MAX) + 1 : std::uint64_t(INT64_MAX);
    std::uint64_t magnitude = 0;
    for (; i < s.size() && isDigit(s[i]); ++i) {
        const unsigned digit = unsigned(s[i] - '0');
        // Tests for overflow before multiplying. For a positive number ending in 8, (limit - 8) /
        // 10 is 922337203685477579, so 9223372036854775808 saturates, while the same digits after
        // a minus sign still fit.
        if (magnitude > (limit - digit) / 10) {
            magnitude = limit;
            break;
        }
        magnitude = magnitude * 10 + digit;
    }
    if (!negative) return std::int64_t(magnitude);
    // INT64_MIN is returned by name, as its magnitude does not fit in an int64 to be negated.
    return magnitude == std::uint64_t(INT64_MAX) + 1 ? INT64_MIN : -std::int64_t(magnitude);
}

// Rough decimal exponent of the number at the start of s (digits, point,
// exponent), used only to tell overflow from underflow.
long decimalMagnitude(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == '0') ++i;
    long intDigits = 0;
    while (i < s.size() && isDigit(s[i])) ++i, ++intDigits;
    // "123.4" has three integer digits and gives 2.
    long magnitude = intDigits - 1;
    if (i < s.size() && s[i] == '.') {
        ++i;
        long zeros = 0;
        while (i < s.size() && s[i] == '0') ++i, ++zeros;
        // Without integer digits the zeros after the point count: "0.001" has two and gives -3.
        if (intDigits == 0) magnitude = -zeros - 1;
        while (i < s.size() && isDigit(s[i])) ++i;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
        long e = 0;
        // The cap keeps a very long exponent from overflowing, and a million is far beyond the
        // range of a double anyway.
        for (; i < s.size() && isDigit(s[i]); ++i) e = std::min(e * 10 + (s[i] - '0'), 1000000L);
        magnitude += negative ? -e : e;
    }
    return magnitude;
}

// strtof/strtod-style reading of a decimal number prefix, locale-independent:
// leading space, optional sign, digits with an optional point and exponent.
// No hex, inf or nan; nothing readable gives 0; out of range gives ±inf or ±0.
template <class F>
F leadingReal(std::string_view s) {
    std::size_t i = skipSpace(s);
    bool negative = false;
    // The sign is taken here because from_chars does not accept a plus.
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    s.remove_prefix(i);
    // This check keeps from_chars from seeing "inf" or "nan", which it would accept. It also makes
    // "+-5" read as 0.
    const bool readable = !s.empty() && (isDigit(s[0]) || (s[0] == '.' && s.size() > 1 && isDigit(s[1])));
    if (!readable) return F(0);
    F v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    // from_chars reports overflow and underflow with the same error and leaves v alone, so the
    // text's magnitude decides: "1e400" gives infinity and "1e-400" gives 0.
    if (r.ec == std::errc::result_out_of_range)
        v = decimalMagnitude(s) > 0 ? std::numeric_limits<F>::infinity() : F(0);
    else if (r.ec != std::errc())
        v = 0;
    return negative ? -v : v;
}

// Truncation toward zero, saturating instead of overflowing; NaN gives 0.
template <class I>
I truncateReal(double d) {
    if (std::isnan(d)) return 0;
    // The minimum is a power of two and exact as a double, whereas the int64 maximum would round
    // up to 2^63 and let an out-of-range value through.
    constexpr double bound = -double(std::numeric_limits<I>::min());  // 2^(bits-1), exact
    if (d >= bound) return std::numeric_limits<I>::max();
    if (d < -bound) return std::numeric_limits<I>::min();
    // The cast is defined here, since NaN and values outside the range have returned already.
    return static_cast<I>(d);
}

// Converting a double outside float's range is undefined, so such values become an infinity
// explicitly.
float narrowReal(double d) {
    constexpr double max = std::numeric_limits<float>::max();
    if (d > max) return std::numeric_limits<float>::infinity();
    if (d < -max) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

// Skips spaces, a sign and zeros, then looks at one character: "007" and "Yes" are true; "000",
// "no" and "0x1" are false.
bool stringBoolValue(std::string_view s) {
    std::size_t i = skipSpace(s);
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    while (i < s.size() && s[i] == '0') ++i;
    if (i == s.size()) return false;
    const char c = s[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

bool numbersEqual(const Value& a, const Value& b) {
    if (a.isReal() && b.isReal()) return a.doubleValue() == b.doubleValue();
    if (!a.isReal() && !b.isReal()) return a.longLongValue() == b.longLongValue();
    // One side is real and the other an integer. Converting the integer to double could round it,
    // making 2^53 + 1 equal to 2^53, so the real is converted to an integer instead.
    const double d = a.isReal() ? a.doubleValue() : b.doubleValue();
    const std::int64_t i = a.isReal() ? b.longLongValue() : a.longLongValue();
    // Written so that NaN fails as well. The upper bound is exclusive because 2^63 does not fit,
    // and the cast below needs a value in range.
    if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) return false;
    return d == std::trunc(d) && static_cast<std::int64_t>(d) == i;
}

// ---- description (old property-list style) ----

void appendIndent(std::string& out, int level) { out.append(std::size_t(level) * 4, ' '); }

// Tells whether a string can stand without quotes. An empty one cannot, as it would leave no
// trace, and neither can one with spaces or non-ASCII bytes.
bool plainInPlist(std::string_view s) {
    if (s.empty()) return false;
    for (const char c : s) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isDigit(c) || c == '_' || c == '$' ||
                        c == '.' || c == '/' || c == ':' || c == '-';
        if (!ok) return false;
    }
    return true;
}

void appendPlistString(std::string& out, std::string_view s) {
    if (plainInPlist(s)) {
        out += s;
        return;
    }
    out += '"';
    for (const char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    out += '"';
}

void appendHex(std::string& out, const Data& d) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '<';
    for (std::size_t i = 0; i < d.size(); ++i) {
        // Groups four bytes together: five bytes print as <01020304 05>.
        if (i > 0 && i % 4 == 0) out += ' ';
        out += kHex[d[i] >> 4];
        out += kHex[d[i] & 15];
    }
    out += '>';
}

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void civilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
    // Moves day 0 to 0000-03-01. With years that begin in March, the leap day is the last day of a
    // year and needs no special case.
    z += 719468;
    // An era is 400 years or 146097 days. Integer division rounds toward zero, so negative days
    // are shifted first to round down.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    // The corrections take out the leap days, giving a year within the era from 0 to 399.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0. For 1970-01-01 the day of the year is 306 and mp is 10, which
    // becomes January below.
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    // January and February belong to the following civil year, hence the added one.
    y = std::int64_t(yoe) + era * 400 + (m <= 2);
}

void appendDate(std::string& out, Date date) {
    const double t = date.timeIntervalSince1970();
    if (!std::isfinite(t)) {
        out += "(invalid date)";
        return;
    }
    // Beyond a few million years the fields stop meaning anything; keep the cast defined.
    const auto secs = static_cast<std::int64_t>(std::floor(std::clamp(t, -1e14, 1e14)));
    std::int64_t days = secs / 86400, rem = secs % 86400;
    // Division leaves a negative remainder before 1970: second -1 becomes day -1 with 86399, or
    // 1969-12-31 23:59:59.
    if (rem < 0) rem += 86400, --days;
    std::int64_t y;
    unsigned m, d;
    civilFromDays(days, y, m, d);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04lld-%02u-%02u %02lld:%02lld:%02lld +0000", static_cast<long long>(y), m, d,
                  static_cast<long long>(rem / 3600), static_cast<long long>(rem / 60 % 60),
                  static_cast<long long>(rem % 60));
    out += buf;
}

// Appends v to out, calling itself for the contents of containers. level is the depth of v's own
// closing bracket, and its elements go one deeper. nested is false just for the outermost value,
// whose string is printed bare.
void describe(const Value& v, std::string& out, int level, bool nested) {
    switch (v.type()) {
        case Value::Type::Absent:
            out += "(null)";
            break;
        case Value::Type::Null:
            out += "<null>";
            break;
        case Value::Type::String:
            if (nested)
                appendPlistString(out, v.asString());
            else
                out += v.asString();
            break;
        case Value::Type::Data:
            appendHex(out, v.asData());
            break;
        case Value::Type::Date:
            appendDate(out, v.asDate());
            break;
        case Value::Type::Array: {
            out += "(\n";
            bool first = true;
            for (const Value& e : v.asArray()) {
                // Absent elements are left out, so the comma depends on what has been printed and
                // not on the position.
                if (!e.exists()) continue;
                if (!first) out += ",\n";
                first = false;
                appendIndent(out, level + 1);
                describe(e, out, level + 1, true);
            }
            if (!first) out += '\n';
            appendIndent(out, level);
            out += ')';
            break;
        }
        case Value::Type::Dictionary: {
            out += "{\n";
            for (const auto& [key, e] : v.asDictionary()) {
                // operator[] can leave a key with an absent value; it is not shown.
                if (!e.exists()) continue;
                appendIndent(out, level + 1);
                appendPlistString(out, key);
                out += " = ";
                describe(e, out, level + 1, true);
                out += ";\n";
            }
            appendIndent(out, level);
            out += '}';
            break;
        }
        case Value::Type::Object:
            // The pointer is not null here, because the constructor turns a null object into an
            // absent value.
            out += v.asObject()->description();
            break;
        default:
            out += v.stringValue();
            break;
    }
}

// ---- the dictionary's hash index ----

std::size_t hashKey(std::string_view key) { return std::hash<std::string_view>{}(key); }

}  // namespace value_detail

// Open addressing with linear probing, in one allocation: the header, then
// the slots. A slot holds the high half of the key's hash and the entry's
// position + 1 (0: empty), so most mismatches are rejected without comparing
// strings.
struct Dictionary::Index {
    // The high 32 bits are the tag and the low 32 the position plus one, so the position must fit
    // in 32 bits.
    static constexpr std::uint64_t kTagMask = ~std::uint64_t(0xffffffff);

    // Capacity less one. The capacity is a power of two, so "& mask" wraps a position round.
    std::size_t mask;

    // The slots begin right behind this header, in the block that make() allocates.
    std::uint64_t* slots() { return reinterpret_cast<std::uint64_t*>(this + 1); }
    const std::uint64_t* slots() const { return reinterpret_cast<const std::uint64_t*>(this + 1); }
    std::size_t capacity() const { return mask + 1; }
    // At most half of the slots are used, so a probe is sure to meet an empty one and stop.
    bool hasRoomFor(std::size_t entries) const { return entries * 2 <= capacity(); }

    // Room for `entries` at a load of at most one half.
    static Index* make(std::size_t entries) {
        // For 33 entries it doubles from 32 to 64 and then to 128, the first size that holds 66.
        std::size_t capacity = 32;
        while (capacity < entries * 2) capacity <<= 1;
        void* block = ::operator new(sizeof(Index) + capacity * sizeof(std::uint64_t));
        auto* index = new (block) Index{capacity - 1};
        // Zero marks a slot as empty, so the raw memory must be cleared before the first insert.
        std::memset(index->slots(), 0, capacity * sizeof(std::uint64_t));
        return index;
    }
    static void destroy(Index* index) noexcept { ::operator delete(index); }

    // Keys must be distinct, as insert does not look for an equal one. room may exceed the number
    // of entries, to leave space for growth.
    static Index* build(const std::vector<Entry>& entries, std::size_t room) {
        Index* index = make(room);
        for (std::size_t i = 0; i < entries.size(); ++i) index->insert(value_detail::hashKey(entries[i].first), i);
        return index;
    }

    void insert(std::size_t hash, std::size_t position) {
        std::uint64_t* s = slots();
        // The low bits of the hash choose the starting slot and the high bits are the tag, so keys
        // that share a start can still differ in tag.
        std::size_t i = hash & mask;
        while (s[i] != 0) i = (i + 1) & mask;
        s[i] = (std::uint64_t(hash) & kTagMask) | std::uint64_t(position + 1);
    }

    std::size_t find(const std::vector<Entry>& entries, std::string_view key, std::size_t hash) const {
        const std::uint64_t* s = slots();
        const std::uint64_t tag = std::uint64_t(hash) & kTagMask;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const std::uint64_t slot = s[i];
            // An empty slot proves the key is missing. This holds because slots are not cleared
            // one by one: a removal drops the whole index.
            if (slot == 0) return npos;
            if ((slot & kTagMask) == tag) {
                const std::size_t position = std::size_t(slot & ~kTagMask) - 1;
                // Different keys can share a tag, so the strings decide.
                if (entries[position].first == key) return position;
            }
        }
    }
};

// ---- Dictionary ----

Dictionary::Dictionary() = default;

Dictionary::Dictionary(std::initializer_list<Entry> entries) : Dictionary(std::vector<Entry>(entries)) {}

Dictionary::Dictionary(std::vector<Entry> entries) : entries_(std::move(entries)) {
    // Compacts in place; w is the end of the entries kept so far. Repeated
    // keys are looked for linearly in all but large dictionaries, whose index
    // is then kept; smaller ones get theirs on the first look-up.
    const std::size_t n = entries_.size();
    // Sized for all n entries at once, so the loop below never has to enlarge it.
    Index* index = n > value_detail::kLinearBuildLimit ? Index::make(n) : nullptr;
    std::size_t w = 0;
    bool holes = false;
    for (std::size_t r = 0; r < n; ++r) {
        Entry& e = entries_[r];
        const std::size_t hash = index ? value_detail::hashKey(e.first) : 0;
        std::size_t found = npos;
        if (index) {
            found = index->find(entries_, e.first, hash);
        } else {
            // Only kept entries are searched; those from w up to r have been moved from or
            // skipped.
            for (std::size_t i = 0; i < w; ++i)
                if (entries_[i].first == e.first) {
                    found = i;
                    break;
                }
        }
        if (found != npos) {
            // The entry stays for now with an absent value: erasing it here would shift the
            // positions already in the index.
            holes |= e.second.isAbsent();
            // A repeated key keeps its first place and takes the last value: a=1, b=2, a=3 becomes
            // a=3, b=2.
            entries_[found].second = std::move(e.second);
            continue;
        }
        if (e.second.isAbsent()) continue;
        // Skips moving an entry onto itself.
        if (w != r) entries_[w] = std::move(e);
        if (index) index->insert(hash, w);
        ++w;
    }
    entries_.erase(entries_.begin() + std::ptrdiff_t(w), entries_.end());
    // A key whose last value is absent is removed.
    if (holes && std::erase_if(entries_, [](const Entry& e) { return e.second.isAbsent(); }) && index) {
        // Erasing shifted the later entries, so the stored positions are wrong. If a later repeat
        // filled the hole again, nothing was erased and the index is kept.
        Index::destroy(index);
        index = nullptr;
    }
    index_.store(index, std::memory_order_relaxed);
}

// The index is not copied; the copy builds its own when a look-up needs one.
Dictionary::Dictionary(const Dictionary& o) : entries_(o.entries_) {}

// The index can move along because it stores positions and not pointers into the vector.
Dictionary::Dictionary(Dictionary&& o) noexcept
    : entries_(std::move(o.entries_)), index_(o.index_.exchange(nullptr, std::memory_order_relaxed)) {
    o.entries_.clear();
}

Dictionary& Dictionary::operator=(const Dictionary& o) {
    if (this != &o) {
        // The index describes the old entries, so it must go before they are replaced.
        dropIndex();
        entries_ = o.entries_;
    }
    return *this;
}

Dictionary& Dictionary::operator=(Dictionary&& o) noexcept {
    if (this != &o) {
        entries_ = std::move(o.entries_);
        // A vector may keep elements after being moved from; clearing it makes the source an empty
        // dictionary that matches its null index.
        o.entries_.clear();
        dropIndex();
        index_.store(o.index_.exchange(nullptr, std::memory_order_relaxed), std::memory_order_relaxed);
    }
    return *this;
}

Dictionary::~Dictionary() {
    if (Index* index = index_.load(std::memory_order_relaxed)) Index::destroy(index);
}

void Dictionary::dropIndex() noexcept {
    if (Index* index = index_.exchange(nullptr, std::memory_order_relaxed)) Index::destroy(index);
}

const Dictionary::Index* Dictionary::index() const {
    // Acquire pairs with the release of the thread that published the index, so its slots are
    // visible here.
    Index* index = index_.load(std::memory_order_acquire);
    if (index || entries_.size() <= value_detail::kLinearLimit) return index;
    // Readers sharing this dictionary may race to build it; the first one wins.
    Index* built = Index::build(entries_, entries_.size());
    // A failed exchange loads the winner into index, so our own copy is destroyed below and the
    // winner returned.
    if (index_.compare_exchange_strong(index, built, std::memory_order_acq_rel, std::memory_order_acquire))
        return built;
    Index::destroy(built);
    return index;
}

// Must run straight after an entry is appended, as it indexes the last one. Without an index it
// does nothing, since the next look-up builds one if needed.
void Dictionary::indexAppended() const {
    Index* index = index_.load(std::memory_order_relaxed);
    if (!index) return;
    if (index->hasRoomFor(entries_.size())) {
        index->insert(value_detail::hashKey(entries_.back().first), entries_.size() - 1);
    } else {
        // Doubling the room keeps rebuilds rare: 32 slots serve 16 entries, and the 17th asks for
        // room for 34, which gives 128 slots.
        index_.store(Index::build(entries_, entries_.size() * 2), std::memory_order_relaxed);
        Index::destroy(index);
    }
}

// Up to eight entries are compared one by one, unless an index already exists.
std::size_t Dictionary::indexOf(std::string_view key) const {
    if (const Index* index = this->index()) return index->find(entries_, key, value_detail::hashKey(key));
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].first == key) return i;
    return npos;
}

// The pointer lasts until an entry is added or removed, which can move the vector's contents.
const Value* Dictionary::find(std::string_view key) const {
    const std::size_t i = indexOf(key);
    return i == npos ? nullptr : &entries_[i].second;
}

Value* Dictionary::find(std::string_view key) {
    const std::size_t i = indexOf(key);
    return i == npos ? nullptr : &entries_[i].second;
}

const Value& Dictionary::get(std::string_view key) const {
    const Value* v = find(key);
    return v ? *v : value_detail::kAbsent;
}

void Dictionary::set(std::string_view key, Value value) {
    // Storing an absent value is a removal, so set does not create absent entries.
    if (value.isAbsent()) {
        remove(key);
        return;
    }
    if (Value* existing = find(key)) {
        *existing = std::move(value);
        return;
    }
    std::string k(key);  // before the vector may move: key can point into it
    entries_.emplace_back(std::move(k), std::move(value));
    indexAppended();
}

// Adds a missing key with an absent value and returns it for assignment. If the caller assigns
// nothing, the absent entry stays; comparison and printing skip it. The reference is good until
// the next insertion or removal.
Value& Dictionary::operator[](std::string_view key) {
    if (Value* existing = find(key)) return *existing;
    // Copied before the vector grows, for the same reason as in set.
    std::string k(key);
    entries_.emplace_back(std::move(k), Value());
    indexAppended();
    return entries_.back().second;
}

bool Dictionary::remove(std::string_view key) {
    const std::size_t i = indexOf(key);
    if (i == npos) return false;
    // Keeps the order of the rest by shifting them down, which makes the index's positions wrong.
    entries_.erase(entries_.begin() + std::ptrdiff_t(i));
    dropIndex();
    return true;
}

void Dictionary::clear() {
    entries_.clear();
    dropIndex();
}

std::vector<std::string> Dictionary::keys() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const auto& e : entries_) out.push_back(e.first);
    return out;
}

// As NSDictionary: the same keys with equal values, in any order.
bool Dictionary::operator==(const Dictionary& o) const {
    if (this == &o) return true;
    // Counts real values, so a key left absent by operator[] does not make two dictionaries
    // unequal.
    std::size_t mine = 0, theirs = 0;
    for (const auto& e : entries_) mine += e.second.exists();
    for (const auto& e : o.entries_) theirs += e.second.exists();
    // With equal counts and distinct keys, finding each of our entries on the other side is
    // enough; no second pass is needed.
    if (mine != theirs) return false;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (!e.second.exists()) continue;
        // Same order is the common case.
        const Value* other =
            i < o.entries_.size() && o.entries_[i].first == e.first ? &o.entries_[i].second : o.find(e.first);
        // The other side may hold the key with an absent value, which is unequal to an existing
        // one.
        if (!other || !(*other == e.second)) return false;
    }
    return true;
}

// ---- Value: storage ----

template <class T>
const T& Value::boxed() const noexcept {
    return static_cast<const Box<T>*>(u_.box)->value;
}

// Gives write access to the payload, copying it first if other values share the box. A value of
// another type is replaced by an empty T, losing what it held. Do not keep the returned reference
// across a copy of the Value: the copy would share the box and change too.
template <class T>
T& Value::detached(Type t) {
    if (type_ != t) {
        *this = Value(T{});
    } else if (u_.box->refs.load(std::memory_order_acquire) != 1) {
        // The copy is made before the old box is let go, so an exception here leaves the value as
        // it was.
        auto* copy = new Box<T>(boxed<T>());
        release();
        u_.box = copy;
    }
    return static_cast<Box<T>*>(u_.box)->value;
}

// Gives up one reference and frees the box with the last. It must be called on a boxed type, and
// it leaves type_ and the pointer as they were, so the caller has to replace them.
void Value::release() noexcept {
    if (u_.box->refs.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    // The type must still be the one the box was made with, since it picks the destructor.
    switch (type_) {
        case Type::String:
            delete static_cast<Box<std::string>*>(u_.box);
            break;
        case Type::Data:
            delete static_cast<Box<ns::Data>*>(u_.box);
            break;
        case Type::Array:
            delete static_cast<Box<ns::Array>*>(u_.box);
            break;
        case Type::Dictionary:
            delete static_cast<Box<ns::Dictionary>*>(u_.box);
            break;
        case Type::Object:
            delete static_cast<Box<std::shared_ptr<Object>>*>(u_.box);
            break;
        default:
            break;
    }
}

// A null pointer gives an absent value, while "" gives an empty string.
Value::Value(const char* s) : Value() {
    if (s) *this = Value(std::string(s));
}

Value::Value(std::string_view s) : Value(std::string(s)) {}

Value::Value(std::string s) : type_(Type::String) { u_.box = new Box<std::string>(std::move(s)); }

Value::Value(ns::Data d) : type_(Type::Data) { u_.box = new Box<ns::Data>(std::move(d)); }

Value::Value(ns::Array a) : type_(Type::Array) { u_.box = new Box<ns::Array>(std::move(a)); }

Value::Value(ns::Dictionary d) : type_(Type::Dictionary) { u_.box = new Box<ns::Dictionary>(std::move(d)); }

// Starts out absent and takes the object type just for a real pointer, so an object value holds
// one.
Value::Value(std::shared_ptr<Object> o) : Value() {
    if (!o) return;
    type_ = Type::Object;
    u_.box = new Box<std::shared_ptr<Object>>(std::move(o));
}

Value Value::array(std::initializer_list<Value> items) { return Value(ns::Array(items)); }

Value Value::dictionary(std::initializer_list<Dictionary::Entry> entries) { return Value(ns::Dictionary(entries)); }

const Value& absentValue() { return value_detail::kAbsent; }

// ---- conversions ----

int Value::intValue() const {
    switch (type_) {
        case Type::Bool:
            return u_.b;
        case Type::Integer:
            return static_cast<int>(u_.i);  // as NSNumber: keeps the low bits
        case Type::Real:
            return value_detail::truncateReal<int>(u_.d);
        case Type::String:
            // Text saturates where an integer wraps: "3000000000" gives 2147483647, but the
            // integer 3000000000 gives -1294967296.
            return static_cast<int>(
                std::clamp<std::int64_t>(value_detail::leadingInteger(boxed<std::string>()), INT_MIN, INT_MAX));
        default:
            return 0;
    }
}

long Value::integerValue() const {
    // Reals are cut to the range of long directly, which matters where long is narrower than long
    // long.
    if (type_ == Type::Real) return value_detail::truncateReal<long>(u_.d);
    return static_cast<long>(longLongValue());
}

long long Value::longLongValue() const {
    switch (type_) {
        case Type::Bool:
            return u_.b;
        case Type::Integer:
            return u_.i;
        case Type::Real:
            return value_detail::truncateReal<long long>(u_.d);
        case Type::String:
            return value_detail::leadingInteger(boxed<std::string>());
        default:
            return 0;
    }
}

float Value::floatValue() const {
    switch (type_) {
        case Type::Bool:
            return u_.b ? 1.0f : 0.0f;
        case Type::Integer:
            return static_cast<float>(u_.i);
        case Type::Real:
            return value_detail::narrowReal(u_.d);
        case Type::String:
            // Parsed as a float straight away; going through double would round twice.
            return value_detail::leadingReal<float>(boxed<std::string>());
        default:
            return 0;
    }
}

double Value::doubleValue() const {
    switch (type_) {
        case Type::Bool:
            return u_.b ? 1.0 : 0.0;
        case Type::Integer:
            return static_cast<double>(u_.i);
        case Type::Real:
            return u_.d;
        case Type::String:
            return value_detail::leadingReal<double>(boxed<std::string>());
        default:
            return 0;
    }
}

bool Value::boolValue() const {
    switch (type_) {
        case Type::Bool:
            return u_.b;
        case Type::Integer:
            return u_.i != 0;
        case Type::Real:
            return u_.d != 0;
        case Type::String:
            return value_detail::stringBoolValue(boxed<std::string>());
        default:
            return false;
    }
}

// Types without a text form, such as arrays, data and null, give an empty string.
std::string Value::stringValue() const {
    std::string out;
    switch (type_) {
        case Type::String:
            return boxed<std::string>();
        case Type::Bool:
            return u_.b ? "1" : "0";
        case Type::Integer:
            number_text::appendInteger(out, u_.i);
            break;
        case Type::Real:
            number_text::appendReal(out, u_.d);
            break;
        default:
            break;
    }
    return out;
}

std::string Value::description() const {
    std::string out;
    value_detail::describe(*this, out, 0, false);
    return out;
}

// ---- access ----

const std::string& Value::asString() const {
    // Returned by reference for other types, so it must outlive the call. The accessors below do
    // the same.
    static const std::string empty;
    return type_ == Type::String ? boxed<std::string>() : empty;
}

const ns::Data& Value::asData() const {
    static const ns::Data empty;
    return type_ == Type::Data ? boxed<ns::Data>() : empty;
}

// A date keeps its number in the same field as a real, without a box.
ns::Date Value::asDate() const { return type_ == Type::Date ? ns::Date(u_.d) : ns::Date(); }

const ns::Array& Value::asArray() const {
    static const ns::Array empty;
    return type_ == Type::Array ? boxed<ns::Array>() : empty;
}

const ns::Dictionary& Value::asDictionary() const {
    static const ns::Dictionary empty;
    return type_ == Type::Dictionary ? boxed<ns::Dictionary>() : empty;
}

std::shared_ptr<Object> Value::asObject() const {
    return type_ == Type::Object ? boxed<std::shared_ptr<Object>>() : nullptr;
}

const Value& Value::operator[](std::string_view key) const {
    // Anything but a dictionary gives the absent value, so v["a"]["b"] works even when "a" is
    // missing.
    return type_ == Type::Dictionary ? boxed<ns::Dictionary>().get(key) : value_detail::kAbsent;
}

const Value& Value::operator[](std::size_t index) const {
    if (type_ != Type::Array) return value_detail::kAbsent;
    const auto& a = boxed<ns::Array>();
    return index < a.size() ? a[index] : value_detail::kAbsent;
}

const Value& Value::operator[](int index) const {
    // Negative positions do not count from the end; they are simply absent.
    return index < 0 ? value_detail::kAbsent : (*this)[static_cast<std::size_t>(index)];
}

std::size_t Value::count() const {
    if (type_ == Type::Array) return boxed<ns::Array>().size();
    if (type_ == Type::Dictionary) return boxed<ns::Dictionary>().size();
    return 0;
}

// On an array, asks each element and collects the answers; a dictionary or an object answers for
// itself.
Value Value::valueForKey(std::string_view key) const {
    switch (type_) {
        case Type::Dictionary:
            return boxed<ns::Dictionary>().get(key);
        case Type::Object:
            return boxed<std::shared_ptr<Object>>()->valueForKey(key);
        case Type::Array: {
            const auto& items = boxed<ns::Array>();
            ns::Array out;
            out.reserve(items.size());
            for (const Value& e : items) {
                Value v = e.valueForKey(key);
                // A null fills the place of a missing answer, so results line up with the
                // elements: "a" on [{a=1}, {}] gives [1, null].
                out.push_back(v.exists() ? std::move(v) : Value::null());
            }
            return Value(std::move(out));
        }
        default:
            return Value();
    }
}

// ---- mutation ----

ns::Dictionary& Value::mutableDictionary() { return detached<ns::Dictionary>(Type::Dictionary); }

ns::Array& Value::mutableArray() { return detached<ns::Array>(Type::Array); }

std::string& Value::mutableString() { return detached<std::string>(Type::String); }

// On a value that is not a dictionary this first replaces it with an empty one. Returning *this
// allows chained calls.
Value& Value::set(std::string_view key, Value v) {
    mutableDictionary().set(key, std::move(v));
    return *this;
}

bool Value::remove(std::string_view key) {
    // Looked up first so that a miss does not copy shared storage.
    if (type_ != Type::Dictionary || !boxed<ns::Dictionary>().contains(key)) return false;
    return mutableDictionary().remove(key);
}

Value& Value::append(Value v) {
    mutableArray().push_back(std::move(v));
    return *this;
}

bool Value::operator==(const Value& o) const {
    // Numbers compare by value across their types, so this comes before the type check, which
    // would make 1 and 1.0 unequal.
    if (isNumber() && o.isNumber()) return value_detail::numbersEqual(*this, o);
    if (type_ != o.type_) return false;
    // Copies that still share a box are equal without looking inside.
    if (isBoxed() && u_.box == o.u_.box) return true;
    switch (type_) {
        case Type::String:
            return boxed<std::string>() == o.boxed<std::string>();
        case Type::Data:
            return boxed<ns::Data>() == o.boxed<ns::Data>();
        case Type::Date:
            return u_.d == o.u_.d;
        case Type::Array:
            return boxed<ns::Array>() == o.boxed<ns::Array>();
        case Type::Dictionary:
            return boxed<ns::Dictionary>() == o.boxed<ns::Dictionary>();
        case Type::Object:
            // Objects compare by pointer: two separate ones are unequal whatever they contain.
            return boxed<std::shared_ptr<Object>>() == o.boxed<std::shared_ptr<Object>>();
        default:
            return true;  // absent, null
    }
}

// ---- number text ----

namespace number_text {

void appendInteger(std::string& out, std::int64_t i) {
    // The longest int64, with its sign, takes 20 characters. to_chars adds no terminator, so r.ptr
    // marks the end.
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, i);
    out.append(buf, r.ptr);
}

void appendReal(std::string& out, double d) {
    if (std::isnan(d)) {
        out += "nan";
        return;
    }
    if (std::isinf(d)) {
        out += d < 0 ? "-inf" : "inf";
        return;
    }
    // Shortest round-trip digits, then laid out as %.17g would.
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
    const char* p = buf;
    // The sign is written here, once for all the layouts below, which is also how -0.0 becomes
    // "-0".
    if (*p == '-') {
        out += '-';
        ++p;
    }
    char digits[24];
    int count = 0;
    // Collects the digits without the point: 12.5 arrives as "1.25e+01" and leaves 125, with an
    // exponent of 1.
    for (; *p != 'e'; ++p)
        if (*p != '.') digits[count++] = *p;
    ++p;  // 'e'
    // from_chars would refuse the plus sign that to_chars writes, so the sign is read by hand and
    // the number after it.
    const bool negativeExponent = *p == '-';
    int exponent = 0;
    std::from_chars(p + 1, r.ptr, exponent);
    if (negativeExponent) exponent = -exponent;

    // The limits of %g at 17 digits: 0.0001 is written out, while 0.00001 becomes "1e-05".
    if (exponent < -4 || exponent >= 17) {
        out += digits[0];
        if (count > 1) {
            out += '.';
            out.append(digits + 1, std::size_t(count - 1));
        }
        out += negativeExponent ? "e-" : "e+";
        const int magnitude = negativeExponent ? -exponent : exponent;
        // Exponents have at least two digits, as printf writes them.
        if (magnitude < 10) out += '0';
        appendInteger(out, magnitude);
    } else if (exponent < 0) {
        out += "0.";
        // For 0.00123 the exponent is -3, so two zeros come before the digits 123.
        out.append(std::size_t(-exponent - 1), '0');
        out.append(digits, std::size_t(count));
    } else if (exponent + 1 >= count) {
        // A whole number below 1e17: its exact digits, not the shortest ones
        // padded with zeros, which past 2^53 would read back as another integer.
        appendInteger(out, static_cast<std::int64_t>(std::fabs(d)));
    } else {
        // For 12.5 the exponent of 1 puts two digits before the point and the 5 after it.
        out.append(digits, std::size_t(exponent + 1));
        out += '.';
        out.append(digits + exponent + 1, std::size_t(count - exponent - 1));
    }
}

}  // namespace number_text

}  // namespace ns
