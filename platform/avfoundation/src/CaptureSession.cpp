#include "av/CaptureSession.h"

#include <algorithm>
#include <cmath>

#include "av/CameraFeed.h"
#include "av/CaptureVideoPreviewLayer.h"
#include "ns/NotificationCenter.h"
#include "ns/RunLoop.h"

namespace av {

ZEL_DEFINE_CLASS_NAMED(CaptureConnection, "AVCaptureConnection")
ZEL_DEFINE_CLASS_NAMED(CaptureDeviceInput, "AVCaptureDeviceInput")
ZEL_DEFINE_CLASS_NAMED(CaptureOutput, "AVCaptureOutput")
ZEL_DEFINE_CLASS_NAMED(CaptureSession, "AVCaptureSession")

std::shared_ptr<CaptureDeviceInput> CaptureDeviceInput::deviceInputWithDevice(const CaptureDevicePtr& device,
                                                                              ns::ErrorPtr* error) {
    auto fail = [&](long code, const char* why) -> std::shared_ptr<CaptureDeviceInput> {
        if (error) *error = std::make_shared<ns::Error>(kErrorDomain, code, why);
        return nullptr;
    };
    if (!device || !device->isConnected()) return fail(kErrorDeviceNotConnected, "Cannot use the camera");
    // The first use asks, as the system does.
    if (CaptureDevice::authorizationStatusForMediaType(kMediaTypeVideo) == AuthorizationStatus::NotDetermined)
        CaptureDevice::requestAccessForMediaType(kMediaTypeVideo, nullptr);
    if (CaptureDevice::authorizationStatusForMediaType(kMediaTypeVideo) != AuthorizationStatus::Authorized)
        return fail(kErrorApplicationIsNotAuthorizedToUseDevice, "The application is not authorized to use the camera");
    auto input = create();
    input->device_ = device;
    return input;
}

CaptureConnectionPtr CaptureOutput::connectionWithMediaType(const std::string& mediaType) const {
    return mediaType == kMediaTypeVideo ? connection_ : nullptr;
}

CaptureSession::~CaptureSession() {
    // Its layers hold it, so none is left; its outputs may outlive it.
    if (timer_) timer_->invalidate();
    for (auto& o : outputs_) o->session_ = nullptr;
}

bool CaptureSession::canSetSessionPreset(const std::string& preset) const {
    for (const char* p :
         {kCaptureSessionPresetPhoto, kCaptureSessionPresetHigh, kCaptureSessionPresetMedium, kCaptureSessionPresetLow,
          kCaptureSessionPreset640x480, kCaptureSessionPreset1280x720, kCaptureSessionPreset1920x1080})
        if (preset == p) return true;
    return false;
}

void CaptureSession::setSessionPreset(const std::string& preset) {
    if (canSetSessionPreset(preset)) preset_ = preset;
}

bool CaptureSession::canAddInput(const CaptureDeviceInputPtr& input) const { return input && inputs_.empty(); }

void CaptureSession::addInput(const CaptureDeviceInputPtr& input) {
    if (canAddInput(input)) inputs_.push_back(input);
}

void CaptureSession::removeInput(const CaptureDeviceInputPtr& input) {
    inputs_.erase(std::remove(inputs_.begin(), inputs_.end(), input), inputs_.end());
}

bool CaptureSession::canAddOutput(const CaptureOutputPtr& output) const {
    return output && !output->session_ && std::find(outputs_.begin(), outputs_.end(), output) == outputs_.end();
}

void CaptureSession::addOutput(const CaptureOutputPtr& output) {
    if (!canAddOutput(output)) return;
    output->session_ = this;
    output->connection_ = CaptureConnection::create();
    outputs_.push_back(output);
    output->addedToSession();
}

void CaptureSession::removeOutput(const CaptureOutputPtr& output) {
    auto it = std::find(outputs_.begin(), outputs_.end(), output);
    if (it == outputs_.end()) return;
    auto gone = *it;
    outputs_.erase(it);
    gone->session_ = nullptr;
    gone->connection_.reset();
    gone->sessionStopped();
}

CaptureDevicePtr CaptureSession::device() const { return inputs_.empty() ? nullptr : inputs_.front()->device(); }

void CaptureSession::startRunning() {
    if (running_) return;
    running_ = true;
    std::weak_ptr<CaptureSession> weak = self<CaptureSession>();
    timer_ = ns::Timer::timerWithTimeInterval(1.0 / CameraFeed::framesPerSecond(), true, [weak](ns::Timer&) {
        if (auto s = weak.lock()) s->tick();
    });
    ns::RunLoop::main().addTimer(timer_, ns::RunLoop::kCommonModes);
    ns::NotificationCenter::defaultCenter()->postNotificationName(kCaptureSessionDidStartRunningNotification,
                                                                  self<CaptureSession>());
}

void CaptureSession::stopRunning() {
    if (!running_) return;
    running_ = false;
    if (timer_) timer_->invalidate();
    timer_.reset();
    const auto keep = self<CaptureSession>();
    for (const auto& output : std::vector<CaptureOutputPtr>(outputs_)) output->sessionStopped();
    ns::NotificationCenter::defaultCenter()->postNotificationName(kCaptureSessionDidStopRunningNotification,
                                                                  self<CaptureSession>());
}

void CaptureSession::addPreviewLayer(CaptureVideoPreviewLayer* layer) {
    if (std::find(layers_.begin(), layers_.end(), layer) == layers_.end()) layers_.push_back(layer);
}

void CaptureSession::removePreviewLayer(CaptureVideoPreviewLayer* layer) {
    layers_.erase(std::remove(layers_.begin(), layers_.end(), layer), layers_.end());
}

void CaptureSession::tick() {
    auto device = this->device();
    if (!running_ || !device || !device->isConnected()) return;
    cg::ImageRef frame = CameraFeed::nextFrame();
    if (!frame) return;
    // The zoom takes the middle of the picture, as a longer lens would; an
    // unchanged picture gives the same frame, which outputs need not read again.
    const double zoom = device->videoZoomFactor();
    if (frame == sourceFrame_ && zoom == sourceZoom_ && lastFrame_) {
        frame = lastFrame_;
    } else {
        sourceFrame_ = frame;
        sourceZoom_ = zoom;
        if (zoom > 1.0001) {
            const double w = std::floor(double(frame->width()) / zoom), h = std::floor(double(frame->height()) / zoom);
            const cg::Rect middle{std::floor((double(frame->width()) - w) / 2),
                                  std::floor((double(frame->height()) - h) / 2), w, h};
            if (auto cut = frame->createWithImageInRect(middle)) frame = cut;
        }
    }
    lastFrame_ = frame;
    const auto keep = self<CaptureSession>();
    for (auto* layer : std::vector<CaptureVideoPreviewLayer*>(layers_))
        if (layer->connection() && layer->connection()->isEnabled()) layer->showFrame(frame);
    for (const auto& output : std::vector<CaptureOutputPtr>(outputs_))
        if (output->session_ == this && output->connection_ && output->connection_->isEnabled())
            output->captureFrame(frame);
}

}  // namespace av
