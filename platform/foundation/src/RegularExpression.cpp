/*
 * Wraps ICU regular expressions behind a UTF-8 interface. Compiled patterns are immutable and
 * shared through a process-wide cache, while each match operation builds its own matcher over a
 * UTF-16 copy of the text. Ranges therefore count UTF-16 units and not bytes: in "é1" the digit is
 * at 1, though it is the third byte. firstMatchInString() and matchesInString() are built on the
 * enumeration; counting, replacing and whole-string tests drive ICU directly.
 */
#include "ns/RegularExpression.h"

#include <unicode/parseerr.h>
#include <unicode/regex.h>

#include <mutex>
#include <unordered_map>

#include "IcuBridge.h"

namespace ns {

// Held through shared_ptr<const>, so a RegularExpression keeps its compilation even after the
// cache drops it. groups leaves out group 0, the whole match.
struct RegularExpression::Compiled {
    std::string pattern;
    unsigned options = 0;
    std::unique_ptr<icu::RegexPattern> regex;  // immutable, so safe to share between threads
    std::size_t groups = 0;
};

namespace regex_detail {

constexpr long kInvalidPatternCode = 2048;  // NSFormattingError, as Foundation reports a bad pattern
constexpr std::size_t kMaxCachedPatterns = 256;

// Bits without a mapping here have no effect on matching, though compile() still keeps them in the
// cache key and in Compiled::options.
uint32_t icuFlags(unsigned options) {
    uint32_t flags = 0;
    if (options & RegularExpressionCaseInsensitive) flags |= UREGEX_CASE_INSENSITIVE;
    if (options & RegularExpressionDotMatchesLineSeparators) flags |= UREGEX_DOTALL;
    if (options & RegularExpressionAnchorsMatchLines) flags |= UREGEX_MULTILINE;
    return flags;
}

struct PatternCache {
    std::mutex mutex;
    std::unordered_map<std::string, std::shared_ptr<const RegularExpression::Compiled>> patterns;
};

PatternCache& patternCache() {
    static PatternCache cache;
    return cache;
}

// Compiles the pattern, or hands out the earlier compilation of the same pattern and options.
std::shared_ptr<const RegularExpression::Compiled> compile(std::string_view pattern, unsigned options, Error* error) {
    // The NUL separates the number from the pattern. Without it, options 2 with "5a" and options
    // 25 with "a" would share the key "25a".
    std::string key = std::to_string(options);
    key.push_back('\0');
    key.append(pattern);
    auto& cache = patternCache();
    {
        // The lock is not held while ICU compiles, so a slow pattern does not hold up other
        // threads. Two threads may then compile the same key, which the emplace below settles.
        std::lock_guard lock(cache.mutex);
        if (auto it = cache.patterns.find(key); it != cache.patterns.end()) return it->second;
    }
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError{};
    std::unique_ptr<icu::RegexPattern> regex(
        icu::RegexPattern::compile(icu_bridge::toUnicode(pattern), icuFlags(options), parseError, status));
    // Failures are not cached, so a bad pattern is compiled and reported again on each call. The
    // caller may pass a null error.
    if (U_FAILURE(status) || !regex) {
        if (error) {
            *error = Error(kCocoaErrorDomain, kInvalidPatternCode,
                           "The value \u201c" + std::string(pattern) + "\u201d is invalid.");
        }
        return nullptr;
    }
    auto compiled = std::make_shared<RegularExpression::Compiled>();
    compiled->pattern = std::string(pattern);
    compiled->options = options;
    // This matcher has no input and serves only to ask for the group count; if it cannot be made,
    // groups stays 0.
    std::unique_ptr<icu::RegexMatcher> matcher(regex->matcher(status));
    if (U_SUCCESS(status) && matcher) compiled->groups = static_cast<std::size_t>(matcher->groupCount());
    compiled->regex = std::move(regex);
    std::lock_guard lock(cache.mutex);
    // The cache is emptied whole, not entry by entry: with 256 patterns stored, the next one
    // leaves a cache of one.
    if (cache.patterns.size() >= kMaxCachedPatterns) cache.patterns.clear();
    // If another thread stored the key first, emplace keeps that entry and this compilation is
    // discarded, so both callers share one object.
    return cache.patterns.emplace(std::move(key), std::move(compiled)).first->second;
}

}  // namespace regex_detail

// Index 0 is the whole match and capture groups start at 1. An index past the end gives a default
// Range and no error.
Range TextCheckingResult::rangeAtIndex(std::size_t index) const {
    if (index >= groups_.size()) return Range{};
    return groups_[index].range;
}

std::optional<std::string> TextCheckingResult::substringAtIndex(std::size_t index) const {
    if (index >= groups_.size()) return std::nullopt;
    return groups_[index].text;
}

std::optional<RegularExpression> RegularExpression::regularExpressionWithPattern(std::string_view pattern,
                                                                                 unsigned options, Error* error) {
    auto compiled = regex_detail::compile(pattern, options, error);
    if (!compiled) return std::nullopt;
    return RegularExpression(std::move(compiled));
}

const std::string& RegularExpression::pattern() const { return compiled_->pattern; }

unsigned RegularExpression::options() const { return compiled_->options; }

std::size_t RegularExpression::numberOfCaptureGroups() const { return compiled_->groups; }

// The pattern must cover the text from end to end: "a+" accepts "aa" but not "aab". An ICU error
// reads as no match.
bool RegularExpression::matchesEntireString(std::string_view text) const {
    const icu::UnicodeString input = icu_bridge::toUnicode(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(compiled_->regex->matcher(input, status));
    if (U_FAILURE(status) || !matcher) return false;
    const bool matched = matcher->matches(status);
    return U_SUCCESS(status) && matched;
}

void RegularExpression::enumerateMatchesInString(
    std::string_view text, const std::function<void(const TextCheckingResult&, bool& stop)>& block) const {
    // The matcher refers to this string without copying it, so input must be declared first and
    // outlive it.
    const icu::UnicodeString input = icu_bridge::toUnicode(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(compiled_->regex->matcher(input, status));
    if (U_FAILURE(status) || !matcher) return;
    const int32_t groups = matcher->groupCount();
    bool stop = false;
    // stop is tested before the next search, so a callback that sets it saves the cost of finding
    // another match.
    while (!stop && matcher->find(status) && U_SUCCESS(status)) {
        TextCheckingResult result;
        result.groups_.reserve(static_cast<std::size_t>(groups) + 1);
        for (int32_t g = 0; g <= groups; ++g) {
            const int32_t start = matcher->start(g, status);
            const int32_t end = matcher->end(g, status);
            TextCheckingResult::Group group;
            // ICU gives -1 for a group that took no part, and the group then keeps its defaults.
            // Matching "(a)|(b)" against "b" leaves group 1 unset and gives group 2 the range {0,
            // 1}.
            if (U_SUCCESS(status) && start >= 0 && end >= start) {
                group.range = Range{static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)};
                // The temporary substring only aliases input, so it is converted at once.
                group.text = icu_bridge::toUtf8(input.tempSubStringBetween(start, end));
            }
            result.groups_.push_back(std::move(group));
        }
        // An error while reading groups drops the half-filled result instead of handing it to the
        // block.
        if (U_FAILURE(status)) return;
        block(result, stop);
    }
}

std::vector<TextCheckingResult> RegularExpression::matchesInString(std::string_view text) const {
    std::vector<TextCheckingResult> results;
    enumerateMatchesInString(text, [&](const TextCheckingResult& r, bool&) { results.push_back(r); });
    return results;
}

std::size_t RegularExpression::numberOfMatchesInString(std::string_view text) const {
    const icu::UnicodeString input = icu_bridge::toUnicode(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(compiled_->regex->matcher(input, status));
    if (U_FAILURE(status) || !matcher) return 0;
    // Counts in its own loop so that no group is converted back to UTF-8.
    std::size_t count = 0;
    while (matcher->find(status) && U_SUCCESS(status)) ++count;
    return count;
}

std::optional<TextCheckingResult> RegularExpression::firstMatchInString(std::string_view text) const {
    std::optional<TextCheckingResult> first;
    enumerateMatchesInString(text, [&](const TextCheckingResult& r, bool& stop) {
        // The result must be copied, since the enumeration's object ends with the callback.
        first = r;
        stop = true;
    });
    return first;
}

Range RegularExpression::rangeOfFirstMatchInString(std::string_view text) const {
    auto first = firstMatchInString(text);
    return first ? first->range() : Range{};
}

std::string RegularExpression::stringByReplacingMatchesInString(std::string_view text, std::string_view templ) const {
    const icu::UnicodeString input = icu_bridge::toUnicode(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(compiled_->regex->matcher(input, status));
    if (U_FAILURE(status) || !matcher) return std::string(text);
    // The template follows ICU's rules, where $1 names a group and a backslash escapes: "(a)-(b)"
    // with "$2-$1" turns "a-b" into "b-a". A reference to a group the pattern lacks is an error,
    // and the text then comes back unchanged.
    const icu::UnicodeString replaced = matcher->replaceAll(icu_bridge::toUnicode(templ), status);
    if (U_FAILURE(status)) return std::string(text);
    return icu_bridge::toUtf8(replaced);
}

bool textMatchesPattern(std::string_view text, std::string_view pattern, unsigned options) {
    // A pattern that does not compile gives false, the same answer as text that does not match.
    auto regex = RegularExpression::regularExpressionWithPattern(pattern, options);
    return regex && regex->matchesEntireString(text);
}

}  // namespace ns
