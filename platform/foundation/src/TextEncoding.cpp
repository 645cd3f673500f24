/*
 * Converts text to and from GB 18030 bytes through ICU, with UTF-16 as the middle step. Each call
 * opens its own converter, closed again by the holder's destructor, and an ICU failure in either
 * direction comes back as nullopt.
 */
#include <unicode/ucnv.h>

#include "ns/String.h"

namespace ns {
namespace text_encoding_detail {

struct Converter {
    UConverter* c = nullptr;
    explicit Converter(UErrorCode& status) : c(ucnv_open("gb18030", &status)) {}
    ~Converter() {
        if (c) ucnv_close(c);
    }
};

}  // namespace text_encoding_detail

std::optional<Data> gb18030Data(std::string_view s) {
    UErrorCode status = U_ZERO_ERROR;
    text_encoding_detail::Converter conv(status);
    if (U_FAILURE(status)) return std::nullopt;
    const std::u16string u = toUTF16(s);
    // Four bytes per UTF-16 unit covers every GB 18030 sequence.
    std::string out(u.size() * 4 + 4, '\0');
    const int32_t n = ucnv_fromUChars(conv.c, out.data(), int32_t(out.size()), u.data(), int32_t(u.size()), &status);
    if (U_FAILURE(status)) return std::nullopt;
    out.resize(std::size_t(n));
    return dataFromString(out);
}

std::optional<std::string> stringFromGB18030Data(const Data& bytes) {
    UErrorCode status = U_ZERO_ERROR;
    text_encoding_detail::Converter conv(status);
    if (U_FAILURE(status)) return std::nullopt;
    // ICU's default is to replace malformed bytes with a substitute character; with the stop
    // callback they fail the conversion instead.
    ucnv_setToUCallBack(conv.c, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    // A sequence never gives more UTF-16 units than it has bytes: four bytes make at most a
    // surrogate pair. The extra unit leaves room for ICU's terminator.
    std::u16string u(bytes.size() + 1, u'\0');
    const int32_t n = ucnv_toUChars(conv.c, u.data(), int32_t(u.size()), reinterpret_cast<const char*>(bytes.data()),
                                    int32_t(bytes.size()), &status);
    if (U_FAILURE(status)) return std::nullopt;
    u.resize(std::size_t(n));
    return fromUTF16(u);
}

}  // namespace ns
