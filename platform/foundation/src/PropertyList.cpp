/*
 * Converts values to and from property lists in two formats, binary and XML. Writing first runs
 * check over the whole tree, which refuses what neither format can hold and counts the objects;
 * the count fixes the reference width of the binary writer, while the XML writer can still refuse
 * more. Reading picks the format from the first eight bytes and hands the data to a reader that
 * gives no value at all on a fault, rather than a partial one. Writers and readers hold the state
 * of one conversion, so a new one is made for each.
 */
#include "ns/PropertyList.h"

#include <expat.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ns/Base64.h"
#include "ns/FileManager.h"
#include "ns/String.h"

// Both formats are read and written here, without a third-party plist
// library: the one Debian ships asserts on a U+0000 in a string and reads
// past a table on a malformed date, and a damaged file must never end the
// program.
namespace ns {
namespace plist_detail {

// error may be null, as callers pass their own optional pointer straight through.
void fail(Error* error, long code, std::string text) {
    if (error) *error = Error(kCocoaErrorDomain, code, std::move(text));
}

// The result completes the sentence built in writePropertyList, as in "it holds null".
const char* kindName(Value::Type t) {
    switch (t) {
        case Value::Type::Absent:
            return "an absent value";
        case Value::Type::Null:
            return "null";
        case Value::Type::Object:
            return "an object";
        default:
            return "a value";
    }
}

// Whether value is a property list; why tells what is not. count gets the
// number of objects a binary writer emits.
bool check(const Value& v, int depth, std::string& why, std::uint64_t& count) {
    // The writers recurse without a limit of their own. They run only on a value that passed here,
    // so this test bounds them too.
    if (depth > kPropertyListMaxDepth) {
        why = "nesting too deep";
        return false;
    }
    // Counts each visit, even when the same value occurs twice, because the binary writer emits it
    // once per visit. {a: [1, 2]} gives 5: the dictionary, the key, the array and two integers. A
    // count below what emit produces could make refSize_ too narrow for the highest index.
    ++count;
    auto text = [&](const std::string& s) {
        if (isPropertyListText(s)) return true;
        why = "a string with a NUL character or invalid UTF-8";
        return false;
    };
    switch (v.type()) {
        case Value::Type::Bool:
        case Value::Type::Integer:
        case Value::Type::Real:
        case Value::Type::Data:
            return true;
        case Value::Type::Date:
            // The binary reader refuses such dates too, and XML has no text for them. Reals may be
            // NaN or infinite, which both formats can hold.
            if (std::isfinite(v.asDate().timeIntervalSinceReferenceDate())) return true;
            why = "a date that is not finite";
            return false;
        case Value::Type::String:
            return text(v.asString());
        case Value::Type::Array:
            for (const Value& item : v.asArray())
                if (!check(item, depth + 1, why, count)) return false;
            return true;
        case Value::Type::Dictionary:
            for (const auto& [key, item] : v.asDictionary()) {
                if (!text(key)) return false;
                ++count;
                if (!check(item, depth + 1, why, count)) return false;
            }
            return true;
        default:
            why = kindName(v.type());
            return false;
    }
}

// ---- civil dates (proleptic Gregorian, UTC) ----

constexpr std::int64_t kSecondsPerDay = 86400;
// Days from 1970-01-01 to 2001-01-01.
constexpr std::int64_t kReferenceDays = 11323;

// Counts years from March, so that the leap day is the last day of the year and the month starts
// follow (153 * month + 2) / 5. For 2001-01-01 the year becomes 2000 and the month 10: era 5, yoe
// 0, doy 306, so 5 * 146097 + 306 - 719468 = 11323, which is kReferenceDays.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    // Rounds toward the past, since integer division rounds toward zero. January of year 0 has y =
    // -1 here, which gives era -1 and yoe 399 rather than era 0 and a negative yoe.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of daysFromCivil, again with years that start in March. Day 11323 becomes 730791:
// era 5, doe 306, yoe 0, mp 10, hence d = 1 and m = 1. The year goes up by one to 2001, because
// January belongs to the March year before.
void civilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365. The last term matters only for the final day
    // of an era: doe 146096 gives 145999 / 365 = 399, where without it 146000 / 365 would give
    // year 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
}

bool isLeap(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

unsigned daysInMonth(std::int64_t y, unsigned m) {
    static const unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

// "yyyy-MM-ddTHH:mm:ssZ", every field checked; nullopt for anything else.
std::optional<double> parseXmlDate(std::string_view s) {
    // The length test comes first, so that the fixed positions used after it exist.
    if (s.size() != 20 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':' || s[19] != 'Z')
        return std::nullopt;
    auto number = [&](std::size_t at, std::size_t n, unsigned& out) {
        out = 0;
        for (std::size_t i = at; i < at + n; ++i) {
            if (s[i] < '0' || s[i] > '9') return false;
            out = out * 10 + unsigned(s[i] - '0');
        }
        return true;
    };
    unsigned y, mo, d, h, mi, se;
    if (!number(0, 4, y) || !number(5, 2, mo) || !number(8, 2, d) || !number(11, 2, h) || !number(14, 2, mi) ||
        !number(17, 2, se))
        return std::nullopt;
    // The month is checked before daysInMonth uses it as an index. 2001-02-29 is refused and
    // 2000-02-29 accepted; a leap second, 60, is refused.
    if (mo < 1 || mo > 12 || d < 1 || d > daysInMonth(y, mo) || h > 23 || mi > 59 || se > 59) return std::nullopt;
    // Moves the day count from 1970 to 2001, so 2001-01-02T00:00:01Z gives 1 * 86400 + 1 = 86401.
    const std::int64_t days = daysFromCivil(y, mo, d) - kReferenceDays;
    return double(days * kSecondsPerDay + h * 3600 + mi * 60 + se);
}

// Whole seconds (toward the past), as the format holds them; nullopt past year 9999.
std::optional<std::string> formatXmlDate(double t) {
    const double whole = std::floor(t);
    // Written as a negated range so that NaN, which fails both comparisons, is refused as well.
    // The limits also keep the cast below in range and the year at four digits.
    if (!(whole >= -63145526400.0 && whole <= 252423993599.0)) return std::nullopt;  // years 0000-9999
    const auto secs = static_cast<std::int64_t>(whole);
    std::int64_t days = secs / kSecondsPerDay, rem = secs % kSecondsPerDay;
    // Division rounds toward zero, so a time before 2001 can leave a negative rest. For t = -0.5,
    // secs is -1: days 0 and rem -1 become days -1 and rem 86399, which prints as
    // 2000-12-31T23:59:59Z.
    if (rem < 0) rem += kSecondsPerDay, --days;
    std::int64_t y;
    unsigned m, d;
    civilFromDays(days + kReferenceDays, y, m, d);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02dZ", int(y), m, d, int(rem / 3600), int(rem / 60 % 60),
                  int(rem % 60));
    return std::string(buf);
}

// ---- binary ----

// Objects are written children first, straight into the output; a first
// pass counts them so that references get their final width. Equal strings
// are not shared: readers do not need it, and a look-up per key would cost
// more than the bytes it saves.
class BinaryWriter {
public:
    explicit BinaryWriter(std::uint64_t count) : count_(count) {}

    // After a successful check of the same value.
    Data write(const Value& v) {
        // Sized for the largest index, not for the count: 256 objects have indexes up to 255 and
        // still need one byte.
        refSize_ = bytesFor(count_ ? count_ - 1 : 0);
        offsets_.reserve(count_);
        // A first guess that avoids repeated growth. grow extends it when long strings or data
        // need more, and the last resize cuts it to used_.
        out_.resize(64 + count_ * (12 + 2 * refSize_));
        putBytes("bplist00", 8);
        std::uint64_t top = emit(v);
        const std::uint64_t tableOffset = used_;
        // Every offset lies below the table, so the width that holds the table's own position
        // holds them all. For a lone true, the object 09 sits at 8 and the table at 9, with the
        // one entry 08 and then the 32-byte trailer: 42 bytes in all.
        const int offsetSize = bytesFor(tableOffset);
        for (std::uint64_t off : offsets_) putBigEndian(off, offsetSize);
        // Start of the trailer. sizes points into out_, so it has to be filled before the next
        // putBigEndian, which may move the buffer.
        std::uint8_t* sizes = grow(8);
        std::memset(sizes, 0, 6);
        sizes[6] = static_cast<std::uint8_t>(offsetSize);
        sizes[7] = static_cast<std::uint8_t>(refSize_);
        putBigEndian(offsets_.size(), 8);
        putBigEndian(top, 8);
        putBigEndian(tableOffset, 8);
        out_.resize(used_);
        return std::move(out_);
    }

private:
    static int bytesFor(std::uint64_t v) { return v <= 0xff ? 1 : v <= 0xffff ? 2 : v <= 0xffffffffu ? 4 : 8; }

    // Room for n more bytes (written through the pointer: byte-wise
    // push_back is slow in unoptimised test builds).
    std::uint8_t* grow(std::size_t n) {
        // Growing to at least twice the size keeps the number of copies small. A pointer from an
        // earlier grow may be invalid after this.
        if (used_ + n > out_.size()) out_.resize(std::max(2 * out_.size(), used_ + n));
        std::uint8_t* p = out_.data() + used_;
        used_ += n;
        return p;
    }

    void putBigEndian(std::uint64_t v, int size) {
        std::uint8_t* p = grow(static_cast<std::size_t>(size));
        for (int i = 0; i < size; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * (size - 1 - i)));
    }

    void putBytes(const void* data, std::size_t n) {
        if (n) std::memcpy(grow(n), data, n);
    }

    // Non-negative values in 1, 2 or 4 bytes; the rest (and every negative
    // value) in 8, two's complement.
    void putInt(long long v) {
        // A value that fits in 32 bits is stored unsigned, so 200 becomes 10 C8 and a reader must
        // not sign-extend it. -1 takes 13 and eight FF bytes.
        auto u = static_cast<std::uint64_t>(v);
        int size = v < 0 ? 8 : bytesFor(u);
        *grow(1) = static_cast<std::uint8_t>(0x10 | (size == 1 ? 0 : size == 2 ? 1 : size == 4 ? 2 : 3));
        putBigEndian(u, size);
    }

    void putMarker(std::uint8_t marker, std::uint64_t n) {
        // The low four bits hold counts up to 14; 15 there says that an integer with the count
        // follows. A 20-byte ASCII string starts with 5F 10 14.
        if (n < 15) {
            *grow(1) = static_cast<std::uint8_t>(marker | n);
            return;
        }
        *grow(1) = static_cast<std::uint8_t>(marker | 0x0f);
        putInt(static_cast<long long>(n));
    }

    void putReal(std::uint8_t marker, double d) {
        std::uint64_t bits = 0;
        // Copies the bits into an integer, so that shifting them out gives big-endian order on any
        // host.
        std::memcpy(&bits, &d, sizeof bits);
        *grow(1) = marker;
        putBigEndian(bits, 8);
    }

    // Starts the next object: records where its marker will go and returns its index. Call it
    // right before writing the marker, since a child emitted in between would land at the recorded
    // offset.
    std::uint64_t begin() {
        offsets_.push_back(used_);
        return offsets_.size() - 1;
    }

    // ASCII as bytes, anything else as UTF-16 big-endian.
    std::uint64_t emitString(std::string_view s) {
        std::uint64_t index = begin();
        bool ascii = true;
        for (char c : s) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
        if (ascii) {
            putMarker(0x50, s.size());
            putBytes(s.data(), s.size());
            return index;
        }
        // The count is in UTF-16 units, not characters, so a character that needs a surrogate pair
        // counts as 2. check has already made sure that s is valid UTF-8.
        std::u16string units = toUTF16(s);
        putMarker(0x60, units.size());
        std::uint8_t* p = grow(2 * units.size());
        for (char16_t u : units) *p++ = static_cast<std::uint8_t>(u >> 8), *p++ = static_cast<std::uint8_t>(u);
        return index;
    }

    void putRefs(const std::vector<std::uint64_t>& refs) {
        std::uint8_t* p = grow(refs.size() * static_cast<std::size_t>(refSize_));
        for (std::uint64_t r : refs)
            for (int i = 0; i < refSize_; ++i) *p++ = static_cast<std::uint8_t>(r >> (8 * (refSize_ - 1 - i)));
    }

    std::uint64_t emit(const Value& v) {
        switch (v.type()) {
            case Value::Type::Array: {
                std::vector<std::uint64_t> refs;
                refs.reserve(v.asArray().size());
                // Children come before begin, so their indexes are known when the references are
                // written and the array's offset is that of its own marker. [1, 2] gives indexes 0
                // and 1 to the integers and 2 to the array.
                for (const Value& item : v.asArray()) refs.push_back(emit(item));
                std::uint64_t index = begin();
                putMarker(0xA0, refs.size());
                putRefs(refs);
                return index;
            }
            case Value::Type::Dictionary: {
                const Dictionary& d = v.asDictionary();
                // All key references come first, then all values in the same order: k0 k1 v0 v1
                // for two pairs. The objects themselves are emitted pair by pair.
                std::vector<std::uint64_t> refs(2 * d.size());
                std::size_t i = 0;
                for (const auto& [key, item] : d) {
                    refs[i] = emitString(key);
                    refs[d.size() + i] = emit(item);
                    ++i;
                }
                std::uint64_t index = begin();
                putMarker(0xD0, d.size());
                putRefs(refs);
                return index;
            }
            case Value::Type::String:
                return emitString(v.asString());
            case Value::Type::Data: {
                std::uint64_t index = begin();
                const Data& d = v.asData();
                putMarker(0x40, d.size());
                putBytes(d.data(), d.size());
                return index;
            }
            case Value::Type::Date: {
                std::uint64_t index = begin();
                putReal(0x33, v.asDate().timeIntervalSinceReferenceDate());
                return index;
            }
            case Value::Type::Real: {
                std::uint64_t index = begin();
                putReal(0x23, v.doubleValue());
                return index;
            }
            case Value::Type::Integer: {
                std::uint64_t index = begin();
                putInt(v.longLongValue());
                return index;
            }
            default: {  // Bool; check() let nothing else through
                std::uint64_t index = begin();
                *grow(1) = v.boolValue() ? 0x09 : 0x08;
                return index;
            }
        }
    }

    std::uint64_t count_;
    int refSize_ = 1;
    Data out_;  // its first used_ bytes are written
    std::size_t used_ = 0;
    std::vector<std::uint64_t> offsets_;
};

// Every offset, count and reference is checked against the file before it
// is used. An object reached twice is decoded once and shared (so a file
// cannot multiply itself through references); one reached from inside
// itself is a damaged file.
class BinaryReader {
public:
    // Keeps a reference, so the data has to outlive the reader.
    explicit BinaryReader(const Data& d) : d_(d) {}

    std::optional<Value> read() {
        // Header and trailer are the least a file can have. Without this test the trailer pointer
        // could start before the data.
        if (d_.size() < 8 + 32) return std::nullopt;
        const std::uint8_t* t = d_.data() + d_.size() - 32;
        offsetSize_ = t[6];
        refSize_ = t[7];
        const std::uint64_t count = be(t + 8, 8), top = be(t + 16, 8), table = be(t + 24, 8);
        if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8) return std::nullopt;
        const std::uint64_t tableEnd = d_.size() - 32;
        // table is at least 9 because an object byte has to follow the header. The count is tested
        // by division, as count * offsetSize_ could overflow; this also limits the two vectors
        // below to fewer entries than the file has bytes.
        if (count == 0 || top >= count || table < 9 || table > tableEnd || count > (tableEnd - table) / offsetSize_)
            return std::nullopt;
        objectsEnd_ = table;
        table_ = table;
        count_ = count;
        state_.assign(count, Unread);
        values_.resize(count);
        return object(top, 0);
    }

private:
    enum State : std::uint8_t { Unread, Reading, Done };

    static std::uint64_t be(const std::uint8_t* p, std::size_t n) {
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < n; ++i) v = v << 8 | p[i];
        return v;
    }

    // Whether n bytes from at lie within the objects.
    bool fits(std::uint64_t at, std::uint64_t n) const { return at <= objectsEnd_ && n <= objectsEnd_ - at; }

    // The element count after a marker byte at `at`; pos moves past it.
    bool length(std::uint64_t at, std::uint64_t& pos, std::uint64_t& n) const {
        // The caller must have checked that at itself lies within the objects. 5F 11 01 2C gives n
        // = 300 and pos = at + 4.
        n = d_[at] & 0x0f;
        pos = at + 1;
        if (n != 0x0f) return true;
        if (!fits(pos, 1) || (d_[pos] & 0xf0) != 0x10) return false;
        // The low four bits are a power of two, and widths above 8 bytes are refused because n has
        // 64 bits.
        const std::uint64_t size = 1ull << (d_[pos] & 0x0f);
        if (size > 8 || !fits(pos + 1, size)) return false;
        n = be(&d_[pos + 1], size);
        pos += 1 + size;
        return true;
    }

    // Reading is set before the children are decoded, so a reference back to this object is found
    // and refused instead of recursing. After a failure the mark stays Reading; the empty result
    // passes up through the callers and ends the whole read.
    std::optional<Value> object(std::uint64_t index, int depth) {
        if (index >= count_ || depth > kPropertyListMaxDepth) return std::nullopt;
        if (state_[index] == Done) return values_[index];
        if (state_[index] == Reading) return std::nullopt;
        state_[index] = Reading;
        // index is below count_, and read made sure that count_ entries fit in the table, so the
        // entry needs no test here. The offset it holds is still unchecked; decode does that.
        auto v = decode(be(&d_[table_ + index * offsetSize_], offsetSize_), depth);
        if (!v) return std::nullopt;
        state_[index] = Done;
        values_[index] = *v;
        return v;
    }

    std::optional<std::string> string(std::uint64_t at) {
        std::uint64_t pos, n;
        if (!length(at, pos, n)) return std::nullopt;
        const int kind = d_[at] >> 4;
        std::string out;
        if (kind == 0x6) {
            // The first test keeps 2 * n from overflowing, which could let a huge count pass fits.
            if (n > objectsEnd_ / 2 || !fits(pos, 2 * n)) return std::nullopt;
            std::u16string units(n, u'\0');
            for (std::uint64_t i = 0; i < n; ++i) units[i] = char16_t(be(&d_[pos + 2 * i], 2));
            // Lone surrogates would come back as U+FFFD: refused instead.
            for (std::uint64_t i = 0; i < n; ++i) {
                // A high surrogate followed by a low one, such as D83D DE00, is one character. The
                // extra step skips the low half, so that it is not taken for a lone one.
                if (units[i] >= 0xD800 && units[i] <= 0xDBFF && i + 1 < n && units[i + 1] >= 0xDC00 &&
                    units[i + 1] <= 0xDFFF)
                    ++i;
                else if (units[i] >= 0xD800 && units[i] <= 0xDFFF)
                    return std::nullopt;
            }
            out = fromUTF16(units);
        } else {
            if (!fits(pos, n)) return std::nullopt;
            out.assign(reinterpret_cast<const char*>(&d_[pos]), n);
            // 0x5 is ASCII; 0x7 is UTF-8.
            if (kind == 0x5 && std::any_of(out.begin(), out.end(), [](char c) { return (unsigned char)c >= 0x80; }))
                return std::nullopt;
        }
        // Refuses NUL in all three kinds and bad UTF-8 in kind 0x7, by the same rule that writing
        // applies.
        if (!isPropertyListText(out)) return std::nullopt;
        return out;
    }

    // The n references from pos, each checked to name an object.
    bool refs(std::uint64_t pos, std::uint64_t n, std::vector<std::uint64_t>& out) const {
        // The division keeps n * refSize_ from overflowing, and both tests come before the resize,
        // so a false count cannot ask for more entries than the file could hold.
        if (n > objectsEnd_ / refSize_ || !fits(pos, n * refSize_)) return false;
        out.resize(n);
        for (std::uint64_t i = 0; i < n; ++i) {
            out[i] = be(&d_[pos + i * refSize_], refSize_);
            if (out[i] >= count_) return false;
        }
        return true;
    }

    std::optional<Value> decode(std::uint64_t at, int depth) {
        // Offsets below 8 would point into the header.
        if (at < 8 || !fits(at, 1)) return std::nullopt;
        const std::uint8_t marker = d_[at];
        const unsigned low = marker & 0x0f;
        switch (marker >> 4) {
            case 0x0:
                if (marker == 0x08 || marker == 0x09) return Value(marker == 0x09);
                return std::nullopt;  // null and fill have no value here
            case 0x1: {
                // 16-byte integers keep their low 64 bits.
                if (low > 4 || !fits(at + 1, 1ull << low)) return std::nullopt;
                const std::uint64_t size = 1ull << low;
                // Short widths are zero-extended: 10 FF is 255, and only a full eight bytes can
                // give a negative number. For 16 bytes the first eight are skipped.
                const std::uint64_t u = be(&d_[at + 1 + (size > 8 ? size - 8 : 0)], std::min<std::uint64_t>(size, 8));
                return Value(static_cast<std::int64_t>(u));
            }
            case 0x2:
            case 0x3: {
                if ((marker >> 4) == 0x3 && low != 3) return std::nullopt;
                // Two sizes are read: 2 to the power of 2 bytes as a float and 2 to the power of 3
                // as a double. The line above has already limited dates to the double.
                if ((low != 2 && low != 3) || !fits(at + 1, 1ull << low)) return std::nullopt;
                double d;
                if (low == 2) {
                    auto bits = static_cast<std::uint32_t>(be(&d_[at + 1], 4));
                    float f;
                    std::memcpy(&f, &bits, 4);
                    d = f;
                } else {
                    std::uint64_t bits = be(&d_[at + 1], 8);
                    std::memcpy(&d, &bits, 8);
                }
                if ((marker >> 4) == 0x3) {
                    if (!std::isfinite(d)) return std::nullopt;
                    return Value(Date(d));
                }
                return Value(d);
            }
            case 0x4: {
                std::uint64_t pos, n;
                if (!length(at, pos, n) || !fits(pos, n)) return std::nullopt;
                return Value(Data(d_.begin() + std::ptrdiff_t(pos), d_.begin() + std::ptrdiff_t(pos + n)));
            }
            case 0x5:
            case 0x6:
            case 0x7: {
                auto s = string(at);
                if (!s) return std::nullopt;
                return Value(std::move(*s));
            }
            case 0x8: {  // keyed-archive UID
                // The value takes low + 1 bytes, so 80 05 is 5. It comes back as a plain integer
                // and would be written as one.
                if (!fits(at + 1, low + 1) || low > 7) return std::nullopt;
                return Value(static_cast<std::int64_t>(be(&d_[at + 1], low + 1)));
            }
            case 0xA: {
                std::uint64_t pos, n;
                std::vector<std::uint64_t> items;
                if (!length(at, pos, n) || !refs(pos, n, items)) return std::nullopt;
                Array out;
                out.reserve(n);
                for (std::uint64_t r : items) {
                    auto item = object(r, depth + 1);
                    if (!item) return std::nullopt;
                    out.push_back(std::move(*item));
                }
                return Value(std::move(out));
            }
            case 0xD: {
                std::uint64_t pos, n;
                std::vector<std::uint64_t> items;
                // n is limited before it is doubled, so that 2 * n cannot overflow.
                if (!length(at, pos, n) || n > objectsEnd_ || !refs(pos, 2 * n, items)) return std::nullopt;
                // A key object named twice in one dictionary is refused: a
                // writer never does it, and each use would hash it again.
                std::vector<std::uint64_t> keys(items.begin(), items.begin() + std::ptrdiff_t(n));
                // Sorts a copy, because the order in items is what pairs a key with its value. The
                // test compares object indexes, not the text of the keys.
                std::sort(keys.begin(), keys.end());
                if (std::adjacent_find(keys.begin(), keys.end()) != keys.end()) return std::nullopt;
                Dictionary out;
                for (std::uint64_t i = 0; i < n; ++i) {
                    auto key = object(items[i], depth + 1);
                    if (!key || !key->isString()) return std::nullopt;
                    // The value for key i lies n references further on.
                    auto item = object(items[n + i], depth + 1);
                    if (!item) return std::nullopt;
                    out.set(key->asString(), std::move(*item));
                }
                return Value(std::move(out));
            }
            default:
                return std::nullopt;  // sets and reserved markers
        }
    }

    const Data& d_;
    int offsetSize_ = 1;
    int refSize_ = 1;
    std::uint64_t objectsEnd_ = 0;
    std::uint64_t table_ = 0;
    std::uint64_t count_ = 0;
    std::vector<State> state_;
    std::vector<Value> values_;
};

// ---- XML ----

class XmlWriter {
public:
    // False (why set) for what XML cannot hold: control characters other
    // than tab and line ends, dates outside years 0000-9999.
    bool write(const Value& v, int depth, std::string& why) {
        // Expects a value that passed check. On a refusal out_ keeps the part written so far, so
        // the caller must not use it.
        indent(depth);
        switch (v.type()) {
            case Value::Type::Bool:
                out_ += v.boolValue() ? "<true/>\n" : "<false/>\n";
                return true;
            case Value::Type::Integer:
                out_ += "<integer>" + std::to_string(v.longLongValue()) + "</integer>\n";
                return true;
            case Value::Type::Real:
                out_ += "<real>" + realText(v.doubleValue()) + "</real>\n";
                return true;
            case Value::Type::Date: {
                auto text = formatXmlDate(v.asDate().timeIntervalSinceReferenceDate());
                if (!text) {
                    why = "a date outside years 0000-9999";
                    return false;
                }
                out_ += "<date>" + *text + "</date>\n";
                return true;
            }
            case Value::Type::Data:
                out_ += "<data>" + base64Encode(v.asData()) + "</data>\n";
                return true;
            case Value::Type::String:
                return element("string", v.asString(), why);
            case Value::Type::Array:
                if (v.asArray().empty()) {
                    out_ += "<array/>\n";
                    return true;
                }
                out_ += "<array>\n";
                for (const Value& item : v.asArray())
                    if (!write(item, depth + 1, why)) return false;
                indent(depth);
                out_ += "</array>\n";
                return true;
            default:  // Dictionary; check() let nothing else through
                if (v.asDictionary().empty()) {
                    out_ += "<dict/>\n";
                    return true;
                }
                out_ += "<dict>\n";
                for (const auto& [key, item] : v.asDictionary()) {
                    // These are the tabs of the key; the value gets its own from the write call.
                    indent(depth + 1);
                    if (!element("key", key, why) || !write(item, depth + 1, why)) return false;
                }
                indent(depth);
                out_ += "</dict>\n";
                return true;
        }
    }

    std::string take() { return std::move(out_); }

    // to_chars gives the shortest digits that read back as the same double, so 0.1 is written as
    // 0.1. The words for NaN and infinity are ones that XmlReader::real accepts.
    static std::string realText(double d) {
        if (std::isnan(d)) return "nan";
        if (std::isinf(d)) return d > 0 ? "+infinity" : "-infinity";
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, d);
        return std::string(buf, r.ptr);
    }

private:
    void indent(int depth) { out_.append(std::size_t(depth), '\t'); }

    bool element(const char* tag, std::string_view s, std::string& why) {
        out_ += '<';
        out_ += tag;
        out_ += '>';
        for (char c : s) {
            switch (c) {
                case '&':
                    out_ += "&amp;";
                    break;
                case '<':
                    out_ += "&lt;";
                    break;
                case '>':
                    out_ += "&gt;";
                    break;
                case '\r':
                    out_ += "&#13;";  // a reader would turn a bare one into \n
                    break;
                default:
                    // The cast matters where char is signed: the bytes of a multi-byte UTF-8
                    // character would be negative there and be refused as control characters.
                    if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') {
                        why = "a control character that XML cannot hold";
                        return false;
                    }
                    out_ += c;
            }
        }
        out_ += "</";
        out_ += tag;
        out_ += ">\n";
        return true;
    }

    std::string out_;
};

// Builds the value from expat's events. A document that declares entities,
// refers to one it does not declare, or holds anything but plist elements
// is damaged.
class XmlReader {
public:
    std::optional<Value> read(const Data& data) {
        // Frees the parser on every way out of read. parser_ is a borrowed copy that stop needs,
        // and it is valid only while read runs.
        std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(XML_ParserCreate(nullptr), XML_ParserFree);
        if (!parser) return std::nullopt;
        parser_ = parser.get();
        XML_SetUserData(parser_, this);
        XML_SetElementHandler(parser_, &XmlReader::onStart, &XmlReader::onEnd);
        XML_SetCharacterDataHandler(parser_, &XmlReader::onText);
        // Stops the parse at a declaration, so a declared entity is not expanded. The built-in
        // ones that XmlWriter uses for &, < and > need no declaration and still arrive as text.
        XML_SetEntityDeclHandler(parser_, &XmlReader::onEntityDecl);
        XML_SetSkippedEntityHandler(parser_, &XmlReader::onSkippedEntity);
        const char* bytes = reinterpret_cast<const char*>(data.data());
        std::size_t left = data.size();
        // expat takes int lengths.
        while (left > 0 && !failed_) {
            // Chunks of at most 1 GiB fit in an int. left is lowered before the call, so that only
            // the last chunk is passed as final: 1.5 GiB goes as 1 GiB and then 0.5 GiB.
            const int n = static_cast<int>(std::min<std::size_t>(left, 1 << 30));
            left -= std::size_t(n);
            if (XML_Parse(parser_, bytes, n, left == 0) != XML_STATUS_OK) failed_ = true;
            bytes += n;
        }
        // done_ is still false after a well-formed document that holds no value, such as an empty
        // plist element.
        if (failed_ || !done_ || !result_) return std::nullopt;
        return std::move(result_);
    }

private:
    // One open array or dict. In a dict, key is set from the end of a key element until its value
    // is placed, and this decides which of the two may come next.
    struct Frame {
        std::string tag;
        Value value;  // array or dictionary
        std::optional<std::string> key;
    };

    static XmlReader& self(void* p) { return *static_cast<XmlReader*>(p); }

    // expat may still deliver a few events after XML_StopParser, which is why start, text and end
    // test failed_ first.
    void stop() {
        if (failed_) return;
        failed_ = true;
        XML_StopParser(parser_, XML_FALSE);
    }

    static void onEntityDecl(void* p, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*,
                             const XML_Char*, const XML_Char*) {
        self(p).stop();
    }
    static void onSkippedEntity(void* p, const XML_Char*, int) { self(p).stop(); }

    static bool isLeaf(std::string_view t) {
        return t == "key" || t == "string" || t == "integer" || t == "real" || t == "date" || t == "data" ||
               t == "true" || t == "false";
    }

    static void onStart(void* p, const XML_Char* name, const XML_Char**) { self(p).start(name); }
    void start(std::string_view tag) {
        if (failed_) return;
        if (leaf_ || done_) return stop();  // nothing nests in a leaf, nothing follows the value
        // The plist element may come once, and only outside the containers. It gets no frame, and
        // a document without it is accepted too.
        if (tag == "plist") {
            if (sawPlist_ || !frames_.empty()) return stop();
            sawPlist_ = true;
            return;
        }
        if (!frames_.empty() && frames_.back().tag == "dict" && !frames_.back().key && tag != "key") return stop();
        if (frames_.size() >= std::size_t(kPropertyListMaxDepth)) return stop();
        if (tag == "dict" || tag == "array") {
            frames_.push_back({std::string(tag), tag == "dict" ? Value::emptyDictionary() : Value::emptyArray(), {}});
            return;
        }
        if (!isLeaf(tag)) return stop();
        // A key belongs directly in a dict that has none pending, so two keys in a row are
        // refused. end relies on this when it stores the key in frames_.back().
        if (tag == "key" && (frames_.empty() || frames_.back().tag != "dict" || frames_.back().key)) return stop();
        leaf_ = std::string(tag);
        text_.clear();
    }

    static void onText(void* p, const XML_Char* s, int len) { self(p).text(std::string_view(s, std::size_t(len))); }
    void text(std::string_view s) {
        if (failed_) return;
        // expat may split one text over several calls, so the pieces are collected and judged when
        // the element ends.
        if (leaf_) {
            text_.append(s);
            return;
        }
        // Between elements only blanks.
        if (s.find_first_not_of(" \t\r\n") != std::string_view::npos) stop();
    }

    static void onEnd(void* p, const XML_Char* name) { self(p).end(name); }
    void end(std::string_view tag) {
        if (failed_) return;
        if (tag == "plist") {
            if (!frames_.empty() || leaf_) stop();
            return;
        }
        if (leaf_) {
            leaf_.reset();
            if (tag == "key") {
                if (!isPropertyListText(text_)) return stop();
                frames_.back().key = std::move(text_);
                return;
            }
            auto v = leafValue(tag, text_);
            if (!v) return stop();
            return place(std::move(*v));
        }
        if (frames_.empty()) return stop();
        // Takes the frame off first, so that place puts the finished container into its parent, or
        // makes it the result when no frame is left.
        Frame f = std::move(frames_.back());
        frames_.pop_back();
        if (f.key) return stop();  // a key without its value
        place(std::move(f.value));
    }

    // Stores a finished value. For a dict with key a and value true, the end of the key has set
    // f.key, the end of true stores the pair here and clears the key, and the end of the dict
    // finds no frame left and becomes the result.
    void place(Value v) {
        if (frames_.empty()) {
            result_ = std::move(v);
            done_ = true;
            return;
        }
        Frame& f = frames_.back();
        if (f.tag == "array") {
            f.value.append(std::move(v));
        } else {
            // start lets a value into a dict only after a key, so f.key is set here.
            f.value.set(*f.key, std::move(v));
            f.key.reset();
        }
    }

    // A string keeps its text as it is, blanks included. true and false may hold only blanks, and
    // the other kinds are trimmed before they are parsed.
    static std::optional<Value> leafValue(std::string_view tag, std::string_view s) {
        if (tag == "string") {
            if (!isPropertyListText(s)) return std::nullopt;
            return Value(std::string(s));
        }
        if (tag == "true" || tag == "false") {
            if (s.find_first_not_of(" \t\r\n") != std::string_view::npos) return std::nullopt;
            return Value(tag == "true");
        }
        s = trim(s);
        if (tag == "integer") return integer(s);
        if (tag == "real") return real(s);
        if (tag == "date") {
            auto t = parseXmlDate(s);
            if (!t) return std::nullopt;
            return Value(Date(*t));
        }
        auto bytes = base64Decode(s);  // data
        if (!bytes) return std::nullopt;
        return Value(std::move(*bytes));
    }

    static std::string_view trim(std::string_view s) {
        const auto b = s.find_first_not_of(" \t\r\n");
        // Text of blanks only becomes empty, which integer and real refuse. Past this line a last
        // non-blank character is sure to exist.
        if (b == std::string_view::npos) return {};
        return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
    }

    // Decimal or 0x hexadecimal, with a sign; an unsigned 64-bit value past
    // INT64_MAX keeps its bits.
    static std::optional<Value> integer(std::string_view s) {
        bool negative = false;
        if (!s.empty() && (s[0] == '-' || s[0] == '+')) negative = s[0] == '-', s.remove_prefix(1);
        int base = 10;
        // Needs something after the prefix: a bare 0x is read as decimal and refused at the x. The
        // sign is already gone, so -0x10 is -16.
        if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) base = 16, s.remove_prefix(2);
        std::uint64_t u = 0;
        auto r = std::from_chars(s.data(), s.data() + s.size(), u, base);
        // The whole text has to be used up, so 12a is refused. A second sign fails as well, since
        // from_chars takes no minus for an unsigned type.
        if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
        if (negative) {
            // Allows one more than INT64_MAX, because -9223372036854775808 is the smallest value;
            // 0 - u then wraps to the right bits. Without a sign there is no such limit, and
            // 18446744073709551615 comes back as -1.
            if (u > std::uint64_t(INT64_MAX) + 1) return std::nullopt;
            return Value(static_cast<std::int64_t>(0 - u));
        }
        return Value(static_cast<std::int64_t>(u));
    }

    static std::optional<Value> real(std::string_view s) {
        // from_chars takes a minus but no plus, and realText writes +infinity.
        if (!s.empty() && s[0] == '+') s.remove_prefix(1);
        double d = 0;
        auto r = std::from_chars(s.data(), s.data() + s.size(), d);
        if (s.empty() || r.ptr != s.data() + s.size()) return std::nullopt;
        // A number too large for a double, such as 1e999, is refused and not turned into infinity.
        if (r.ec == std::errc::result_out_of_range) return std::nullopt;
        if (r.ec != std::errc()) return std::nullopt;
        return Value(d);
    }

    XML_Parser parser_ = nullptr;
    std::vector<Frame> frames_;
    // Set while a leaf element is open; its text is gathered in text_.
    std::optional<std::string> leaf_;
    std::string text_;
    std::optional<Value> result_;
    bool sawPlist_ = false;
    bool done_ = false;
    bool failed_ = false;
};

}  // namespace plist_detail

// The one rule for text in both directions.
bool isPropertyListText(std::string_view s) { return s.find('\0') == std::string_view::npos && isValidUTF8(s); }

bool isPropertyList(const Value& value) {
    std::string why;
    std::uint64_t count = 0;
    return plist_detail::check(value, 0, why, count);
}

std::optional<Value> readPropertyList(const Data& data, Error* error, PropertyListFormat* format) {
    // Data without this header is tried as XML, so a binary file with a damaged header is reported
    // as not being a property list.
    const bool binary = data.size() >= 8 && std::memcmp(data.data(), "bplist00", 8) == 0;
    std::optional<Value> value;
    if (binary)
        value = plist_detail::BinaryReader(data).read();
    else if (!data.empty())
        value = plist_detail::XmlReader().read(data);
    if (!value) {
        plist_detail::fail(error, kPropertyListReadCorruptError,
                           binary ? "The binary property list is damaged." : "The data is not a property list.");
        return std::nullopt;
    }
    // format is set only on success; after a failure the caller's variable is unchanged.
    if (format) *format = binary ? PropertyListFormat::Binary : PropertyListFormat::XML;
    return value;
}

std::optional<Value> readPropertyListFromFile(std::string_view path, Error* error) {
    auto data = FileManager::defaultManager()->readData(path, error);
    if (!data) return std::nullopt;
    return readPropertyList(*data, error);
}

std::optional<Data> writePropertyList(const Value& value, PropertyListFormat format, Error* error) {
    std::string why;
    // Captures why by reference, so the message holds the reason set by whichever step failed,
    // check or the XML writer.
    auto refuse = [&] {
        plist_detail::fail(error, kPropertyListWriteInvalidError,
                           "The value cannot be written as a property list: it holds " + why + ".");
        return std::nullopt;
    };
    std::uint64_t count = 0;
    if (!plist_detail::check(value, 0, why, count)) return refuse();
    // count has to come from this same value, or the reference width may not fit the indexes.
    if (format == PropertyListFormat::Binary) return plist_detail::BinaryWriter(count).write(value);
    plist_detail::XmlWriter writer;
    // XML has further limits, on control characters and years, so this can fail after check has
    // passed. A string with U+0001 can be written as binary but not as XML.
    if (!writer.write(value, 0, why)) return refuse();
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n" +
        writer.take() + "</plist>\n";
    return dataFromString(text);
}

bool writePropertyListToFile(const Value& value, std::string_view path, PropertyListFormat format, Error* error) {
    // Converts in full before the file manager is called, so a refused value leaves an existing
    // file as it was.
    auto data = writePropertyList(value, format, error);
    if (!data) return false;
    return FileManager::defaultManager()->writeData(*data, path, true, error);
}

}  // namespace ns
