#include <algorithm>

#include "av/CaptureMetadataOutput.h"
#include "av/CaptureStillImageOutput.h"
#include "ns/Dispatch.h"
#include "ui/Image.h"

namespace av {

ZEL_DEFINE_CLASS_NAMED(MetadataMachineReadableCodeObject, "AVMetadataMachineReadableCodeObject")
ZEL_DEFINE_CLASS_NAMED(CaptureMetadataOutput, "AVCaptureMetadataOutput")
ZEL_DEFINE_CLASS_NAMED(CaptureStillImageOutput, "AVCaptureStillImageOutput")

std::shared_ptr<MetadataMachineReadableCodeObject> MetadataMachineReadableCodeObject::createWithCode(ReadCode code) {
    auto o = create();
    o->code_ = std::move(code);
    return o;
}

// ---- Metadata -------------------------------------------------------------------

std::vector<std::string> CaptureMetadataOutput::availableMetadataObjectTypes() const {
    if (!session_ || !session_->device()) return {};
    return readableCodeTypes();
}

void CaptureMetadataOutput::setMetadataObjectTypes(std::vector<std::string> types) {
    const auto& known = readableCodeTypes();
    types.erase(
        std::remove_if(types.begin(), types.end(),
                       [&](const std::string& t) { return std::find(known.begin(), known.end(), t) == known.end(); }),
        types.end());
    types_ = std::move(types);
    readFrame_.reset();
}

void CaptureMetadataOutput::setRectOfInterest(const cg::Rect& rect) {
    rectOfInterest_ = rect;
    readFrame_.reset();
}

void CaptureMetadataOutput::captureFrame(const cg::ImageRef& frame) {
    if (types_.empty() || !frame) return;
    if (frame != readFrame_) {
        readFrame_ = frame;
        readCodes_ = readCodes(*frame, types_, rectOfInterest_);
    }
    if (readCodes_.empty()) return;
    auto d = metadataObjectsDelegate();
    if (!d) return;
    std::vector<MetadataObjectPtr> objects;
    for (const ReadCode& c : readCodes_) objects.push_back(MetadataMachineReadableCodeObject::createWithCode(c));
    const auto keep = self<CaptureMetadataOutput>();
    d->captureOutputDidOutputMetadataObjects(*this, objects, connection_);
}

// ---- Still pictures -------------------------------------------------------------------

void CaptureStillImageOutput::captureStillImageAsynchronouslyFromConnection(const CaptureConnectionPtr& connection,
                                                                            Handler handler) {
    (void)connection;
    if (!handler) return;
    if (!session_ || !session_->isRunning() || !session_->device()) {
        auto error = std::make_shared<ns::Error>(kErrorDomain, kErrorSessionNotRunning, "The session is not running");
        ns::dispatchAsync(ns::mainQueue(), [handler = std::move(handler), error] { handler(nullptr, error); });
        return;
    }
    pending_.push_back(std::move(handler));
}

void CaptureStillImageOutput::captureFrame(const cg::ImageRef& frame) {
    auto handlers = std::move(pending_);
    pending_.clear();
    const auto keep = self<CaptureStillImageOutput>();
    for (auto& h : handlers) h(frame, nullptr);
}

void CaptureStillImageOutput::sessionStopped() {
    auto handlers = std::move(pending_);
    pending_.clear();
    if (handlers.empty()) return;
    auto error = std::make_shared<ns::Error>(kErrorDomain, kErrorSessionNotRunning, "The session is not running");
    ns::dispatchAsync(ns::mainQueue(), [handlers = std::move(handlers), error] {
        for (const auto& h : handlers) h(nullptr, error);
    });
}

ns::Data CaptureStillImageOutput::jpegStillImageNSDataRepresentation(const cg::ImageRef& image) {
    if (!image) return {};
    return ui::ImageJPEGRepresentation(ui::Image::imageWithCGImage(image), 0.9).value_or(ns::Data{});
}

}  // namespace av
