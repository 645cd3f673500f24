#pragma once
// A logging hook that stays silent.

#include <string_view>

class CoreDebugUtil {
public:
    CoreDebugUtil() = delete;
    static void printLog(std::string_view text);
};
