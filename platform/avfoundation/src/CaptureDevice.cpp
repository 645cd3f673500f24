#include "av/CaptureDevice.h"

#include <algorithm>
#include <mutex>
#include <optional>

#include "av/CameraFeed.h"
#include "ns/Dispatch.h"
#include "ns/FileManager.h"
#include "ns/Sandbox.h"
#include "ns/Settings.h"
#include "ns/Singleton.h"

namespace av {

ZEL_DEFINE_CLASS_NAMED(CaptureDevice, "AVCaptureDevice")

// The two cameras, made once per process (reset between tests) so that their
// torch and zoom state stays with them.
struct DeviceStore {
    CaptureDevicePtr back, front;

    static std::shared_ptr<DeviceStore> shared() {
        return ns::sharedInstance<DeviceStore>([] { return std::make_shared<DeviceStore>(); });
    }
    static CaptureDevicePtr make(CaptureDevicePosition position, const char* id) {
        auto d = CaptureDevice::create();
        d->position_ = position;
        d->uniqueID_ = id;
        return d;
    }
    CaptureDevicePtr device(CaptureDevicePosition position) {
        if (!CameraFeed::hasCamera()) return nullptr;
        if (position == CaptureDevicePosition::Front) {
            if (!ns::Settings::shared()->boolean("camera.front", true)) return nullptr;
            if (!front) front = make(position, "com.zelvane.camera.front");
            return front;
        }
        if (!back) back = make(CaptureDevicePosition::Back, "com.zelvane.camera.back");
        return back;
    }
};

namespace device_detail {

std::string statusFile() {
    return ns::pathByAppending(ns::pathByAppending(ns::homeDirectory(), "Library/Preferences"), "camera.authorization");
}

// The answer given in this run, for its home: the system's answer stands even
// when the file could not keep it (a full disk), as it does on a phone.
struct Given {
    std::mutex m;
    std::string home;
    std::optional<AuthorizationStatus> status;
};
Given& given() { return *ns::sharedInstance<Given>([] { return std::make_shared<Given>(); }); }

}  // namespace device_detail

std::vector<CaptureDevicePtr> CaptureDevice::devicesWithMediaType(const std::string& mediaType) {
    std::vector<CaptureDevicePtr> out;
    if (mediaType != kMediaTypeVideo) return out;
    auto store = DeviceStore::shared();
    for (auto p : {CaptureDevicePosition::Back, CaptureDevicePosition::Front})
        if (auto d = store->device(p)) out.push_back(d);
    return out;
}

CaptureDevicePtr CaptureDevice::defaultDeviceWithMediaType(const std::string& mediaType) {
    auto all = devicesWithMediaType(mediaType);
    return all.empty() ? nullptr : all.front();
}

CaptureDevicePtr CaptureDevice::deviceWithPosition(CaptureDevicePosition position) {
    return DeviceStore::shared()->device(position);
}

AuthorizationStatus CaptureDevice::authorizationStatusForMediaType(const std::string& mediaType) {
    (void)mediaType;
    auto text = ns::FileManager::defaultManager()->readString(device_detail::statusFile());
    if (!text || text->empty()) {
        auto& g = device_detail::given();
        std::lock_guard lock(g.m);
        return g.status && g.home == ns::homeDirectory() ? *g.status : AuthorizationStatus::NotDetermined;
    }
    const char c = (*text)[0];
    return c >= '0' && c <= '3' ? static_cast<AuthorizationStatus>(c - '0') : AuthorizationStatus::NotDetermined;
}

void CaptureDevice::setAuthorizationStatus(AuthorizationStatus status) {
    {
        auto& g = device_detail::given();
        std::lock_guard lock(g.m);
        g.home = ns::homeDirectory();
        g.status = status;
    }
    auto files = ns::FileManager::defaultManager();
    files->createDirectoryAtPath(ns::pathByAppending(ns::homeDirectory(), "Library/Preferences"), true);
    const std::string text(1, static_cast<char>('0' + static_cast<int>(status)));
    files->writeData(ns::Data(text.begin(), text.end()), device_detail::statusFile(), true);
}

void CaptureDevice::requestAccessForMediaType(const std::string& mediaType,
                                              std::function<void(bool granted)> completion) {
    if (authorizationStatusForMediaType(mediaType) == AuthorizationStatus::NotDetermined)
        setAuthorizationStatus(ns::Settings::shared()->string("camera.answer") == "deny"
                                   ? AuthorizationStatus::Denied
                                   : AuthorizationStatus::Authorized);
    const bool granted = authorizationStatusForMediaType(mediaType) == AuthorizationStatus::Authorized;
    if (completion)
        ns::dispatchAsync(ns::mainQueue(), [completion = std::move(completion), granted] { completion(granted); });
}

std::string CaptureDevice::localizedName() const {
    return position_ == CaptureDevicePosition::Front ? "Front Camera" : "Back Camera";
}

bool CaptureDevice::hasMediaType(const std::string& mediaType) const { return mediaType == kMediaTypeVideo; }

bool CaptureDevice::isConnected() const { return DeviceStore::shared()->device(position_).get() == this; }

bool CaptureDevice::hasTorch() const {
    return position_ == CaptureDevicePosition::Back && ns::Settings::shared()->boolean("camera.hasTorch", true);
}

void CaptureDevice::setTorchMode(CaptureTorchMode mode) {
    if (isTorchModeSupported(mode)) torchMode_ = mode;
}

double CaptureDevice::videoMaxZoomFactor() const {
    return std::max(1.0, ns::Settings::shared()->real("camera.maxZoom", 4));
}

void CaptureDevice::setVideoZoomFactor(double factor) { zoom_ = std::clamp(factor, 1.0, videoMaxZoomFactor()); }

}  // namespace av
