/*
 * Runs the rear camera and hands the codes of one frame at a time to the result handler. start
 * settles the camera permission, setUpCamera builds the capture session once, and
 * captureOutputDidOutputMetadataObjects receives what is read. It clears reading_ before each
 * delivery, so later frames are dropped while the camera runs on, until resumeReading or start
 * sets the flag again. Code types and region are kept in members and applied when the output is
 * made, so they can be set before the first start; torch and zoom need a device and otherwise do
 * nothing.
 */
#include "app/tools/CodeScanSession.h"

#include <algorithm>

#include "av/CodeReader.h"
#include "ns/Clock.h"
#include "ns/Dispatch.h"

ZEL_DEFINE_CLASS(CodeScanSession)
ZEL_DEFINE_CLASS(CodePreviewView)

namespace code_scan_detail {

cg::Rect unitCut(const cg::Rect& r) {
    // Clamping the edges, not the size, cuts the rectangle without shifting it: {-0.5, 0.25, 1,
    // 0.5} has x edges -0.5 and 0.5 and becomes {0, 0.25, 0.5, 0.5}. A rectangle wholly outside
    // ends with no width or no height.
    const double x0 = std::clamp(r.minX(), 0.0, 1.0), y0 = std::clamp(r.minY(), 0.0, 1.0);
    const double x1 = std::clamp(r.maxX(), 0.0, 1.0), y1 = std::clamp(r.maxY(), 0.0, 1.0);
    return {x0, y0, std::max(0.0, x1 - x0), std::max(0.0, y1 - y0)};
}

}  // namespace code_scan_detail

void CodeScanSession::setCodeTypes(std::vector<std::string> types) {
    types_ = std::move(types);
    applyTypes();
}

// The switched-off types are a list apart from types_, so they stay off after a later
// setCodeTypes. Enabling a type that a non-empty types_ lacks does not add it.
void CodeScanSession::setCodeTypeEnabled(const std::string& type, bool enabled) {
    disabled_.erase(std::remove(disabled_.begin(), disabled_.end(), type), disabled_.end());
    if (!enabled) disabled_.push_back(type);
    applyTypes();
}

void CodeScanSession::setRegionOfInterest(const cg::Rect& unitRect) {
    region_ = code_scan_detail::unitCut(unitRect);
    if (output_) output_->setRectOfInterest(region_);
}

void CodeScanSession::applyTypes() {
    // Before the camera is set up the choice is only stored; setUpCamera calls this again once the
    // output exists.
    if (!output_) return;
    std::vector<std::string> chosen = types_.empty() ? av::readableCodeTypes() : types_;
    chosen.erase(std::remove_if(chosen.begin(), chosen.end(),
                                [&](const std::string& t) {
                                    return std::find(disabled_.begin(), disabled_.end(), t) != disabled_.end();
                                }),
                 chosen.end());
    output_->setMetadataObjectTypes(std::move(chosen));
}

bool CodeScanSession::setUpCamera() {
    if (session_) return session_->device() != nullptr;
    auto camera = av::CaptureDevice::deviceWithPosition(av::CaptureDevicePosition::Back);
    if (!camera) return false;
    auto input = av::CaptureDeviceInput::deviceInputWithDevice(camera);
    if (!input) return false;
    // Assigned only after camera and input were both obtained, so a failed attempt leaves session_
    // null and the next start tries again.
    session_ = av::CaptureSession::create();
    session_->setSessionPreset(av::kCaptureSessionPresetHigh);
    session_->addInput(input);
    output_ = av::CaptureMetadataOutput::create();
    session_->addOutput(output_);
    output_->setMetadataObjectsDelegate(self<CodeScanSession>());
    output_->setRectOfInterest(region_);
    applyTypes();
    // A layer requested before the first start was made without a session and gets it here;
    // previewLayer covers the opposite order.
    if (preview_) preview_->setSession(session_);
    return true;
}

void CodeScanSession::start(StartHandler done) {
    // Set at once, before the permission is known, which is also how start resumes a paused
    // reading on a running camera.
    reading_ = true;
    std::weak_ptr<CodeScanSession> weak = self<CodeScanSession>();
    auto run = [weak, done = std::move(done)](bool granted) {
        auto me = weak.lock();
        // If the session object is gone before the answer comes, done is not called at all.
        if (!me) return;
        const bool ready = granted && me->setUpCamera();
        if (ready) me->session_->startRunning();
        if (done) done(ready);
    };
    const auto status = av::CaptureDevice::authorizationStatusForMediaType(av::kMediaTypeVideo);
    if (status == av::AuthorizationStatus::NotDetermined) {
        av::CaptureDevice::requestAccessForMediaType(av::kMediaTypeVideo, std::move(run));
        return;
    }
    const bool granted = status == av::AuthorizationStatus::Authorized;
    // Queued even though the answer is known, so done does not run inside start and the caller can
    // finish its own setup first.
    ns::dispatchAsync(ns::mainQueue(), [run = std::move(run), granted] { run(granted); });
}

void CodeScanSession::stop() {
    // The capture session is kept, so the next start runs it again without building it anew.
    if (session_) session_->stopRunning();
}

av::CaptureDevicePtr CodeScanSession::device() const { return session_ ? session_->device() : nullptr; }

const av::CaptureVideoPreviewLayerPtr& CodeScanSession::previewLayer() {
    if (!preview_) {
        preview_ = av::CaptureVideoPreviewLayer::create();
        preview_->setVideoGravity(av::kLayerVideoGravityResizeAspectFill);
        if (session_) preview_->setSession(session_);
    }
    return preview_;
}

bool CodeScanSession::hasTorch() const {
    auto d = device();
    return d && d->hasTorch();
}

av::CaptureTorchMode CodeScanSession::torchMode() const {
    auto d = device();
    return d ? d->torchMode() : av::CaptureTorchMode::Off;
}

void CodeScanSession::setTorchMode(av::CaptureTorchMode mode) {
    // The device takes changes only under its configuration lock; if the lock is refused, the mode
    // is dropped without notice.
    if (auto d = device(); d && d->lockForConfiguration()) {
        d->setTorchMode(mode);
        d->unlockForConfiguration();
    }
}

double CodeScanSession::maxZoomFactor() const {
    auto d = device();
    return d ? d->videoMaxZoomFactor() : 1;
}

void CodeScanSession::setZoomFactor(double factor) {
    // The factor is passed on unchecked, so callers keep it between 1 and maxZoomFactor().
    if (auto d = device(); d && d->lockForConfiguration()) {
        d->setVideoZoomFactor(factor);
        d->unlockForConfiguration();
    }
}

std::vector<ScannedCode> CodeScanSession::readImage(const ui::ImagePtr& image, const std::vector<std::string>& types,
                                                    bool withImage, const cg::Rect& unitRegion) {
    std::vector<ScannedCode> out;
    if (!image) return out;
    // A CGImage carries no orientation, so the pixels are turned upright first, and unitRegion is
    // measured on the upright picture. The results carry the image as it was passed in.
    auto upright = image->imageWithUpOrientation();
    if (!upright || !upright->CGImage()) return out;
    for (auto& c : av::readCodes(*upright->CGImage(), types, code_scan_detail::unitCut(unitRegion)))
        out.push_back({std::move(c.text), std::move(c.type), withImage ? image : nullptr});
    return out;
}

void CodeScanSession::captureOutputDidOutputMetadataObjects(av::CaptureOutput&,
                                                            const std::vector<av::MetadataObjectPtr>& objects,
                                                            const av::CaptureConnectionPtr&) {
    if (!reading_ || objects.empty()) return;
    const double now = ns::Clock::mediaTime();
    // Only the first code of a frame is compared. With the interval of 3 seconds, a text delivered
    // at 10.0 is ignored at 12.9 and delivered again at 13.0; ignored frames do not renew the
    // time, so a code held before the lens does come back.
    const std::string& first = objects.front()->stringValue();
    // The same code still before the lens right after it was answered.
    if (first == lastText_ && now - lastTextTime_ < repeatInterval_) return;
    ui::ImagePtr picture;
    if (capturesImage_ && session_ && session_->lastFrame()) picture = ui::Image::imageWithCGImage(session_->lastFrame());
    std::vector<ScannedCode> codes;
    for (const auto& o : objects) codes.push_back({o->stringValue(), o->type(), picture});
    // Paused and noted before the handler runs, so that a handler may call resumeReading itself;
    // done afterwards, this line would undo its call.
    reading_ = false;
    lastText_ = first;
    lastTextTime_ = now;
    // The handler may release the last owner of this session.
    const auto keep = self<CodeScanSession>();
    if (resultHandler_) resultHandler_(codes);
}

void CodePreviewView::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    setBackgroundColor(ui::Color::blackColor());
    setClipsToBounds(true);
}

void CodePreviewView::showSession(const std::shared_ptr<CodeScanSession>& session) {
    // Taking the old layer out first lets the same session be shown repeatedly, as CodeReaderView
    // does at each successful start.
    if (layer_) layer_->removeFromSuperlayer();
    layer_ = session ? session->previewLayer() : nullptr;
    if (!layer_) return;
    // Index 0 puts the picture beneath the layers of any subviews.
    layer()->insertSublayerAtIndex(layer_, 0);
    layer_->setFrame(bounds());
}

void CodePreviewView::layoutSubviews() {
    ui::View::layoutSubviews();
    // The layer is no view and has no autoresizing mask, so it is fitted again at each layout.
    if (layer_) layer_->setFrame(bounds());
}
