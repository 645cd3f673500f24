#pragma once
// System version tests on the current device's version read as a decimal number.

namespace systemVersions {
bool support50LaterSDK();
bool support60LaterSDK();
bool support70LaterSDK();
}  // namespace systemVersions
