#include "av/CaptureVideoPreviewLayer.h"

#include <algorithm>

#include "ca/Transaction.h"

namespace av {

ZEL_DEFINE_CLASS_NAMED(CaptureVideoPreviewLayer, "AVCaptureVideoPreviewLayer")

CaptureVideoPreviewLayer::~CaptureVideoPreviewLayer() {
    if (session_) session_->removePreviewLayer(this);
}

std::shared_ptr<CaptureVideoPreviewLayer> CaptureVideoPreviewLayer::layerWithSession(const CaptureSessionPtr& session) {
    auto layer = create();
    layer->setContentsGravity(ca::ContentsGravity::ResizeAspect);
    layer->setMasksToBounds(true);
    layer->setBackgroundColor(ui::Color::blackColor());
    layer->setSession(session);
    return layer;
}

void CaptureVideoPreviewLayer::setSession(CaptureSessionPtr session) {
    if (session_) session_->removePreviewLayer(this);
    session_ = std::move(session);
    if (session_) session_->addPreviewLayer(this);
}

void CaptureVideoPreviewLayer::setVideoGravity(const std::string& gravity) {
    if (gravity == kLayerVideoGravityResizeAspectFill)
        setContentsGravity(ca::ContentsGravity::ResizeAspectFill);
    else if (gravity == kLayerVideoGravityResize)
        setContentsGravity(ca::ContentsGravity::Resize);
    else if (gravity == kLayerVideoGravityResizeAspect)
        setContentsGravity(ca::ContentsGravity::ResizeAspect);
    else
        return;
    gravity_ = gravity;
}

void CaptureVideoPreviewLayer::showFrame(const cg::ImageRef& frame) {
    // A new frame replaces the last at once, never cross-faded.
    ca::Transaction::begin();
    ca::Transaction::setDisableActions(true);
    frameSize_ = {double(frame->width()), double(frame->height())};
    setContents(frame);
    ca::Transaction::commit();
}

cg::Rect CaptureVideoPreviewLayer::pictureRect() const {
    const cg::Rect b = bounds();
    const cg::Size f = frameSize_.width > 0 && frameSize_.height > 0 ? frameSize_ : b.size;
    if (gravity_ == kLayerVideoGravityResize || f.width <= 0 || f.height <= 0) return b;
    const double sx = b.size.width / f.width, sy = b.size.height / f.height;
    const double s = gravity_ == kLayerVideoGravityResizeAspectFill ? std::max(sx, sy) : std::min(sx, sy);
    const cg::Size size{f.width * s, f.height * s};
    return {b.origin.x + (b.size.width - size.width) / 2, b.origin.y + (b.size.height - size.height) / 2, size.width,
            size.height};
}

cg::Rect CaptureVideoPreviewLayer::metadataOutputRectOfInterestForRect(const cg::Rect& layerRect) const {
    const cg::Rect p = pictureRect();
    if (p.size.width <= 0 || p.size.height <= 0) return {0, 0, 1, 1};
    return {(layerRect.origin.x - p.origin.x) / p.size.width, (layerRect.origin.y - p.origin.y) / p.size.height,
            layerRect.size.width / p.size.width, layerRect.size.height / p.size.height};
}

cg::Rect CaptureVideoPreviewLayer::rectForMetadataOutputRectOfInterest(const cg::Rect& unitRect) const {
    const cg::Rect p = pictureRect();
    return {p.origin.x + unitRect.origin.x * p.size.width, p.origin.y + unitRect.origin.y * p.size.height,
            unitRect.size.width * p.size.width, unitRect.size.height * p.size.height};
}

MetadataObjectPtr CaptureVideoPreviewLayer::transformedMetadataObjectForMetadataObject(
    const MetadataObjectPtr& object) const {
    if (!object) return nullptr;
    ReadCode code{object->type(), object->stringValue(), rectForMetadataOutputRectOfInterest(object->bounds()), {}};
    const cg::Rect p = pictureRect();
    for (const cg::Point& c : object->corners())
        code.corners.push_back({p.origin.x + c.x * p.size.width, p.origin.y + c.y * p.size.height});
    return MetadataMachineReadableCodeObject::createWithCode(std::move(code));
}

}  // namespace av
