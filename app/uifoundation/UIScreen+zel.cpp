/*
 * Chooses between a fixed design size and the measured screen, reading the system version again at
 * each call.
 */
#include "app/uifoundation/UIScreen+zel.h"

#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/Device.h"

namespace zel {

double zelIPhoneWidth() {
    return ns::Device::current()->systemVersionFloat() >= 8 ? 375 : ZelScreenMetrics::screenWidth();
}

double zelIPhoneHeight() {
    return ns::Device::current()->systemVersionFloat() >= 8 ? 667 : ZelScreenMetrics::screenHeight();
}

}  // namespace zel
