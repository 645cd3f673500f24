#pragma once
#include <string_view>

class DebugUtil {
public:
    static void printLog(std::string_view text);
};
