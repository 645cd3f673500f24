#include "extensions/common/ZelUI.h"

#include <cstdio>

#include "ns/Log.h"

void ZelUI::testZelUI() { ns::logDebug("ZelUI works\n"); }
