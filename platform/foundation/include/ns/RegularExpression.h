#pragma once
// Regular expressions in ICU's syntax, as NSRegularExpression: possessive
// quantifiers, Unicode classes and ranges such as [一-龥]. Locations and
// lengths count UTF-16 units, as Foundation reports them; the substrings
// come back as UTF-8. A compiled pattern is shared between copies and
// threads, and patterns used again are not compiled again.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ns/Error.h"
#include "ns/String.h"

namespace ns {

// NSRegularExpressionOptions; the values are Foundation's.
enum RegularExpressionOptions : unsigned {
    RegularExpressionNoOptions = 0,
    RegularExpressionCaseInsensitive = 1,
    RegularExpressionDotMatchesLineSeparators = 8,
    RegularExpressionAnchorsMatchLines = 16,
};

// One match, as NSTextCheckingResult: index 0 is the whole match, 1.. the
// capture groups. A group that took no part has the range {NotFound, 0}
// and no substring.
class TextCheckingResult {
public:
    std::size_t numberOfRanges() const { return groups_.size(); }
    Range range() const { return rangeAtIndex(0); }
    Range rangeAtIndex(std::size_t index) const;
    std::optional<std::string> substringAtIndex(std::size_t index) const;
    std::string substring() const { return substringAtIndex(0).value_or(std::string()); }

private:
    friend class RegularExpression;
    struct Group {
        Range range;
        std::optional<std::string> text;
    };
    std::vector<Group> groups_;
};

class RegularExpression {
public:
    // None for a pattern that does not compile; *error then says why.
    static std::optional<RegularExpression> regularExpressionWithPattern(std::string_view pattern,
                                                                         unsigned options = RegularExpressionNoOptions,
                                                                         Error* error = nullptr);

    const std::string& pattern() const;
    unsigned options() const;
    std::size_t numberOfCaptureGroups() const;

    // Whether the whole text matches, as the predicate "SELF MATCHES %@" tests.
    bool matchesEntireString(std::string_view text) const;

    std::size_t numberOfMatchesInString(std::string_view text) const;
    std::vector<TextCheckingResult> matchesInString(std::string_view text) const;
    std::optional<TextCheckingResult> firstMatchInString(std::string_view text) const;
    // {NotFound, 0} when nothing matches.
    Range rangeOfFirstMatchInString(std::string_view text) const;
    // Calls back for each match in order until the callback sets stop.
    void enumerateMatchesInString(std::string_view text,
                                  const std::function<void(const TextCheckingResult&, bool& stop)>& block) const;

    // Every match replaced by the template, where $0 is the match, $1.. the groups and \ escapes
    // the next character. The text comes back unchanged when the template names a missing group.
    std::string stringByReplacingMatchesInString(std::string_view text, std::string_view templ) const;

    struct Compiled;

private:
    explicit RegularExpression(std::shared_ptr<const Compiled> compiled) : compiled_(std::move(compiled)) {}
    std::shared_ptr<const Compiled> compiled_;
};

// "SELF MATCHES pattern": whether the whole text matches. A pattern that does not compile matches nothing.
bool textMatchesPattern(std::string_view text, std::string_view pattern, unsigned options = RegularExpressionNoOptions);

}  // namespace ns
