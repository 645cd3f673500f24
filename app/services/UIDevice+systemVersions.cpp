/*
 * Compares the version number with 5, 6 and 7; a device on 6.1 passes the first two tests and
 * fails the third.
 */
#include "app/services/UIDevice+systemVersions.h"

#include "ns/Device.h"

namespace systemVersions {
bool support50LaterSDK() { return ns::Device::current()->systemVersionFloat() >= 5; }
bool support60LaterSDK() { return ns::Device::current()->systemVersionFloat() >= 6; }
bool support70LaterSDK() { return ns::Device::current()->systemVersionFloat() >= 7; }
}  // namespace systemVersions
