/*
 * Joins a CodeScanSession and a CodePreviewView in one view: initWithFrame makes both, start asks
 * the session for the camera, and codes come back through the result handler to the weakly held
 * delegate. initWithFrame must run before start, stop and the torch or crop calls, which use
 * session_ unchecked. The torch mode asked for is kept here, because the session can set it only
 * once it has a camera.
 */
#include "app/tools/CodeReaderView.h"

ZEL_DEFINE_CLASS(CodeReaderView)

CodeReaderView::~CodeReaderView() {
    if (session_) session_->stop();
}

void CodeReaderView::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    setBackgroundColor(ui::Color::blackColor());
    setClipsToBounds(true);
    session_ = CodeScanSession::create();
    session_->setCapturesImage(true);
    preview_ = CodePreviewView::createWithFrame(bounds());
    preview_->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
    preview_->showSession(session_);
    addSubview(preview_);
    // The session keeps this handler and the view owns the session, so a strong pointer would form
    // a cycle and the destructor would never stop the camera.
    std::weak_ptr<CodeReaderView> weak = self<CodeReaderView>();
    session_->setResultHandler([weak](const std::vector<ScannedCode>& codes) {
        auto me = weak.lock();
        if (!me) return;
        if (auto d = me->readerDelegate())
            d->readerViewDidReadSymbols(*me, codes, codes.empty() ? nullptr : codes.front().image);
    });
}

void CodeReaderView::start() {
    std::weak_ptr<CodeReaderView> weak = self<CodeReaderView>();
    session_->start([weak](bool ready) {
        auto me = weak.lock();
        if (!me || !ready) return;
        me->preview_->showSession(me->session_);
        // A mode set before the camera existed reached no device, so it is sent again now.
        if (me->wantedTorch_ != kTorchOff) me->setTorchMode(me->wantedTorch_);
    });
}

void CodeReaderView::stop() { session_->stop(); }

long CodeReaderView::torchMode() const {
    switch (session_->torchMode()) {
        case av::CaptureTorchMode::On: return kTorchOn;
        case av::CaptureTorchMode::Auto: return kTorchAuto;
        // Off from the session can also mean that there is no camera yet. In that case the wanted
        // mode is returned: after setTorchMode(2) and before the first start this gives 2.
        default: return session_->device() ? kTorchOff : wantedTorch_;
    }
}

void CodeReaderView::setTorchMode(long mode) {
    wantedTorch_ = mode;
    session_->setTorchMode(mode == kTorchOn     ? av::CaptureTorchMode::On
                           : mode == kTorchAuto ? av::CaptureTorchMode::Auto
                                                : av::CaptureTorchMode::Off);
}

void CodeReaderView::setScanCrop(const cg::Rect& crop) {
    session_->setRegionOfInterest(crop);
    // Read back because the session cuts the crop to the unit square: {-0.5, 0, 2, 1} is kept as
    // {0, 0, 1, 1}.
    scanCrop_ = session_->regionOfInterest();
}

void CodeReaderView::willRotateToInterfaceOrientation(ui::InterfaceOrientation orientation, double) {
    orientation_ = orientation;
    if (auto s = session_->captureSession())
        for (const auto& output : s->outputs())
            if (auto c = output->connectionWithMediaType(av::kMediaTypeVideo);
                c && orientation != ui::InterfaceOrientation::Unknown)
                c->setVideoOrientation(static_cast<av::CaptureVideoOrientation>(orientation));
}
