/*
 * Turns JSON text into Value trees and Value trees back into JSON text. Reading scans for a NUL
 * byte, then lets nlohmann's SAX parser drive a Builder, which keeps finished values, pending keys
 * and open containers on three stacks and stops the parse by returning false from an event.
 * Writing first estimates the length, then a Writer walks the tree recursively and appends to one
 * string. Both directions refuse nesting deeper than json::kMaxDepth, and both turn exceptions
 * into an Error that is stored only when the caller passed a pointer for it.
 */
#include "ns/Json.h"

#include "ns/Object.h"

#include <array>
#include <cmath>
#include <cstring>
#include <exception>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "NumberText.h"

namespace ns::json_detail {

constexpr const char* kDebugDescriptionKey = "NSDebugDescription";

// The fixed sentence goes under the localized key for display, and the specific cause goes under
// the debug key, so callers can show one and log the other.
Error makeError(long code, const char* description, std::string detail) {
    Value info =
        Value::dictionary({{kLocalizedDescriptionKey, description}, {kDebugDescriptionKey, std::move(detail)}});
    return Error(kCocoaErrorDomain, code, std::move(info));
}

Error readError(std::string detail) {
    return makeError(json::kReadCorruptError,
                     "The data couldn\u2019t be read because it isn\u2019t in the correct format.", std::move(detail));
}

Error writeError(std::string detail) {
    return makeError(json::kWriteInvalidError,
                     "The data couldn\u2019t be written because it isn\u2019t in the correct format.",
                     std::move(detail));
}

// Builds Values straight from nlohmann's SAX events. Scalars and finished
// containers wait on one value stack; a closing bracket moves its members
// into a container reserved to the exact size, so nothing is grown twice.
//
// Memory is bounded: the bytes the values will take are estimated as they
// arrive, and a text whose values would take more than kMemoryPerByte times
// its own size (plus kMemoryFloor) is refused as not JSON. Empty strings and
// containers share one copy-on-write value each, so "[{},{},...]" costs a
// value per element, not an allocation.
constexpr std::size_t kMemoryPerByte = 32;
// The floor keeps tiny texts from being refused: 10 bytes of input may use 1048576 + 320 = 1048896
// bytes.
constexpr std::size_t kMemoryFloor = 1u << 20;

// Estimated heap bytes of the parts of a value.
constexpr std::size_t kValueBytes = sizeof(Value);
constexpr std::size_t kBoxBytes = 64;  // a box with its payload and malloc's overhead
// Up to 15 characters count as free because std::string usually holds them in place; 16 characters
// cost 16 + 17 = 33.
std::size_t textBytes(const std::string& s) { return s.size() < 16 ? 0 : s.size() + 17; }

// Any type other than String or Array yields the dictionary. The statics are built once, on first
// use, and callers copy from the reference.
const Value& sharedEmpty(Value::Type t) {
    static const Value string{std::string()}, array{Array()}, dictionary{Dictionary()};
    return t == Value::Type::String ? string : t == Value::Type::Array ? array : dictionary;
}

// Each event returns true to go on or false to stop the parser. While a container is open, its
// members lie on values_ above the height that its Frame recorded, and its keys on keys_ in the
// same way.
class Builder {
public:
    Builder(bool allowFragments, std::size_t inputBytes)
        : allowFragments_(allowFragments), budget_(kMemoryFloor + kMemoryPerByte * inputBytes) {
        values_.reserve(64);
        frames_.reserve(16);
    }

    bool null() { return scalar(Value::null()); }
    bool boolean(bool b) { return scalar(Value(b)); }
    bool number_integer(std::int64_t i) { return scalar(Value(i)); }
    // nlohmann sends every integer without a minus sign here, so 5 arrives as unsigned and -5
    // through number_integer.
    bool number_unsigned(std::uint64_t u) { return scalar(Value(u)); }  // past INT64_MAX: a real
    bool number_float(double d, const std::string&) { return scalar(Value(d)); }
    // The size must be charged before the move empties s. A 20-character string costs 64 + 37 =
    // 101 bytes here, and scalar adds the slot for the Value itself.
    bool string(std::string& s) {
        if (s.empty()) return scalar(Value(sharedEmpty(Value::Type::String)));
        if (!spend(kBoxBytes + textBytes(s))) return false;
        return scalar(Value(std::move(s)));
    }
    bool binary(nlohmann::json::binary_t&) { return fail("Unexpected binary value."); }

    bool start_object(std::size_t) { return open(); }
    // A key is always followed by exactly one value, so an object's keys and values stay equal in
    // number and pair up by position.
    bool key(std::string& k) {
        if (!spend(sizeof(Dictionary::Entry) + textBytes(k))) return false;
        keys_.push_back(std::move(k));
        return true;
    }
    // Pairs key i with value i above the frame's heights. For the object in [7,{"a":1,"b":2}] the
    // frame holds values 1 and keys 0; values_ has 3 entries at the closing brace, so n is 2.
    bool end_object() {
        const Frame f = frames_.back();
        frames_.pop_back();
        const std::size_t n = values_.size() - f.values;
        if (!spend(kValueBytes + (n ? kBoxBytes : 0))) return false;
        if (n == 0) {
            values_.push_back(sharedEmpty(Value::Type::Dictionary));
            return true;
        }
        std::vector<Dictionary::Entry> entries;
        entries.reserve(n);
        for (std::size_t i = 0; i < n; ++i)
            entries.emplace_back(std::move(keys_[f.keys + i]), std::move(values_[f.values + i]));
        // Both stacks are cut back before the result is pushed, so the finished object takes the
        // place of its first member, where the enclosing container expects a single value.
        keys_.resize(f.keys);
        values_.resize(f.values);
        values_.emplace_back(Dictionary(std::move(entries)));
        return true;
    }

    bool start_array(std::size_t) { return open(); }
    // Keys need no trimming here: every object inside the array has already cut keys_ back to the
    // height it started from.
    bool end_array() {
        const Frame f = frames_.back();
        frames_.pop_back();
        if (!spend(kValueBytes + (values_.size() > f.values ? kBoxBytes : 0))) return false;
        if (values_.size() == f.values) {
            values_.push_back(sharedEmpty(Value::Type::Array));
            return true;
        }
        Array items(std::make_move_iterator(values_.begin() + std::ptrdiff_t(f.values)),
                    std::make_move_iterator(values_.end()));
        values_.resize(f.values);
        values_.emplace_back(std::move(items));
        return true;
    }

    // Syntax errors arrive here, and so do numbers too large for a double, such as 1e999.
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) {
        // what() starts with "[json.exception.parse_error.101] "; the rest says where and why.
        std::string_view what = ex.what();
        if (const auto bracket = what.find("] "); bracket != std::string_view::npos) what.remove_prefix(bracket + 2);
        return fail(std::string(what) + " (byte " + std::to_string(position) + ")");
    }

    // A complete parse leaves exactly one value, the root. It is moved out, so this gives the tree
    // only once.
    std::optional<Value> result() {
        if (error_ || values_.size() != 1) return std::nullopt;
        return std::move(values_.front());
    }
    Error error() const { return error_ ? *error_ : readError("Unexpected end of input."); }

private:
    // Heights of values_ and keys_ at the opening bracket; everything above them belongs to this
    // container.
    struct Frame {
        std::size_t values;
        std::size_t keys;
    };

    // With no frame open the scalar is the root, so a text such as 42 fails here unless fragments
    // are allowed.
    bool scalar(Value&& v) {
        if (frames_.empty() && !allowFragments_)
            return fail("JSON text did not start with array or object and option to allow fragments not set.");
        if (!spend(kValueBytes)) return false;
        values_.push_back(std::move(v));
        return true;
    }
    // Comparing before subtracting keeps the unsigned budget from wrapping around. Nothing is
    // given back when a container closes, so the budget limits the total over the whole text.
    bool spend(std::size_t bytes) {
        if (bytes <= budget_) {
            budget_ -= bytes;
            return true;
        }
        return fail("The values would take too much memory.");
    }
    // Exactly kMaxDepth levels may be open at once, the same limit the Writer applies, so text
    // that nests as deep as the reader allows can also be written.
    bool open() {
        if (frames_.size() >= json::kMaxDepth) return fail("Too many nested arrays or dictionaries.");
        frames_.push_back({values_.size(), keys_.size()});
        return true;
    }
    // Keeps the first error, which is the one nearest the cause.
    bool fail(std::string detail) {
        if (!error_) error_ = readError(std::move(detail));
        return false;
    }

    bool allowFragments_;
    std::size_t budget_;
    std::vector<Value> values_;
    std::vector<std::string> keys_;
    std::vector<Frame> frames_;
    std::optional<Error> error_;
};

// Bytes that a JSON string cannot hold as they are.
constexpr std::array<bool, 256> kNeedsEscape = [] {
    std::array<bool, 256> t{};
    for (int c = 0; c < 0x20; ++c) t[std::size_t(c)] = true;
    // JSON permits a bare slash, but marking it here makes appendString write a/b as a\/b.
    t['"'] = t['\\'] = t['/'] = true;
    for (int c = 0x80; c < 0x100; ++c) t[std::size_t(c)] = true;  // checked as UTF-8
    return t;
}();

// Length of the well-formed UTF-8 sequence at s[i], or 0.
std::size_t utf8Length(std::string_view s, std::size_t i) {
    // Returns 0 for a stray continuation byte, for the lead bytes C0, C1 and F5 to FF, and for a
    // truncated sequence. E2 82 AC gives 3, while E2 82 at the end of the text gives 0. The length
    // test comes before the cont calls so that they never read past the end.
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned c = b(i);
    const std::size_t left = s.size() - i;
    const auto cont = [&](std::size_t k) { return (b(i + k) & 0xC0) == 0x80; };
    if (c >= 0xC2 && c <= 0xDF) return left >= 2 && cont(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (left < 3 || !cont(1) || !cont(2)) return 0;
        if (c == 0xE0 && b(i + 1) < 0xA0) return 0;   // overlong
        if (c == 0xED && b(i + 1) >= 0xA0) return 0;  // surrogate
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (left < 4 || !cont(1) || !cont(2) || !cont(3)) return 0;
        if (c == 0xF0 && b(i + 1) < 0x90) return 0;   // overlong
        if (c == 0xF4 && b(i + 1) >= 0x90) return 0;  // past U+10FFFF
        return 4;
    }
    return 0;
}

// Copies unescaped stretches in one go. For a"b the quote at index 1 flushes the a, the escape is
// added, run becomes 2, and the final append copies the b.
void appendString(std::string& out, std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    std::size_t run = 0;  // start of the bytes not yet copied
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (!kNeedsEscape[c]) {
            ++i;
            continue;
        }
        if (c >= 0x80) {
            // A well-formed sequence stays part of the current run. A malformed byte falls through
            // to the default case and is replaced on its own, so a truncated E2 82 becomes two
            // U+FFFD.
            if (const std::size_t n = utf8Length(s, i)) {
                i += n;
                continue;
            }
        }
        out.append(s.data() + run, i - run);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '/':
                out += "\\/";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    const char esc[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
                    out.append(esc, sizeof esc);
                } else {
                    out += "\xEF\xBF\xBD";  // a byte that is not UTF-8: U+FFFD keeps the text valid
                }
        }
        run = ++i;
    }
    out.append(s.data() + run, s.size() - run);
    out += '"';
}

// About the length of v's text, so that the writer allocates once.
std::size_t estimateSize(const Value& v, std::size_t depth, bool pretty) {
    // Only a hint for reserve, so a wrong guess costs a reallocation or spare room, never wrong
    // output. [1,2] is estimated at 2 + 2 * 13 = 28 bytes for 5 written. The depth test bounds the
    // recursion on trees that the Writer will refuse anyway.
    switch (v.type()) {
        case Value::Type::String:
            return v.asString().size() + 2;
        case Value::Type::Integer:
            return 12;
        case Value::Type::Real:
            return 24;
        case Value::Type::Array: {
            if (depth > json::kMaxDepth) return 0;
            std::size_t n = 2;
            for (const Value& e : v.asArray())
                n += estimateSize(e, depth + 1, pretty) + 1 + (pretty ? depth * 2 + 3 : 0);
            return n;
        }
        case Value::Type::Dictionary: {
            if (depth > json::kMaxDepth) return 0;
            std::size_t n = 2;
            for (const auto& [key, e] : v.asDictionary())
                n += key.size() + 4 + estimateSize(e, depth + 1, pretty) + (pretty ? depth * 2 + 5 : 0);
            return n;
        }
        default:
            return 5;
    }
}

// Appends to the caller's string, which must outlive the Writer. After a failure that string holds
// partial text and must be discarded.
class Writer {
public:
    Writer(std::string& out, bool pretty) : out_(out), pretty_(pretty) {}

    // depth is the number of containers open around v, 0 for the root. A scalar root is accepted,
    // without the fragment switch that parsing has.
    bool write(const Value& v, std::size_t depth) {
        switch (v.type()) {
            case Value::Type::Null:
                out_ += "null";
                return true;
            case Value::Type::Bool:
                out_ += v.boolValue() ? "true" : "false";
                return true;
            case Value::Type::Integer:
                number_text::appendInteger(out_, v.longLongValue());
                return true;
            case Value::Type::Real: {
                const double d = v.doubleValue();
                // JSON has no notation for NaN or infinity, so the whole write fails instead of
                // producing text that no reader accepts.
                if (!std::isfinite(d)) return fail("Invalid number value (" + v.stringValue() + ") in JSON write.");
                number_text::appendReal(out_, d);
                return true;
            }
            case Value::Type::String:
                appendString(out_, v.asString());
                return true;
            case Value::Type::Array:
                return writeArray(v.asArray(), depth + 1);
            case Value::Type::Dictionary:
                return writeDictionary(v.asDictionary(), depth + 1);
            // Array elements and dictionary entries whose exists() is false are skipped before
            // they reach this switch, so this mainly concerns the root.
            case Value::Type::Absent:
                return fail("No value to write.");
            case Value::Type::Data:
                return fail("Invalid type in JSON write (data).");
            case Value::Type::Date:
                return fail("Invalid type in JSON write (date).");
            case Value::Type::Object:
                return fail("Invalid type in JSON write (" + v.asObject()->className() + ").");
        }
        return fail("Invalid type in JSON write.");
    }

    std::optional<Error> error;

private:
    bool writeArray(const Array& items, std::size_t depth) {
        if (depth > json::kMaxDepth) return fail("Too many nested arrays or dictionaries.");
        out_ += '[';
        bool first = true;
        for (const Value& e : items) {
            // A skipped element leaves no null behind, so the written array is shorter and later
            // elements move down one index.
            if (!e.exists()) continue;
            separate(first, depth);
            if (!write(e, depth)) return false;
        }
        close(first, depth, ']');
        return true;
    }

    bool writeDictionary(const Dictionary& d, std::size_t depth) {
        if (depth > json::kMaxDepth) return fail("Too many nested arrays or dictionaries.");
        out_ += '{';
        bool first = true;
        for (const auto& [key, e] : d) {
            // Tested before the separator and key go out, so a skipped entry leaves neither a
            // stray comma nor a key without a value.
            if (!e.exists()) continue;
            separate(first, depth);
            appendString(out_, key);
            out_ += pretty_ ? " : " : ":";
            if (!write(e, depth)) return false;
        }
        close(first, depth, '}');
        return true;
    }

    void separate(bool& first, std::size_t depth) {
        if (!first) out_ += ',';
        first = false;
        if (pretty_) newline(depth);
    }
    // empty is the caller's first flag, still true when nothing was written, so an empty container
    // stays [] or {} even in pretty mode. depth is at least 1 here, so depth - 1 cannot wrap; it
    // lines the bracket up with the container's own level.
    void close(bool empty, std::size_t depth, char bracket) {
        if (pretty_ && !empty) newline(depth - 1);
        out_ += bracket;
    }
    void newline(std::size_t depth) {
        out_ += '\n';
        out_.append(depth * 2, ' ');
    }
    // Simply overwrites, because every caller returns false at once and no second failure can
    // follow.
    bool fail(std::string detail) {
        error = writeError(std::move(detail));
        return false;
    }

    std::string& out_;
    bool pretty_;
};

}  // namespace ns::json_detail

namespace ns::json {

// On success *error is left untouched. Empty text skips the NUL scan, as its data pointer may be
// null, and is then refused by the parser.
std::optional<Value> parse(std::string_view utf8, Error* error, bool allowFragments) {
    // nlohmann reads a NUL byte as the end of the input; in JSON text it is never valid.
    if (const void* nul = utf8.empty() ? nullptr : std::memchr(utf8.data(), 0, utf8.size())) {
        if (error) {
            const auto at = static_cast<const char*>(nul) - utf8.data();
            *error = json_detail::readError("Unexpected NUL byte (byte " + std::to_string(at) + ")");
        }
        return std::nullopt;
    }
    json_detail::Builder builder(allowFragments, utf8.size());
    bool ok = false;
    try {
        // sax_parse is strict by default, so anything but whitespace after the root value, as in
        // [1] x, is an error.
        ok = nlohmann::json::sax_parse(utf8.data(), utf8.data() + utf8.size(), &builder);
    } catch (const std::exception& e) {
        if (error) *error = json_detail::readError(e.what());
        return std::nullopt;
    }
    // When the parse stopped early, values already on the stack are ignored, so a partial tree is
    // never returned.
    auto result = ok ? builder.result() : std::nullopt;
    if (!result && error) *error = builder.error();
    return result;
}

std::optional<Value> parse(const ns::Data& utf8, Error* error, bool allowFragments) {
    return parse(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()), error, allowFragments);
}

std::optional<std::string> write(const Value& value, Error* error, bool pretty) {
    std::string out;
    json_detail::Writer writer(out, pretty);
    bool ok = false;
    try {
        // Inside the try because reserving and appending can both throw when memory runs out.
        out.reserve(json_detail::estimateSize(value, 0, pretty) + 16);
        ok = writer.write(value, 0);
    } catch (const std::exception& e) {
        writer.error = json_detail::writeError(e.what());
    }
    if (ok) return out;
    if (error) *error = writer.error ? *writer.error : json_detail::writeError("Invalid JSON write.");
    return std::nullopt;
}

// An empty string means failure and cannot be confused with a result, since even the shortest JSON
// text has one character.
std::string write(const Value& value, bool pretty) { return write(value, nullptr, pretty).value_or(std::string()); }

}  // namespace ns::json
