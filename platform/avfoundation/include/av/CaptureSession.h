#pragma once
// AVCaptureSession with its inputs, outputs and connections. A running
// session takes a frame from its camera input (av::CameraFeed) at the
// feed's rate on a timer of the main run loop (common modes, so frames go
// on while a scroll view is dragged), and hands it to every output and
// preview layer whose connection is enabled.
//
// Main thread.

#include <memory>
#include <string>
#include <vector>

#include "av/CaptureDevice.h"
#include "cg/Image.h"
#include "ns/Error.h"
#include "ns/Object.h"
#include "ns/Timer.h"

namespace av {

class CaptureSession;
class CaptureVideoPreviewLayer;

// AVCaptureVideoOrientation.
enum class CaptureVideoOrientation : std::uint8_t {
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeRight = 3,
    LandscapeLeft = 4
};

inline constexpr const char* kCaptureSessionPresetPhoto = "AVCaptureSessionPresetPhoto";
inline constexpr const char* kCaptureSessionPresetHigh = "AVCaptureSessionPresetHigh";
inline constexpr const char* kCaptureSessionPresetMedium = "AVCaptureSessionPresetMedium";
inline constexpr const char* kCaptureSessionPresetLow = "AVCaptureSessionPresetLow";
inline constexpr const char* kCaptureSessionPreset640x480 = "AVCaptureSessionPreset640x480";
inline constexpr const char* kCaptureSessionPreset1280x720 = "AVCaptureSessionPreset1280x720";
inline constexpr const char* kCaptureSessionPreset1920x1080 = "AVCaptureSessionPreset1920x1080";

// Posted with the session as object.
inline constexpr const char* kCaptureSessionDidStartRunningNotification = "AVCaptureSessionDidStartRunningNotification";
inline constexpr const char* kCaptureSessionDidStopRunningNotification = "AVCaptureSessionDidStopRunningNotification";

// AVCaptureConnection: the path from the session to one output or layer.
class CaptureConnection : public ns::Object {
    ZEL_OBJECT(CaptureConnection, ns::Object)
public:
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }
    bool isVideoOrientationSupported() const { return true; }
    // Kept; frames stay upright as the feed gives them.
    CaptureVideoOrientation videoOrientation() const { return orientation_; }
    void setVideoOrientation(CaptureVideoOrientation o) { orientation_ = o; }

private:
    bool enabled_ = true;
    CaptureVideoOrientation orientation_ = CaptureVideoOrientation::Portrait;
};
using CaptureConnectionPtr = std::shared_ptr<CaptureConnection>;

// AVCaptureInput / AVCaptureDeviceInput.
class CaptureDeviceInput : public ns::Object {
    ZEL_OBJECT(CaptureDeviceInput, ns::Object)
public:
    // Null with the error when access is not granted or the camera is gone.
    static std::shared_ptr<CaptureDeviceInput> deviceInputWithDevice(const CaptureDevicePtr& device,
                                                                     ns::ErrorPtr* error = nullptr);
    const CaptureDevicePtr& device() const { return device_; }

private:
    CaptureDevicePtr device_;
};
using CaptureDeviceInputPtr = std::shared_ptr<CaptureDeviceInput>;

// AVCaptureOutput: what a session feeds.
class CaptureOutput : public ns::Object {
    ZEL_OBJECT(CaptureOutput, ns::Object)
public:
    // connectionWithMediaType: (video only); null until added to a session.
    CaptureConnectionPtr connectionWithMediaType(const std::string& mediaType) const;
    CaptureSession* session() const { return session_; }

protected:
    friend class CaptureSession;
    // One frame of the running session.
    virtual void captureFrame(const cg::ImageRef& frame) { (void)frame; }
    virtual void addedToSession() {}
    // The session stopped, or the output left it.
    virtual void sessionStopped() {}

    CaptureSession* session_ = nullptr;  // the session keeps the output
    CaptureConnectionPtr connection_;
};
using CaptureOutputPtr = std::shared_ptr<CaptureOutput>;

class CaptureSession : public ns::Object {
    ZEL_OBJECT(CaptureSession, ns::Object)
public:
    ~CaptureSession() override;

    const std::string& sessionPreset() const { return preset_; }
    bool canSetSessionPreset(const std::string& preset) const;
    void setSessionPreset(const std::string& preset);

    // One camera input at a time.
    bool canAddInput(const CaptureDeviceInputPtr& input) const;
    void addInput(const CaptureDeviceInputPtr& input);
    void removeInput(const CaptureDeviceInputPtr& input);
    const std::vector<CaptureDeviceInputPtr>& inputs() const { return inputs_; }

    bool canAddOutput(const CaptureOutputPtr& output) const;
    void addOutput(const CaptureOutputPtr& output);
    void removeOutput(const CaptureOutputPtr& output);
    const std::vector<CaptureOutputPtr>& outputs() const { return outputs_; }

    // beginConfiguration / commitConfiguration: changes take effect at once.
    void beginConfiguration() {}
    void commitConfiguration() {}

    void startRunning();
    void stopRunning();
    bool isRunning() const { return running_; }

    // The camera of the input, or null.
    CaptureDevicePtr device() const;
    // The last frame handed out (null before the first).
    const cg::ImageRef& lastFrame() const { return lastFrame_; }

private:
    friend class CaptureVideoPreviewLayer;
    void addPreviewLayer(CaptureVideoPreviewLayer* layer);
    void removePreviewLayer(CaptureVideoPreviewLayer* layer);
    void tick();

    std::string preset_ = kCaptureSessionPresetHigh;
    std::vector<CaptureDeviceInputPtr> inputs_;
    std::vector<CaptureOutputPtr> outputs_;
    // The layers hold the session; each leaves the list when it goes.
    std::vector<CaptureVideoPreviewLayer*> layers_;
    std::shared_ptr<ns::Timer> timer_;
    cg::ImageRef lastFrame_, sourceFrame_;
    double sourceZoom_ = 1;
    bool running_ = false;
};
using CaptureSessionPtr = std::shared_ptr<CaptureSession>;

}  // namespace av
