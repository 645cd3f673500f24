#pragma once
// Chinese to pinyin, as the platform's Mandarin-to-Latin string transform:
// 北京 becomes "běi jīng" (one syllable per character, separated by spaces),
// or "bei jing" without the tone marks. Other text passes through. Each
// polyphonic character gets one fixed reading (重庆 is "chóng qìng", 厦门
// "shà mén", 银行 "yín xíng"). ICU takes about 100 ms to build the
// converter, so it is built on first use and kept for the process.

#include <string>
#include <string_view>

namespace ns {

class Transliterator {
public:
    static std::string toLatin(std::string_view text);
    static std::string toLatinWithoutMarks(std::string_view text);
    // Accents and other combining marks removed ("lǚ" becomes "lu"), as the strip-diacritics transform.
    static std::string stripDiacritics(std::string_view text);
};

}  // namespace ns
