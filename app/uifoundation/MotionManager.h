#pragma once
// CMMotionManager, as far as the program needs it: one object that screens
// may share. This machine has no motion sensors, so nothing is available
// and no updates ever start.

#include "ns/Object.h"

namespace cm {

class MotionManager : public ns::Object {
    ZEL_OBJECT(MotionManager, ns::Object)
public:
    bool isAccelerometerAvailable() const { return false; }
    bool isGyroAvailable() const { return false; }
    bool isDeviceMotionAvailable() const { return false; }
    bool isAccelerometerActive() const { return false; }

    double accelerometerUpdateInterval() const { return accelerometerUpdateInterval_; }
    void setAccelerometerUpdateInterval(double seconds) { accelerometerUpdateInterval_ = seconds; }

private:
    double accelerometerUpdateInterval_ = 0.01;
};

}  // namespace cm
