#include "extensions/common/ZelUI.h"

#include <cstdio>

void ZelUI::testZelUI() { std::fprintf(stderr, "ZelUI works\n"); }
