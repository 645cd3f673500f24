#include "app/services/DebugUtil.h"

void DebugUtil::printLog(std::string_view) {}
