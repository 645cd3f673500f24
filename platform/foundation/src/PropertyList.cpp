#include "ns/PropertyList.h"

#include <plist/plist.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ns/FileManager.h"

namespace ns {
namespace plist_detail {

struct NodeFree {
    void operator()(void* node) const {
        if (node) plist_free(static_cast<plist_t>(node));
    }
};
using Node = std::unique_ptr<void, NodeFree>;

struct MallocFree {
    void operator()(void* p) const { std::free(p); }
};

void fail(Error* error, long code, std::string text) {
    if (error) *error = Error(kCocoaErrorDomain, code, std::move(text));
}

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

bool splitDate(double t, std::int32_t& sec, std::int32_t& usec, std::string& why);

// nullptr with why set when the value is not a property list (XML only).
plist_t toNode(const Value& v, int depth, std::string& why) {
    if (depth > kPropertyListMaxDepth) {
        why = "nesting too deep";
        return nullptr;
    }
    switch (v.type()) {
        case Value::Type::Bool:
            return plist_new_bool(v.boolValue() ? 1 : 0);
        case Value::Type::Integer:
            return plist_new_uint(static_cast<std::uint64_t>(v.longLongValue()));
        case Value::Type::Real:
            return plist_new_real(v.doubleValue());
        case Value::Type::String: {
            const std::string& s = v.asString();
            // libplist takes C strings; a NUL would cut the text silently.
            if (s.find('\0') != std::string::npos) {
                why = "a string with a NUL character";
                return nullptr;
            }
            return plist_new_string(s.c_str());
        }
        case Value::Type::Data: {
            const Data& d = v.asData();
            static const char empty = 0;
            return plist_new_data(d.empty() ? &empty : reinterpret_cast<const char*>(d.data()), d.size());
        }
        case Value::Type::Date: {
            std::int32_t sec = 0, usec = 0;
            if (!splitDate(v.asDate().timeIntervalSinceReferenceDate(), sec, usec, why)) return nullptr;
            return plist_new_date(sec, usec);
        }
        case Value::Type::Array: {
            Node array(plist_new_array());
            for (const Value& item : v.asArray()) {
                plist_t child = toNode(item, depth + 1, why);
                if (!child) return nullptr;
                plist_array_append_item(array.get(), child);
            }
            return array.release();
        }
        case Value::Type::Dictionary: {
            Node dict(plist_new_dict());
            for (const auto& [key, item] : v.asDictionary()) {
                if (key.find('\0') != std::string::npos) {
                    why = "a key with a NUL character";
                    return nullptr;
                }
                plist_t child = toNode(item, depth + 1, why);
                if (!child) return nullptr;
                plist_dict_set_item(dict.get(), key.c_str(), child);
            }
            return dict.release();
        }
        default:
            why = kindName(v.type());
            return nullptr;
    }
}

// Whole-second part and microseconds of a date, as libplist keeps it; false
// outside the range its reader returns.
bool splitDate(double t, std::int32_t& sec, std::int32_t& usec, std::string& why) {
    if (!std::isfinite(t)) {
        why = "a date that is not finite";
        return false;
    }
    double whole = std::trunc(t);
    long long micro = std::llround((t - whole) * 1e6);
    if (micro >= 1000000) whole += 1, micro -= 1000000;
    if (micro <= -1000000) whole -= 1, micro += 1000000;
    if (whole < std::numeric_limits<std::int32_t>::min() || whole > std::numeric_limits<std::int32_t>::max()) {
        why = "a date outside 1933-2069";
        return false;
    }
    sec = static_cast<std::int32_t>(whole);
    usec = static_cast<std::int32_t>(micro);
    return true;
}

// The binary writer. libplist 2.2 builds dictionaries and binary output in
// quadratic time (each insert scans the keys), which makes a user-defaults
// file of a few thousand keys cost milliseconds per write; this one is
// linear. Reading stays with libplist.
//
// Objects are written children first, straight into the output; a first
// pass counts them so that references get their final width. Equal strings
// are not shared: readers do not need it, and a look-up per key would cost
// more than the bytes it saves.
class BinaryWriter {
public:
    // Whether value is a property list; why tells what is not.
    bool check(const Value& v, int depth, std::string& why) {
        if (depth > kPropertyListMaxDepth) {
            why = "nesting too deep";
            return false;
        }
        ++count_;
        switch (v.type()) {
            case Value::Type::Bool:
            case Value::Type::Integer:
            case Value::Type::Real:
            case Value::Type::Data:
                return true;
            case Value::Type::Date: {
                std::int32_t sec = 0, usec = 0;
                return splitDate(v.asDate().timeIntervalSinceReferenceDate(), sec, usec, why);
            }
            case Value::Type::String:
                return checkString(v.asString(), why);
            case Value::Type::Array:
                for (const Value& item : v.asArray())
                    if (!check(item, depth + 1, why)) return false;
                return true;
            case Value::Type::Dictionary:
                for (const auto& [key, item] : v.asDictionary()) {
                    if (!checkString(key, why)) return false;
                    ++count_;
                    if (!check(item, depth + 1, why)) return false;
                }
                return true;
            default:
                why = kindName(v.type());
                return false;
        }
    }

    // After a successful check of the same value.
    Data write(const Value& v) {
        refSize_ = bytesFor(count_ ? count_ - 1 : 0);
        offsets_.reserve(count_);
        out_.resize(64 + count_ * (12 + 2 * refSize_));
        putBytes("bplist00", 8);
        std::uint64_t top = emit(v);
        const std::uint64_t tableOffset = used_;
        const int offsetSize = bytesFor(tableOffset);
        for (std::uint64_t off : offsets_) putBigEndian(off, offsetSize);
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
    static bool checkString(const std::string& s, std::string& why) {
        if (s.find('\0') == std::string::npos) return true;
        why = "a string with a NUL character";
        return false;
    }

    static int bytesFor(std::uint64_t v) { return v <= 0xff ? 1 : v <= 0xffff ? 2 : v <= 0xffffffffu ? 4 : 8; }

    // Room for n more bytes (written through the pointer: byte-wise
    // push_back is slow in unoptimised test builds).
    std::uint8_t* grow(std::size_t n) {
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
        auto u = static_cast<std::uint64_t>(v);
        int size = v < 0 ? 8 : bytesFor(u);
        *grow(1) = static_cast<std::uint8_t>(0x10 | (size == 1 ? 0 : size == 2 ? 1 : size == 4 ? 2 : 3));
        putBigEndian(u, size);
    }

    void putMarker(std::uint8_t marker, std::uint64_t n) {
        if (n < 15) {
            *grow(1) = static_cast<std::uint8_t>(marker | n);
            return;
        }
        *grow(1) = static_cast<std::uint8_t>(marker | 0x0f);
        putInt(static_cast<long long>(n));
    }

    void putReal(std::uint8_t marker, double d) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &d, sizeof bits);
        *grow(1) = marker;
        putBigEndian(bits, 8);
    }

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
        std::vector<std::uint16_t> units = utf16(s);
        putMarker(0x60, units.size());
        std::uint8_t* p = grow(2 * units.size());
        for (std::uint16_t u : units) *p++ = static_cast<std::uint8_t>(u >> 8), *p++ = static_cast<std::uint8_t>(u);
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
                for (const Value& item : v.asArray()) refs.push_back(emit(item));
                std::uint64_t index = begin();
                putMarker(0xA0, refs.size());
                putRefs(refs);
                return index;
            }
            case Value::Type::Dictionary: {
                const Dictionary& d = v.asDictionary();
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
                std::int32_t sec = 0, usec = 0;
                std::string why;
                splitDate(v.asDate().timeIntervalSinceReferenceDate(), sec, usec, why);
                putReal(0x33, sec + usec / 1e6);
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

    // UTF-8 to UTF-16; a malformed sequence becomes U+FFFD.
    static std::vector<std::uint16_t> utf16(std::string_view s) {
        std::vector<std::uint16_t> out;
        out.reserve(s.size());
        std::size_t i = 0;
        while (i < s.size()) {
            auto c = static_cast<unsigned char>(s[i]);
            std::uint32_t cp = 0xFFFD;
            int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
            bool ok = len > 0 && i + len <= s.size();
            if (ok) {
                cp = len == 1 ? c : c & (0xFF >> (len + 1));
                for (int k = 1; k < len && ok; ++k) {
                    auto cc = static_cast<unsigned char>(s[i + k]);
                    ok = (cc >> 6) == 0x2;
                    cp = (cp << 6) | (cc & 0x3F);
                }
                static const std::uint32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
                ok = ok && cp >= minimum[len] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
            }
            if (!ok) {
                out.push_back(0xFFFD);
                ++i;
                continue;
            }
            if (cp >= 0x10000) {
                cp -= 0x10000;
                out.push_back(static_cast<std::uint16_t>(0xD800 | (cp >> 10)));
                out.push_back(static_cast<std::uint16_t>(0xDC00 | (cp & 0x3FF)));
            } else {
                out.push_back(static_cast<std::uint16_t>(cp));
            }
            i += static_cast<std::size_t>(len);
        }
        return out;
    }

    std::uint64_t count_ = 0;
    int refSize_ = 1;
    Data out_;  // its first used_ bytes are written
    std::size_t used_ = 0;
    std::vector<std::uint64_t> offsets_;
};

std::string takeString(char* s) {
    std::unique_ptr<char, MallocFree> owned(s);
    return s ? std::string(s) : std::string();
}

std::optional<Value> fromNode(plist_t n, int depth) {
    if (!n || depth > kPropertyListMaxDepth) return std::nullopt;
    switch (plist_get_node_type(n)) {
        case PLIST_BOOLEAN: {
            std::uint8_t b = 0;
            plist_get_bool_val(n, &b);
            return Value(b != 0);
        }
        case PLIST_UINT: {
            std::uint64_t u = 0;
            plist_get_uint_val(n, &u);
            return Value(static_cast<std::int64_t>(u));
        }
        case PLIST_UID: {
            std::uint64_t u = 0;
            plist_get_uid_val(n, &u);
            return Value(static_cast<std::int64_t>(u));
        }
        case PLIST_REAL: {
            double d = 0;
            plist_get_real_val(n, &d);
            return Value(d);
        }
        case PLIST_STRING: {
            char* s = nullptr;
            plist_get_string_val(n, &s);
            return Value(takeString(s));
        }
        case PLIST_KEY: {
            char* s = nullptr;
            plist_get_key_val(n, &s);
            return Value(takeString(s));
        }
        case PLIST_DATA: {
            char* p = nullptr;
            std::uint64_t len = 0;
            plist_get_data_val(n, &p, &len);
            std::unique_ptr<char, MallocFree> owned(p);
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(p);
            return Value(p ? Data(bytes, bytes + len) : Data());
        }
        case PLIST_DATE: {
            std::int32_t sec = 0, usec = 0;
            plist_get_date_val(n, &sec, &usec);
            // libplist splits a negative time into a truncated second and a
            // positive fraction.
            double frac = std::abs(usec) / 1e6;
            double t = sec < 0 ? sec - frac : sec + frac;
            return Value(Date(t));
        }
        case PLIST_ARRAY: {
            Array out;
            out.reserve(plist_array_get_size(n));
            // The iterator walks the list once; get_item(i) would walk it from the start.
            plist_array_iter it = nullptr;
            plist_array_new_iter(n, &it);
            std::unique_ptr<void, MallocFree> ownedIter(it);
            for (;;) {
                plist_t child = nullptr;
                plist_array_next_item(n, it, &child);
                if (!child) break;
                auto item = fromNode(child, depth + 1);
                if (!item) return std::nullopt;
                out.push_back(std::move(*item));
            }
            return Value(std::move(out));
        }
        case PLIST_DICT: {
            Dictionary out;
            plist_dict_iter it = nullptr;
            plist_dict_new_iter(n, &it);
            std::unique_ptr<void, MallocFree> ownedIter(it);
            for (;;) {
                char* key = nullptr;
                plist_t item = nullptr;
                plist_dict_next_item(n, it, &key, &item);
                if (!key) break;
                std::string k = takeString(key);
                auto value = fromNode(item, depth + 1);
                if (!value) return std::nullopt;
                out.set(k, std::move(*value));
            }
            return Value(std::move(out));
        }
        default:
            return std::nullopt;
    }
}

}  // namespace plist_detail

bool isPropertyList(const Value& value) {
    std::string why;
    return plist_detail::BinaryWriter().check(value, 0, why);
}

std::optional<Value> readPropertyList(const Data& data, Error* error, PropertyListFormat* format) {
    if (data.empty() || data.size() > std::numeric_limits<std::uint32_t>::max()) {
        plist_detail::fail(error, kPropertyListReadCorruptError,
                           "The data is empty or too large to be a property list.");
        return std::nullopt;
    }
    const char* bytes = reinterpret_cast<const char*>(data.data());
    auto length = static_cast<std::uint32_t>(data.size());
    bool binary = data.size() >= 8 && std::memcmp(bytes, "bplist00", 8) == 0;
    plist_t root = nullptr;
    if (binary)
        plist_from_bin(bytes, length, &root);
    else
        plist_from_xml(bytes, length, &root);
    plist_detail::Node owned(root);
    auto value = plist_detail::fromNode(root, 0);
    if (!value) {
        plist_detail::fail(error, kPropertyListReadCorruptError,
                           binary ? "The binary property list is damaged." : "The data is not a property list.");
        return std::nullopt;
    }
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
    auto refuse = [&] {
        plist_detail::fail(error, kPropertyListWriteInvalidError,
                           "The value cannot be written as a property list: it holds " + why + ".");
        return std::nullopt;
    };
    if (format == PropertyListFormat::Binary) {
        plist_detail::BinaryWriter writer;
        if (!writer.check(value, 0, why)) return refuse();
        return writer.write(value);
    }
    plist_detail::Node node(plist_detail::toNode(value, 0, why));
    if (!node) return refuse();
    char* out = nullptr;
    std::uint32_t length = 0;
    plist_to_xml(node.get(), &out, &length);
    std::unique_ptr<char, plist_detail::MallocFree> owned(out);
    if (!out) {
        plist_detail::fail(error, kPropertyListWriteInvalidError, "The property list could not be encoded.");
        return std::nullopt;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(out);
    return Data(bytes, bytes + length);
}

bool writePropertyListToFile(const Value& value, std::string_view path, PropertyListFormat format, Error* error) {
    auto data = writePropertyList(value, format, error);
    if (!data) return false;
    return FileManager::defaultManager()->writeData(*data, path, true, error);
}

}  // namespace ns
