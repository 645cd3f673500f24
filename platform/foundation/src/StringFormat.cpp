/*
 * Builds text from a printf-like format and a list of typed arguments, converting an argument
 * whose kind does not suit the conversion. stringWithFormatArgs copies literal text, parses each
 * conversion into a Conversion, takes its argument from Args and turns it into a number or a
 * string. Text is then cut and padded here, while numbers go to snprintf with a rebuilt format.
 * Star widths and precisions draw on the same argument cursor before the value does, so the order
 * of parsing matters.
 */
#include "ns/StringFormat.h"

#include <cmath>
#include <cstdio>

#include "ns/String.h"

namespace ns {
namespace format_detail {

constexpr int kMaxField = 4096;  // keeps a hostile width from allocating much

struct Conversion {
    std::string flags;
    int width = -1;
    // -1 means not given, which differs from 0: a precision of 0 cuts a text to nothing.
    int precision = -1;
    std::string length;  // "", "hh", "h", "l", "ll", ...
    char conversion = 0;
};

// Reads digits at fmt[i]; -1 when there are none.
int readNumber(std::string_view fmt, std::size_t& i) {
    if (i >= fmt.size() || fmt[i] < '0' || fmt[i] > '9') return -1;
    long n = 0;
    while (i < fmt.size() && fmt[i] >= '0' && fmt[i] <= '9') {
        // The cap of 1048576 keeps the multiplication from overflowing, while the loop still moves
        // i past all the digits.
        n = std::min<long>(n * 10 + (fmt[i] - '0'), 1L << 20);
        ++i;
    }
    return static_cast<int>(n);
}

class Args {
public:
    explicit Args(std::span<const FormatArg> a) : args_(a) {}
    // The argument at a 1-based position, or the next one when position is 0.
    const FormatArg* take(int position) {
        // A given position leaves next_ alone, so "%2$d %d" prints the second argument and then
        // the first.
        const std::size_t index = position > 0 ? static_cast<std::size_t>(position - 1) : next_++;
        return index < args_.size() ? &args_[index] : nullptr;
    }

private:
    // Only a view: the caller's list must outlive this object and the pointers it hands out.
    std::span<const FormatArg> args_;
    std::size_t next_ = 0;
};

std::int64_t asSigned(const FormatArg* a) {
    if (!a) return 0;
    switch (a->kind()) {
        case FormatArg::Kind::Signed:
        case FormatArg::Kind::Char:
            return a->signedValue();
        case FormatArg::Kind::Unsigned:
            // Large values turn negative but keep their bits, so the cast back to unsigned for %u
            // and %x restores them.
            return static_cast<std::int64_t>(a->unsignedValue());
        case FormatArg::Kind::Real: {
            const double d = a->realValue();
            // NaN is the value that fails d == d. It and numbers near or past the 64-bit limits
            // count as 0, because casting one that does not fit is undefined.
            if (!(d == d) || d >= 9.2e18 || d <= -9.2e18) return 0;
            return static_cast<std::int64_t>(d);
        }
        case FormatArg::Kind::Value:
            return a->value().longLongValue();
        // Text is not parsed as a number: %d with the text "12" prints 0.
        default:
            return 0;
    }
}

double asReal(const FormatArg* a) {
    if (!a) return 0;
    switch (a->kind()) {
        case FormatArg::Kind::Real:
            return a->realValue();
        case FormatArg::Kind::Unsigned:
            return static_cast<double>(a->unsignedValue());
        case FormatArg::Kind::Signed:
        case FormatArg::Kind::Char:
            return static_cast<double>(a->signedValue());
        case FormatArg::Kind::Value:
            return a->value().doubleValue();
        default:
            return 0;
    }
}

// Serves %@. A Char comes out as its number, not as a character, and a missing, Nil or absent
// argument as "(null)".
std::string describe(const FormatArg* a) {
    if (!a) return "(null)";
    switch (a->kind()) {
        case FormatArg::Kind::Nil:
            return "(null)";
        case FormatArg::Kind::Signed:
        case FormatArg::Kind::Char:
            return std::to_string(a->signedValue());
        case FormatArg::Kind::Unsigned:
            return std::to_string(a->unsignedValue());
        case FormatArg::Kind::Real:
            return Value(a->realValue()).description();
        case FormatArg::Kind::Text:
            return std::string(a->text());
        case FormatArg::Kind::Value:
            return a->value().isAbsent() ? "(null)" : a->value().description();
    }
    return {};
}

// Serves %s and differs from describe only for a Value that is present, which gives its
// stringValue and not its description.
std::string plainText(const FormatArg* a) {
    if (!a || a->kind() == FormatArg::Kind::Nil) return "(null)";
    if (a->kind() == FormatArg::Kind::Text) return std::string(a->text());
    if (a->kind() == FormatArg::Kind::Value) return a->value().isAbsent() ? "(null)" : a->value().stringValue();
    return describe(a);
}

// Precision cuts and width pads by UTF-16 units, as NSString counts.
void appendText(std::string& out, const Conversion& conv, std::string text) {
    if (conv.precision >= 0) text = substringToIndex(text, static_cast<std::size_t>(conv.precision));
    // Measured after the cut: "%5.2s" with "abc" gives three spaces and "ab".
    const std::size_t length = utf16Length(text);
    const std::size_t width = conv.width > 0 ? static_cast<std::size_t>(conv.width) : 0;
    const std::size_t pad = width > length ? width - length : 0;
    const bool left = conv.flags.find('-') != std::string::npos;
    if (!left) out.append(pad, ' ');
    out += text;
    if (left) out.append(pad, ' ');
}

// Lets the C library do the numeric layout, from a format we assemble from
// vetted pieces only.
template <class T>
void appendNumber(std::string& out, const Conversion& conv, const char* lengthModifier, char conversion, T value) {
    // Flags "-", width 8 and precision 2 with 'f' give "%-8.2f". The modifier and conversion must
    // match T, because snprintf cannot check the type of value.
    std::string f = "%";
    f += conv.flags;
    if (conv.width >= 0) f += std::to_string(conv.width);
    if (conv.precision >= 0) f += "." + std::to_string(conv.precision);
    f += lengthModifier;
    f += conversion;
    char small[128];
    const int n = std::snprintf(small, sizeof small, f.c_str(), value);
    if (n < 0) return;
    // n leaves out the closing NUL, so 127 characters fit in the buffer and 128 do not.
    if (static_cast<std::size_t>(n) < sizeof small) {
        out.append(small, static_cast<std::size_t>(n));
        return;
    }
    // The extra byte is for the NUL that snprintf writes; the resize below removes it again.
    std::string big(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), f.c_str(), value);
    big.resize(static_cast<std::size_t>(n));
    out += big;
}

std::int64_t cutSigned(std::int64_t v, const std::string& length) {
    if (length == "hh") return static_cast<signed char>(v);
    if (length == "h") return static_cast<short>(v);
    // No modifier means a 32-bit int, so 4294967297 prints as 1; the modifiers not named here keep
    // all 64 bits.
    if (length.empty()) return static_cast<std::int32_t>(v);
    return v;
}

std::uint64_t cutUnsigned(std::uint64_t v, const std::string& length) {
    if (length == "hh") return static_cast<unsigned char>(v);
    if (length == "h") return static_cast<unsigned short>(v);
    // With no modifier -1 becomes 4294967295 here, and with "hh" it becomes 255.
    if (length.empty()) return static_cast<std::uint32_t>(v);
    return v;
}

}  // namespace format_detail

std::string stringWithFormatArgs(std::string_view fmt, std::span<const FormatArg> list) {
    format_detail::Args args(list);
    std::string out;
    out.reserve(fmt.size() + 16 * list.size());
    std::size_t i = 0;
    while (i < fmt.size()) {
        const std::size_t percent = fmt.find('%', i);
        if (percent == std::string_view::npos) {
            out.append(fmt.substr(i));
            break;
        }
        out.append(fmt.substr(i, percent - i));
        std::size_t p = percent + 1;
        format_detail::Conversion conv;

        // %n$ position
        int position = 0;
        {
            // Reads ahead on a copy, because digits without a '$' are a width: in "%5d" the 5 must
            // still be there to read below.
            std::size_t q = p;
            const int n = format_detail::readNumber(fmt, q);
            if (n > 0 && q < fmt.size() && fmt[q] == '$') {
                position = n;
                p = q + 1;
            }
        }
        while (p < fmt.size() && std::string_view("-+ #0'").find(fmt[p]) != std::string_view::npos) {
            // The apostrophe is accepted but has no effect, and each other flag is kept once, so
            // the rebuilt format stays short.
            if (fmt[p] != '\'' && conv.flags.find(fmt[p]) == std::string::npos) conv.flags += fmt[p];
            ++p;
        }
        // Moves at past the star and an optional position such as "2$"; without one it takes the
        // next argument.
        auto starArgument = [&](std::size_t& at) {
            ++at;  // the '*'
            std::size_t q = at;
            int pos = format_detail::readNumber(fmt, q);
            if (pos > 0 && q < fmt.size() && fmt[q] == '$') {
                at = q + 1;
            } else {
                pos = 0;
            }
            return format_detail::asSigned(args.take(pos));
        };
        if (p < fmt.size() && fmt[p] == '*') {
            const std::int64_t w = starArgument(p);
            // As in C, a negative star width means left alignment: -8 acts as '-' with width 8.
            if (w < 0 && conv.flags.find('-') == std::string::npos) conv.flags += '-';
            conv.width = static_cast<int>(std::min<std::int64_t>(w < 0 ? -w : w, format_detail::kMaxField));
        } else {
            conv.width = format_detail::readNumber(fmt, p);
        }
        if (p < fmt.size() && fmt[p] == '.') {
            ++p;
            if (p < fmt.size() && fmt[p] == '*') {
                const std::int64_t pr = starArgument(p);
                // As in C, a negative star precision counts as none given.
                conv.precision = pr < 0 ? -1 : static_cast<int>(std::min<std::int64_t>(pr, format_detail::kMaxField));
            } else {
                // A dot without digits means precision 0, so the -1 from readNumber is raised.
                conv.precision = std::max(0, format_detail::readNumber(fmt, p));
            }
        }
        // Star values are already capped; this limits the ones written as digits and leaves -1 as
        // it is.
        conv.width = std::min(conv.width, format_detail::kMaxField);
        conv.precision = std::min(conv.precision, format_detail::kMaxField);
        while (p < fmt.size() && std::string_view("hlqLztj").find(fmt[p]) != std::string_view::npos) {
            // Further modifier letters are skipped but not stored, since two are enough for "hh"
            // and "ll".
            if (conv.length.size() < 2) conv.length += fmt[p];
            ++p;
        }
        if (p >= fmt.size()) {
            // The format ended inside a conversion, so everything from its percent sign is copied
            // as written.
            out.append(fmt.substr(percent));
            break;
        }
        conv.conversion = fmt[p];
        // Set before the switch because the default case uses it to find the end of the unknown
        // conversion.
        i = p + 1;

        switch (conv.conversion) {
            case '%':
                out += '%';
                break;
            case '@':
                format_detail::appendText(out, conv, format_detail::describe(args.take(position)));
                break;
            case 's':
                format_detail::appendText(out, conv, format_detail::plainText(args.take(position)));
                break;
            case 'c':
            case 'C': {
                const std::int64_t c = format_detail::asSigned(args.take(position));
                std::string text;
                // Plain %c emits one raw byte, while %C or a length modifier takes a scalar and
                // writes UTF-8: %C with 0xE9 gives two bytes.
                if (conv.conversion == 'c' && conv.length.empty()) {
                    text.push_back(static_cast<char>(c));
                } else {
                    appendUTF8(text, static_cast<char32_t>(c & 0x1FFFFF));
                }
                // Otherwise "%.0c" would cut the character away.
                conv.precision = -1;
                format_detail::appendText(out, conv, text);
                break;
            }
            case 'd':
            case 'i':
                // The value is cut to its stated size first and then widened, so "ll" fits every
                // length.
                format_detail::appendNumber(out, conv, "ll", 'd',
                                            static_cast<long long>(format_detail::cutSigned(
                                                format_detail::asSigned(args.take(position)), conv.length)));
                break;
            case 'u':
            case 'x':
            case 'X':
            case 'o': {
                const auto v = static_cast<std::uint64_t>(format_detail::asSigned(args.take(position)));
                format_detail::appendNumber(
                    out, conv, "ll", conv.conversion,
                    static_cast<unsigned long long>(format_detail::cutUnsigned(v, conv.length)));
                break;
            }
            case 'f':
            case 'F':
            case 'e':
            case 'E':
            case 'g':
            case 'G':
            case 'a':
            case 'A':
                format_detail::appendNumber(out, conv, "", conv.conversion, format_detail::asReal(args.take(position)));
                break;
            default:
                // Not a conversion we know: keep the text as written.
                out.append(fmt.substr(percent, i - percent));
                break;
        }
    }
    return out;
}

}  // namespace ns
