#pragma once
// The car head-unit link (SmartDeviceLink): the proxy that connects to a
// head unit. The stand-in counts starts; no head unit ever connects.

#include <memory>
#include <string>
#include <vector>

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
    // The head unit's three-line alert; the stand-in keeps the lines.
    void showAlertWithString(const std::string& alert1, const std::string& alert2, const std::string& alert3) {
        alerts_.push_back({alert1, alert2, alert3});
    }
    const std::vector<std::vector<std::string>>& alerts() const { return alerts_; }

private:
    int starts_ = 0;
    std::vector<std::vector<std::string>> alerts_;
};

}  // namespace sdl
