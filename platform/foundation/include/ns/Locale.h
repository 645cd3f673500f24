#pragma once
// A locale by its identifier ("zh_CN", "en_US_POSIX"), as NSLocale. The
// device's locale is zh_CN unless ZELVANE_LOCALE names another;
// setCurrentLocale overrides both for this process.

#include <string>

namespace ns {

class Locale {
public:
    explicit Locale(std::string identifier) : identifier_(std::move(identifier)) {}

    static Locale currentLocale();
    static void setCurrentLocale(const Locale& locale);
    // Drops the override (the test fixture does this before every test).
    static void resetCurrentLocale();

    const std::string& localeIdentifier() const { return identifier_; }

    bool operator==(const Locale&) const = default;

private:
    std::string identifier_;
};

}  // namespace ns
