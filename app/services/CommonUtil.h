#pragma once
// Text tests, the push-permission test and small file and geometry helpers
// used by screens of many folders. Stateless.

#include <optional>
#include <string>
#include <string_view>

#include "cg/Geometry.h"
#include "ns/Value.h"

class CommonUtil {
public:
    // True for none, "", "null" or "(null)".
    static bool isNullOrEmptyString(const std::optional<std::string>& text);
    // True for none, "", "null", "--", "(null)" or "待定".
    static bool isNotValidString(const std::optional<std::string>& text);
    // Whether push notifications can reach the user.
    static bool pushIsOpen();
    // The JSON file of that name in Library/Caches; absent when missing or not JSON.
    static ns::Value loadDictFromFile(std::string_view fileName);
    static void writeDict(const ns::Value& dict, std::string_view fileName);
    static double getViewDistanceBetweenPoint(cg::Point a, cg::Point b);
};
