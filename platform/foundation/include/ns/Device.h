#pragma once
// The device (UIDevice, the main screen's size, locale and time zone names)
// and the running application (its state and bundle versions). The device's
// facts come from the settings (ns/Settings.h), read on every call so that
// tests and the command line can change them.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace ns {

// UIDeviceOrientation.
enum class DeviceOrientation : std::uint8_t {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    FaceUp = 5,
    FaceDown = 6
};
// Posted (object: none) when the orientation changes while notifications are generated.
inline constexpr const char* kDeviceOrientationDidChangeNotification = "UIDeviceOrientationDidChangeNotification";

struct ScreenMetrics {
    double width = 320;   // points
    double height = 568;  // points
    double scale = 2;     // pixels per point
};

class Device {
public:
    static std::shared_ptr<Device> current();

    std::string model() const;          // setting "deviceModel", "iPhone"
    std::string systemName() const;     // "iOS"
    std::string systemVersion() const;  // setting "systemVersion", "9.0"
    // The version text read as a decimal number ("8.4" -> 8.4, "10.3.1" -> 10.3).
    double systemVersionFloat() const;
    // Compares the system version with the given one component by component
    // as numbers ("10.0" is above "9.3", "7" equals "7.0").
    bool isSystemVersionAtLeast(std::string_view version) const;
    // -1, 0 or 1; missing components count as 0, non-digits end a component.
    static int compareVersions(std::string_view a, std::string_view b);

    // A random UUID made on first use and kept in the home folder, so that it
    // stays the same across launches of every program of the home.
    std::string identifierForVendor() const;

    ScreenMetrics screen() const;          // settings "screen.width", "screen.height", "screen.scale"
    std::string localeIdentifier() const;  // setting "locale", "zh_CN"
    std::string timeZoneName() const;      // setting "timeZone", "Asia/Shanghai"

    // How the device is held: portrait until it turns. Nothing turns it
    // here but the test driver (ui::testing::turnDevice).
    DeviceOrientation orientation() const { return orientation_.load(); }
    void setOrientation(DeviceOrientation orientation);
    // Nested: counted.
    void beginGeneratingDeviceOrientationNotifications() { ++generating_; }
    void endGeneratingDeviceOrientationNotifications() {
        if (generating_ > 0) --generating_;
    }
    bool isGeneratingDeviceOrientationNotifications() const { return generating_ > 0; }

private:
    std::atomic<DeviceOrientation> orientation_{DeviceOrientation::Portrait};
    std::atomic<int> generating_{0};
};

enum class ApplicationState { Active, Inactive, Background };

class ApplicationInfo {
public:
    static std::shared_ptr<ApplicationInfo> shared();

    // Active until the UIKit layer says otherwise.
    ApplicationState applicationState() const;
    void setApplicationState(ApplicationState state);

    // From the main bundle's information dictionary.
    std::string bundleIdentifier() const;
    std::string displayName() const;
    std::string shortVersionString() const;
    std::string bundleVersion() const;

private:
    std::atomic<ApplicationState> state_{ApplicationState::Active};
};

}  // namespace ns
