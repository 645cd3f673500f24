#pragma once
// UIScreen(zel): the design screen size, 375 x 667 on system 8 and later
// (the system version text read as a number), else the main screen's bounds.

namespace zel {

double zelIPhoneWidth();
double zelIPhoneHeight();

}  // namespace zel
