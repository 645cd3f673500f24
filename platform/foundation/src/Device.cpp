#include "ns/Device.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ns/Bundle.h"
#include "ns/FileManager.h"
#include "ns/NotificationCenter.h"
#include "ns/Sandbox.h"
#include "ns/Settings.h"
#include "ns/Singleton.h"
#include "ns/UUID.h"

namespace ns {
namespace device_detail {

// The numeric value of each dot-separated component.
std::vector<long> versionParts(std::string_view v) {
    std::vector<long> parts;
    std::size_t i = 0;
    while (i < v.size()) {
        long n = 0;
        bool digits = false;
        while (i < v.size() && v[i] >= '0' && v[i] <= '9') {
            if (n < 100000000) n = n * 10 + (v[i] - '0');
            digits = true;
            ++i;
        }
        parts.push_back(digits ? n : 0);
        while (i < v.size() && v[i] != '.') ++i;  // "3b2" counts as 3
        if (i < v.size()) ++i;
    }
    return parts;
}

std::optional<std::string> readVendorId(const std::string& path) {
    auto text = FileManager::defaultManager()->readString(path);
    if (!text) return std::nullopt;
    std::string_view t = *text;
    while (!t.empty() && (t.back() == '\n' || t.back() == ' ')) t.remove_suffix(1);
    if (!UUID::createWithUUIDString(t)) return std::nullopt;
    return std::string(t);
}

std::string vendorIdPath() { return pathByAppending(libraryDirectory(), "identifierForVendor"); }

}  // namespace device_detail

std::shared_ptr<Device> Device::current() {
    return sharedInstance<Device>([] { return std::make_shared<Device>(); });
}

void Device::setOrientation(DeviceOrientation orientation) {
    if (orientation_.exchange(orientation) == orientation) return;
    if (isGeneratingDeviceOrientationNotifications())
        NotificationCenter::defaultCenter()->postNotificationName(kDeviceOrientationDidChangeNotification);
}

std::string Device::model() const { return Settings::shared()->string("deviceModel", "iPhone"); }

std::string Device::systemName() const { return "iOS"; }

std::string Device::systemVersion() const { return Settings::shared()->string("systemVersion", "9.0"); }

double Device::systemVersionFloat() const { return Value(systemVersion()).doubleValue(); }

bool Device::isSystemVersionAtLeast(std::string_view version) const {
    return compareVersions(systemVersion(), version) >= 0;
}

int Device::compareVersions(std::string_view a, std::string_view b) {
    auto pa = device_detail::versionParts(a);
    auto pb = device_detail::versionParts(b);
    for (std::size_t i = 0; i < std::max(pa.size(), pb.size()); ++i) {
        long x = i < pa.size() ? pa[i] : 0;
        long y = i < pb.size() ? pb[i] : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

std::string Device::identifierForVendor() const {
    static std::mutex m;
    std::lock_guard lock(m);
    std::string path = device_detail::vendorIdPath();
    if (auto id = device_detail::readVendorId(path)) return *id;
    // Another program of the home may make one at the same moment: link()
    // publishes ours only if none exists, and everyone then reads the winner.
    std::string id = UUID::create().UUIDString();
    std::string tmp = path + ".tmp-" + std::to_string(::getpid());
    if (FileManager::defaultManager()->writeData(dataFromString(id + "\n"), tmp, true)) {
        ::link(tmp.c_str(), path.c_str());
        ::unlink(tmp.c_str());
    }
    if (auto winner = device_detail::readVendorId(path)) return *winner;
    // An unreadable file (damaged, or the home is read-only): replace it.
    FileManager::defaultManager()->writeData(dataFromString(id + "\n"), path, true);
    return id;
}

ScreenMetrics Device::screen() const {
    auto s = Settings::shared();
    ScreenMetrics m;
    m.width = s->real("screen.width", m.width);
    m.height = s->real("screen.height", m.height);
    m.scale = s->real("screen.scale", m.scale);
    return m;
}

std::string Device::localeIdentifier() const { return Settings::shared()->string("locale", "zh_CN"); }

std::string Device::timeZoneName() const { return Settings::shared()->string("timeZone", "Asia/Shanghai"); }

std::shared_ptr<ApplicationInfo> ApplicationInfo::shared() {
    return sharedInstance<ApplicationInfo>([] { return std::make_shared<ApplicationInfo>(); });
}

ApplicationState ApplicationInfo::applicationState() const { return state_.load(); }

void ApplicationInfo::setApplicationState(ApplicationState state) { state_.store(state); }

std::string ApplicationInfo::bundleIdentifier() const { return Bundle::mainBundle()->bundleIdentifier(); }
std::string ApplicationInfo::displayName() const { return Bundle::mainBundle()->displayName(); }
std::string ApplicationInfo::shortVersionString() const { return Bundle::mainBundle()->shortVersionString(); }
std::string ApplicationInfo::bundleVersion() const { return Bundle::mainBundle()->bundleVersion(); }

}  // namespace ns
