/*
 * Takes log text and discards it, so callers need no condition.
 */
#include "ZelCore/Utils/CoreDebugUtil.h"

void CoreDebugUtil::printLog(std::string_view) {}
