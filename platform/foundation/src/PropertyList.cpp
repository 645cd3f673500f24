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
#include <unordered_map>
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
        case Value::Type::Absent: return "an absent value";
        case Value::Type::Null: return "null";
        case Value::Type::Object: return "an object";
        default: return "a value";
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
        case Value::Type::Bool: return plist_new_bool(v.boolValue() ? 1 : 0);
        case Value::Type::Integer: return plist_new_uint(static_cast<std::uint64_t>(v.longLongValue()));
        case Value::Type::Real: return plist_new_real(v.doubleValue());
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
        default: why = kindName(v.type()); return nullptr;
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
class BinaryWriter {
public:
    // The index of the object written for v, or false with why set.
    bool add(const Value& v, int depth, std::string& why, std::uint64_t& index) {
        if (depth > kPropertyListMaxDepth) {
            why = "nesting too deep";
            return false;
        }
        switch (v.type()) {
            case Value::Type::Bool: index = scalar({static_cast<std::uint8_t>(v.boolValue() ? 0x09 : 0x08)}); return true;
            case Value::Type::Integer: {
                Bytes b;
                putInt(b, v.longLongValue());
                index = scalar(std::move(b));
                return true;
            }
            case Value::Type::Real: index = scalar(real(0x23, v.doubleValue())); return true;
            case Value::Type::Date: {
                std::int32_t sec = 0, usec = 0;
                if (!splitDate(v.asDate().timeIntervalSinceReferenceDate(), sec, usec, why)) return false;
                index = scalar(real(0x33, sec + usec / 1e6));
                return true;
            }
            case Value::Type::Data: {
                const Data& d = v.asData();
                Bytes b;
                putLength(b, 0x40, d.size());
                b.insert(b.end(), d.begin(), d.end());
                index = scalar(std::move(b));
                return true;
            }
            case Value::Type::String: return addString(v.asString(), why, index);
            case Value::Type::Array: {
                index = objects_.size();
                objects_.push_back({0xA0, {}, {}});
                std::vector<std::uint64_t> refs;
                refs.reserve(v.asArray().size());
                for (const Value& item : v.asArray()) {
                    std::uint64_t child = 0;
                    if (!add(item, depth + 1, why, child)) return false;
                    refs.push_back(child);
                }
                objects_[index].refs = std::move(refs);
                return true;
            }
            case Value::Type::Dictionary: {
                index = objects_.size();
                objects_.push_back({0xD0, {}, {}});
                const Dictionary& d = v.asDictionary();
                std::vector<std::uint64_t> refs(2 * d.size());
                std::size_t i = 0;
                for (const auto& [key, item] : d) {
                    if (!addString(key, why, refs[i])) return false;
                    if (!add(item, depth + 1, why, refs[d.size() + i])) return false;
                    ++i;
                }
                objects_[index].refs = std::move(refs);
                return true;
            }
            default: why = kindName(v.type()); return false;
        }
    }

    Data finish(std::uint64_t top) {
        const std::uint64_t count = objects_.size();
        const int refSize = bytesFor(count ? count - 1 : 0);
        Data out = {'b', 'p', 'l', 'i', 's', 't', '0', '0'};
        std::vector<std::uint64_t> offsets;
        offsets.reserve(count);
        for (const Item& o : objects_) {
            offsets.push_back(out.size());
            if (!o.marker) {
                out.insert(out.end(), o.bytes.begin(), o.bytes.end());
                continue;
            }
            std::size_t n = o.marker == 0xD0 ? o.refs.size() / 2 : o.refs.size();
            putLength(out, o.marker, n);
            for (std::uint64_t r : o.refs) putBigEndian(out, r, refSize);
        }
        const std::uint64_t tableOffset = out.size();
        const int offsetSize = bytesFor(tableOffset);
        for (std::uint64_t off : offsets) putBigEndian(out, off, offsetSize);
        out.insert(out.end(), 6, 0);
        out.push_back(static_cast<std::uint8_t>(offsetSize));
        out.push_back(static_cast<std::uint8_t>(refSize));
        putBigEndian(out, count, 8);
        putBigEndian(out, top, 8);
        putBigEndian(out, tableOffset, 8);
        return out;
    }

private:
    using Bytes = std::vector<std::uint8_t>;
    struct Item {
        std::uint8_t marker;  // 0 for a scalar held in bytes, else 0xA0 or 0xD0
        Bytes bytes;
        std::vector<std::uint64_t> refs;
    };

    static int bytesFor(std::uint64_t v) { return v <= 0xff ? 1 : v <= 0xffff ? 2 : v <= 0xffffffffu ? 4 : 8; }

    static void putBigEndian(Bytes& b, std::uint64_t v, int size) {
        for (int i = size - 1; i >= 0; --i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }

    // Non-negative values in 1, 2 or 4 bytes; the rest (and every negative
    // value) in 8, two's complement.
    static void putInt(Bytes& b, long long v) {
        auto u = static_cast<std::uint64_t>(v);
        int size = v < 0 ? 8 : bytesFor(u);
        b.push_back(static_cast<std::uint8_t>(0x10 | (size == 1 ? 0 : size == 2 ? 1 : size == 4 ? 2 : 3)));
        putBigEndian(b, u, size);
    }

    static void putLength(Bytes& b, std::uint8_t marker, std::uint64_t n) {
        if (n < 15) {
            b.push_back(static_cast<std::uint8_t>(marker | n));
            return;
        }
        b.push_back(static_cast<std::uint8_t>(marker | 0x0f));
        putInt(b, static_cast<long long>(n));
    }

    static Bytes real(std::uint8_t marker, double d) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &d, sizeof bits);
        Bytes b{marker};
        putBigEndian(b, bits, 8);
        return b;
    }

    std::uint64_t scalar(Bytes b) {
        objects_.push_back({0, std::move(b), {}});
        return objects_.size() - 1;
    }

    // Strings are written once however often they occur (keys of a list of
    // records). ASCII as bytes, anything else as UTF-16 big-endian.
    bool addString(const std::string& s, std::string& why, std::uint64_t& index) {
        if (s.find('\0') != std::string::npos) {
            why = "a string with a NUL character";
            return false;
        }
        if (auto it = strings_.find(s); it != strings_.end()) {
            index = it->second;
            return true;
        }
        Bytes b;
        bool ascii = std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        if (ascii) {
            putLength(b, 0x50, s.size());
            b.insert(b.end(), s.begin(), s.end());
        } else {
            std::vector<std::uint16_t> units = utf16(s);
            putLength(b, 0x60, units.size());
            for (std::uint16_t u : units) putBigEndian(b, u, 2);
        }
        index = scalar(std::move(b));
        strings_.emplace(s, index);
        return true;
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

    std::vector<Item> objects_;
    std::unordered_map<std::string, std::uint64_t> strings_;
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
        default: return std::nullopt;
    }
}

}  // namespace plist_detail

bool isPropertyList(const Value& value) {
    std::string why;
    std::uint64_t top = 0;
    return plist_detail::BinaryWriter().add(value, 0, why, top);
}

std::optional<Value> readPropertyList(const Data& data, Error* error, PropertyListFormat* format) {
    if (data.empty() || data.size() > std::numeric_limits<std::uint32_t>::max()) {
        plist_detail::fail(error, kPropertyListReadCorruptError, "The data is empty or too large to be a property list.");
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
        std::uint64_t top = 0;
        if (!writer.add(value, 0, why, top)) return refuse();
        return writer.finish(top);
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
