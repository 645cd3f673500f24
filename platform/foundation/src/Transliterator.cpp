#include "ns/Transliterator.h"

#include <unicode/translit.h>

#include <memory>
#include <mutex>

#include "IcuBridge.h"

namespace ns {
namespace translit_detail {

// One lazily built ICU transliterator, used under a lock: conversions are
// rare, and the lock keeps us clear of any state ICU keeps inside.
class Shared {
public:
    explicit Shared(const char* id) : id_(id) {}

    // False when ICU cannot build it; the text is then left as it was.
    bool apply(icu::UnicodeString& text) {
        std::call_once(built_, [this] {
            UErrorCode status = U_ZERO_ERROR;
            std::unique_ptr<icu::Transliterator> t(
                icu::Transliterator::createInstance(icu::UnicodeString(id_), UTRANS_FORWARD, status));
            if (U_SUCCESS(status)) transliterator_ = std::move(t);
        });
        if (!transliterator_) return false;
        std::lock_guard lock(mutex_);
        transliterator_->transliterate(text);
        return true;
    }

private:
    const char* id_;
    std::once_flag built_;
    std::mutex mutex_;
    std::unique_ptr<icu::Transliterator> transliterator_;
};

Shared& hanToLatin() {
    static Shared shared("Han-Latin");
    return shared;
}

Shared& markRemover() {
    static Shared shared("NFD; [:Nonspacing Mark:] Remove; NFC");
    return shared;
}

std::string run(std::string_view text, bool latin, bool strip) {
    // Plain ASCII has nothing to convert; this also spares typed search text the build-up.
    bool ascii = true;
    for (unsigned char c : text) ascii = ascii && c < 0x80;
    if (ascii) return std::string(text);
    icu::UnicodeString u = icu_bridge::toUnicode(text);
    if (latin) hanToLatin().apply(u);
    if (strip) markRemover().apply(u);
    return icu_bridge::toUtf8(u);
}

}  // namespace translit_detail

std::string Transliterator::toLatin(std::string_view text) { return translit_detail::run(text, true, false); }

std::string Transliterator::toLatinWithoutMarks(std::string_view text) {
    return translit_detail::run(text, true, true);
}

std::string Transliterator::stripDiacritics(std::string_view text) { return translit_detail::run(text, false, true); }

}  // namespace ns
