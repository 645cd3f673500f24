/*
 * Fills the placeholders of a parsed sample reply. render() walks the value and rebuilds its lists
 * and objects, renderText() copies one string and replaces each {{...}} in it, and placeholder()
 * decides what a single body stands for. The first placeholder that cannot be filled ends the
 * whole walk: nullopt travels back up through the callers, with the reason in *error. What varies
 * between requests comes in through Context, so one Context with one "now" keeps the times of a
 * reply in step.
 */
#include "ReplyTemplate.h"

#include <algorithm>
#include <cmath>

#include "ns/DateFormatter.h"
#include "ns/Json.h"
#include "ns/Locale.h"
#include "ns/TimeZone.h"

namespace reply_template {

namespace template_detail {

// Midnight and patterns must share this zone, or {{today|HH:mm}} would not print 00:00.
constexpr const char* kZone = "Asia/Shanghai";

ns::DateFormatter formatter(const std::string& pattern) {
    ns::DateFormatter f(pattern);
    f.setTimeZone(ns::TimeZone::timeZoneWithName(kZone).value_or(ns::TimeZone::utc()));
    f.setLocale(ns::Locale("zh_CN"));
    return f;
}

}  // namespace template_detail

// Formatting to the date alone and parsing that back drops the time of day: 23:30 on June 10 in
// this zone becomes "2024-06-10", which parses as 00:00 of that day. Should the parse fail, the
// moment comes back unchanged.
ns::Date startOfDay(ns::Date date) {
    const auto f = template_detail::formatter("yyyy-MM-dd");
    return f.dateFromString(f.stringFromDate(date)).value_or(date);
}

std::string formatMoment(ns::Date at, const std::string& pattern) {
    // floor, not a bare cast: a cast cuts toward zero and would move a moment before 1970 forward,
    // so that -0.5 s gave 0 instead of -1.
    if (pattern == "ms") return std::to_string(static_cast<long long>(std::floor(at.timeIntervalSince1970() * 1000)));
    if (pattern == "s") return std::to_string(static_cast<long long>(std::floor(at.timeIntervalSince1970())));
    return template_detail::formatter(pattern).stringFromDate(at);
}

// A sign holds until the next one, so "+1d-2h30m" is 86400 - 7200 - 1800 = 77400. Empty text gives
// 0, which is what lets {{now|s}} go without an offset.
std::optional<double> offsetSeconds(std::string_view text) {
    double total = 0;
    int sign = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '+' || text[i] == '-') {
            sign = text[i] == '+' ? 1 : -1;
            ++i;
        }
        if (sign == 0 || i >= text.size() || text[i] < '0' || text[i] > '9') return std::nullopt;
        double n = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && n < 1e9) n = n * 10 + (text[i++] - '0');
        if (i >= text.size()) return std::nullopt;
        // The digit loop stops once the number reaches 1e9, so a further digit of an overlong
        // number lands here as its unit and is refused.
        const char unit = text[i++];
        const double scale = unit == 'd' ? 86400 : unit == 'h' ? 3600 : unit == 'm' ? 60 : unit == 's' ? 1 : 0;
        if (scale == 0) return std::nullopt;
        total += sign * n * scale;
    }
    return total;
}

namespace template_detail {

// A parameter by name, or by a dotted path whose number parts index lists
// ("list.1.name").
ns::Value paramAt(const ns::Value& params, std::string_view name) {
    // The whole name is tried first, so a parameter with a dot in its own name wins over a path.
    if (params[name].exists() || name.find('.') == std::string_view::npos) return params[name];
    ns::Value v = params;
    std::size_t start = 0;
    // The last part ends at name.size(), which puts start one past it and ends the loop.
    while (start <= name.size()) {
        const std::size_t dot = std::min(name.find('.', start), name.size());
        const std::string_view part = name.substr(start, dot - start);
        // Under six digits stoul cannot overflow. A number part indexes only a list; in an object
        // it is looked up as a member name.
        const bool index = !part.empty() && part.size() < 6 && part.find_first_not_of("0123456789") == std::string_view::npos;
        ns::Value next = v.isArray() && index ? v[static_cast<std::size_t>(std::stoul(std::string(part)))] : v[part];
        v = next;
        start = dot + 1;
    }
    return v;
}

std::optional<std::string> placeholder(std::string_view body, const Context& context, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<std::string> {
        if (error) *error = "{{" + std::string(body) + "}}: " + why;
        return std::nullopt;
    };
    if (body == "base") return context.base;
    // Tested before the split at the bar, since fact() gets the whole body, with its own "|" part.
    for (const std::string_view kind : {"flight:", "trip:", "traveller:", "airport:"})
        if (body.substr(0, kind.size()) == kind) {
            if (context.world) return context.world->fact(body, error);
            return SampleWorld::View(SampleWorld::shared(), context.now, context.now).fact(body, error);
        }
    if (body.substr(0, 6) == "param:") {
        const std::string_view name = body.substr(6);
        if (name.empty()) return fail("a parameter needs a name");
        return paramAt(context.params, name).stringValue();
    }
    // The first bar splits, so a pattern may hold further bars.
    const auto bar = body.find('|');
    if (bar == std::string_view::npos || bar + 1 == body.size()) return fail("a time needs |pattern, |ms or |s");
    const std::string_view moment = body.substr(0, bar);
    const std::string pattern(body.substr(bar + 1));
    ns::Date at;
    std::string_view rest;
    if (moment.substr(0, 5) == "today") {
        at = startOfDay(context.now);
        rest = moment.substr(5);
    } else if (moment.substr(0, 3) == "now") {
        at = context.now;
        rest = moment.substr(3);
    } else {
        return fail("unknown placeholder (now, today, base, param:NAME, flight:, trip:, traveller: or airport:)");
    }
    const auto offset = offsetSeconds(rest);
    // Whatever follows "now" or "today" must be an offset, so "nowhere|s" fails here. A day counts
    // as 86400 seconds.
    if (!offset) return fail("an offset is + or - and a sum of Nd Nh Nm Ns");
    return formatMoment(at.dateByAddingTimeInterval(*offset), pattern);
}

}  // namespace template_detail

bool holds(std::string_view condition) {
    auto trim = [](std::string_view t) {
        while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
        while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
        return t;
    };
    // The condition is searched before trimming, so a side that a placeholder left empty still
    // leaves its operator: " > 3" compares 0 with 3. The spaces belong to the operator; "5>3" is a
    // lone text.
    for (const std::string_view op : {" > ", " < ", " == ", " != "}) {
        const auto at = condition.find(op);
        if (at == std::string_view::npos) continue;
        const std::string a(trim(condition.substr(0, at))), b(trim(condition.substr(at + op.size())));
        if (op == " == ") return a == b;
        if (op == " != ") return a != b;
        // Numbers; an empty side counts as 0.
        const double x = ns::Value(a).doubleValue(), y = ns::Value(b).doubleValue();
        return op == " > " ? x > y : x < y;
    }
    const std::string_view t = trim(condition);
    return !t.empty() && t != "0" && t != "false";
}

std::optional<std::string> renderText(std::string_view text, const Context& context, std::string* error) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto open = text.find("{{", i);
        if (open == std::string_view::npos) break;
        const auto close = text.find("}}", open + 2);
        if (close == std::string_view::npos) {
            if (error) *error = "\"{{\" without \"}}\" in \"" + std::string(text) + "\"";
            return std::nullopt;
        }
        out.append(text.substr(i, open - i));
        auto value = template_detail::placeholder(text.substr(open + 2, close - open - 2), context, error);
        if (!value) return std::nullopt;
        out += *value;
        // Going on after the closing braces keeps a filled-in value from being scanned again: a
        // parameter that contains "{{" is copied as it is.
        i = close + 2;
    }
    out.append(text.substr(i));
    return out;
}

std::optional<ns::Value> render(const ns::Value& value, const Context& context, std::string* error) {
    if (value.isString()) {
        const std::string& text = value.asString();
        if (text.find("{{") == std::string::npos) return value;
        // "{{=param:NAME}}" alone: the parameter's value itself (a list, an object), not rendered again.
        if (text.size() > 11 && text.compare(0, 9, "{{=param:") == 0 && text.find("}}") == text.size() - 2) {
            // Nine characters stand before the name and two after it: "{{=param:list}}" has 15,
            // which leaves 4 for "list".
            const std::string name = text.substr(9, text.size() - 11);
            if (name.find("{{") == std::string::npos) {
                // The name is one key here; unlike {{param:NAME}}, no dotted path is followed.
                const ns::Value& v = context.params[name];
                return v.exists() ? v : ns::Value::null();
            }
        }
        // "{{#...}}" alone: the filled-in text as a number.
        if (text.size() > 5 && text.compare(0, 3, "{{#") == 0 && text.find("{{", 1) == std::string::npos &&
            text.find("}}") == text.size() - 2) {
            auto filled = renderText("{{" + text.substr(3), context, error);
            if (!filled) return std::nullopt;
            auto number = ns::json::parse(*filled, nullptr, true);
            // "{{#param:n}}" with n "12" gives the number 12 and with "true" a boolean; a text
            // such as "--" stays a string.
            if (number && (number->isInteger() || number->isReal() || number->isBool())) return *number;
            return ns::Value(*filled);
        }
        auto filled = renderText(text, context, error);
        if (!filled) return std::nullopt;
        return ns::Value(*filled);
    }
    if (value.isArray()) {
        ns::Value out = ns::Value::emptyArray();
        for (const auto& item : value.asArray()) {
            auto r = render(item, context, error);
            if (!r) return std::nullopt;
            // An item with "_if" stays only while its condition holds, and without the member.
            if (r->isDictionary() && r->contains("_if")) {
                // The item was rendered first, so the condition has its placeholders filled in; a
                // bad placeholder fails the reply even in an item that would be dropped.
                if (!holds((*r)["_if"].stringValue())) continue;
                r->mutableDictionary().remove("_if");
            }
            out.append(std::move(*r));
        }
        return out;
    }
    if (value.isDictionary()) {
        ns::Value out = ns::Value::emptyDictionary();
        // Keys are not rendered. An "_if" directly in an object stays here, since only the list
        // branch acts on it; a "when" object carries it on to replyFor().
        for (const auto& [key, item] : value.asDictionary()) {
            auto r = render(item, context, error);
            if (!r) return std::nullopt;
            out.set(key, std::move(*r));
        }
        return out;
    }
    return value;
}

}  // namespace reply_template
