#pragma once
// The car head-unit link (SmartDeviceLink): the proxy that connects to a
// head unit. The stand-in counts starts; no head unit ever connects.

#include <memory>

#include "ns/Object.h"

namespace sdl {

class Proxy : public ns::Object {
    ZEL_OBJECT(Proxy, ns::Object)
public:
    // The one proxy (reset between tests).
    static std::shared_ptr<Proxy> shared();
    void start() { ++starts_; }
    int startCount() const { return starts_; }
    bool isConnected() const { return false; }

private:
    int starts_ = 0;
};

}  // namespace sdl
