#pragma once
// AVCaptureDevice: the phone's cameras. Here the rear camera (and the front
// one unless the setting "camera.front" is false) exist while the setting
// "camera.source" is not "none"; what they see comes from av::CameraFeed.
// Torch, flash and zoom are kept as state: nothing is lit, and the zoom cuts
// the middle of each frame as a lens would.
//
// Camera access follows the authorisation status, kept in the home folder
// like the system's own record: not determined asks once (the answer comes
// from the setting "camera.answer", "allow" unless it says "deny").
//
// Main thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ns/Object.h"

namespace av {

// AVMediaType.
inline constexpr const char* kMediaTypeVideo = "vide";
inline constexpr const char* kMediaTypeAudio = "soun";

inline constexpr const char* kErrorDomain = "AVFoundationErrorDomain";
// AVError values.
inline constexpr long kErrorDeviceNotConnected = -11814;
inline constexpr long kErrorSessionNotRunning = -11803;
inline constexpr long kErrorApplicationIsNotAuthorizedToUseDevice = -11852;

enum class AuthorizationStatus : std::uint8_t { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };
enum class CaptureDevicePosition : std::uint8_t { Unspecified = 0, Back = 1, Front = 2 };
enum class CaptureTorchMode : std::uint8_t { Off = 0, On = 1, Auto = 2 };
enum class CaptureFlashMode : std::uint8_t { Off = 0, On = 1, Auto = 2 };

class CaptureDevice;
using CaptureDevicePtr = std::shared_ptr<CaptureDevice>;

class CaptureDevice : public ns::Object {
    ZEL_OBJECT(CaptureDevice, ns::Object)
public:
    // The cameras that exist now (none for audio), the rear one first.
    static std::vector<CaptureDevicePtr> devicesWithMediaType(const std::string& mediaType);
    static CaptureDevicePtr defaultDeviceWithMediaType(const std::string& mediaType);
    static CaptureDevicePtr deviceWithPosition(CaptureDevicePosition position);

    static AuthorizationStatus authorizationStatusForMediaType(const std::string& mediaType);
    // Not determined: asks (the setting's answer); the completion runs on the
    // main run loop with whether access is granted.
    static void requestAccessForMediaType(const std::string& mediaType, std::function<void(bool granted)> completion);
    static void setAuthorizationStatus(AuthorizationStatus status);

    const std::string& uniqueID() const { return uniqueID_; }
    std::string localizedName() const;
    CaptureDevicePosition position() const { return position_; }
    bool hasMediaType(const std::string& mediaType) const;
    bool isConnected() const;

    // Settings are taken without a lock too; the pair is there for callers
    // that take it, and always succeeds.
    bool lockForConfiguration() { return true; }
    void unlockForConfiguration() {}

    // "camera.hasTorch" (default true) for the rear camera; the front one has none.
    bool hasTorch() const;
    bool isTorchAvailable() const { return hasTorch(); }
    bool isTorchModeSupported(CaptureTorchMode mode) const { return mode == CaptureTorchMode::Off || hasTorch(); }
    CaptureTorchMode torchMode() const { return torchMode_; }
    // An unsupported mode is ignored.
    void setTorchMode(CaptureTorchMode mode);
    bool isTorchActive() const { return torchMode_ == CaptureTorchMode::On; }
    float torchLevel() const { return isTorchActive() ? 1.0f : 0.0f; }

    bool hasFlash() const { return hasTorch(); }
    CaptureFlashMode flashMode() const { return flashMode_; }
    void setFlashMode(CaptureFlashMode mode) {
        if (mode == CaptureFlashMode::Off || hasFlash()) flashMode_ = mode;
    }

    // activeFormat.videoMaxZoomFactor: "camera.maxZoom" (default 4, at least 1).
    double videoMaxZoomFactor() const;
    double videoZoomFactor() const { return zoom_; }
    // Held to 1 ... videoMaxZoomFactor.
    void setVideoZoomFactor(double factor);

private:
    friend struct DeviceStore;
    std::string uniqueID_;
    CaptureDevicePosition position_ = CaptureDevicePosition::Unspecified;
    CaptureTorchMode torchMode_ = CaptureTorchMode::Off;
    CaptureFlashMode flashMode_ = CaptureFlashMode::Off;
    double zoom_ = 1;
};

}  // namespace av
