/*
 * Runs a live scanning screen: a capture session feeds a preview, and a frame view above it draws
 * the dimmed surroundings, the corners and a moving line. viewDidLoad builds these parts; each
 * appearance starts the session after a delay, and the preview is connected and the line set
 * moving once the camera reports ready. Codes from the session and from still pictures both end in
 * scanResultWithArray. Leaving the screen clears visible_, which the delayed start and the ready
 * callback check before they go on.
 */
#include "app/tools/ScanBaseViewController.h"

#include <cmath>

#include "ns/Dispatch.h"
#include "ns/RunLoop.h"

ZEL_DEFINE_CLASS(ScanBaseViewController)
ZEL_DEFINE_CLASS(ScanFrameView)

namespace scan_base_detail {
// One sweep of the line from the frame's top to its bottom.
constexpr double kSweepSeconds = 2.4, kLineStep = 1.0 / 30, kLineHeight = 6;
}  // namespace scan_base_detail

// Centres the frame, then lifts it by centerUpOffset. With bounds of 320 x 568, a side offset of
// 60, ratio 1 and a lift of 44, the width and height are 200 and y is 284 - 100 - 44 = 140. A
// ratio of 2 halves the height to 100 and gives y 190; a ratio of zero or less means a square.
cg::Rect ScanViewStyle::scanRect(const cg::Rect& bounds) const {
    const double side = std::floor(xScanRetangleOffset);
    const double w = std::max(0.0, bounds.size.width - 2 * side);
    const double h = whRatio == 1 || whRatio <= 0 ? w : std::floor(w / whRatio);
    return {bounds.minX() + side, bounds.minY() + bounds.size.height / 2 - h / 2 - centerUpOffset, w, h};
}

// ---- Frame ----------------------------------------------------------------------

ScanFrameView::~ScanFrameView() {
    if (timer_) timer_->invalidate();
}

void ScanFrameView::setStyle(const ScanViewStyle& style) {
    style_ = style;
    build();
}

// Replaces all parts, since their number and colours come from the style. The order of adding is
// the drawing order: dimmed areas, outline, corner bars, then the line on top.
void ScanFrameView::build() {
    for (const auto& v : dims_) v->removeFromSuperview();
    for (const auto& v : corners_) v->removeFromSuperview();
    if (frameLine_) frameLine_->removeFromSuperview();
    if (line_) line_->removeFromSuperview();
    dims_.clear();
    corners_.clear();
    // The view covers the whole screen, so touches must pass through to what lies beneath.
    setUserInteractionEnabled(false);
    setBackgroundColor(ui::Color::clearColor());
    for (int i = 0; i < 4; ++i) {
        auto dim = ui::View::create();
        dim->setBackgroundColor(style_.notRecoginitonArea);
        addSubview(dim);
        dims_.push_back(dim);
    }
    frameLine_ = ui::View::create();
    frameLine_->setBackgroundColor(ui::Color::clearColor());
    frameLine_->layer()->setBorderColor(style_.colorRetangleLine);
    frameLine_->layer()->setBorderWidth(1);
    frameLine_->setHidden(!style_.isNeedShowRetangle);
    addSubview(frameLine_);
    for (int i = 0; i < 8; ++i) {
        auto bar = ui::View::create();
        bar->setBackgroundColor(style_.colorAngle);
        addSubview(bar);
        corners_.push_back(bar);
    }
    line_ = style_.animationImageName.empty()
                ? nullptr
                : ui::ImageView::createWithImage(ui::Image::imageNamed(style_.animationImageName));
    if (line_) {
        line_->setHidden(true);
        addSubview(line_);
    }
    setNeedsLayout();
    layoutIfNeeded();
}

void ScanFrameView::layoutSubviews() {
    ui::View::layoutSubviews();
    // Layout can come before a style has been set, when there are no parts to place yet.
    if (dims_.size() != 4) return;
    const cg::Rect b = bounds(), r = scanRect();
    // The side areas span only the frame's height, so no two areas overlap and a translucent
    // colour stays even. For a frame of {60, 140, 200, 200} in 320 x 568, the top is 140 high, the
    // bottom 228, and each side 60 wide.
    dims_[0]->setFrame({0, 0, b.size.width, std::max(0.0, r.minY())});
    dims_[1]->setFrame({0, r.maxY(), b.size.width, std::max(0.0, b.size.height - r.maxY())});
    dims_[2]->setFrame({0, r.minY(), std::max(0.0, r.minX()), r.size.height});
    dims_[3]->setFrame({r.maxX(), r.minY(), std::max(0.0, b.size.width - r.maxX()), r.size.height});
    frameLine_->setFrame(r);
    // Each corner: a horizontal and a vertical bar, inside the frame or astride its edge.
    const double w = style_.photoframeAngleW, h = style_.photoframeAngleH, t = style_.photoframeLineW;
    // Outside means moved out by the full bar thickness: with t 6 and the frame's left edge at 60,
    // the left bars start at 54 and the upright one ends at 60.
    const double o = style_.angleInside ? 0 : t;
    const double left = r.minX() - o, right = r.maxX() + o, top = r.minY() - o, bottom = r.maxY() + o;
    const cg::Rect bars[8] = {{left, top, w, t},          {left, top, t, h},          {right - w, top, w, t},
                              {right - t, top, t, h},     {left, bottom - t, w, t},   {left, bottom - h, t, h},
                              {right - w, bottom - t, w, t}, {right - t, bottom - h, t, h}};
    for (int i = 0; i < 8; ++i) corners_[std::size_t(i)]->setFrame(bars[i]);
    // Places the line again from phase_, so it keeps its relative height when the frame changes
    // size.
    if (line_) step();
}

void ScanFrameView::startScanAnimation() {
    // Without a line image there is nothing to move, and a running timer means the sweep is
    // already on, so repeated calls add no second timer.
    if (!line_ || timer_) return;
    line_->setHidden(false);
    phase_ = 0;
    std::weak_ptr<ScanFrameView> weak = self<ScanFrameView>();
    timer_ = ns::Timer::timerWithTimeInterval(scan_base_detail::kLineStep, true, [weak](ns::Timer&) {
        if (auto me = weak.lock()) {
            // One tick adds (1 / 30) / 2.4 = 1 / 72 of the way, so after 72 ticks the phase wraps
            // and the line jumps back to the top.
            me->phase_ = std::fmod(me->phase_ + scan_base_detail::kLineStep / scan_base_detail::kSweepSeconds, 1.0);
            me->step();
        }
    });
    ns::RunLoop::main().addTimer(timer_, ns::RunLoop::kCommonModes);
    step();
}

void ScanFrameView::stopScanAnimation() {
    if (timer_) timer_->invalidate();
    // Clearing the pointer is what lets the next startScanAnimation get past its check.
    timer_.reset();
    if (line_) line_->setHidden(true);
}

void ScanFrameView::step() {
    const cg::Rect r = scanRect();
    const double h = scan_base_detail::kLineHeight;
    line_->setFrame({r.minX() + 4, r.minY() + phase_ * std::max(0.0, r.size.height - h), r.size.width - 8, h});
}

// ---- Screen ---------------------------------------------------------------------

ScanBaseViewController::~ScanBaseViewController() {
    if (session_) session_->stop();
}

void ScanBaseViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::blackColor());
    session_ = CodeScanSession::create();
    session_->setCapturesImage(needScanImage_);
    std::weak_ptr<ScanBaseViewController> weak = self<ScanBaseViewController>();
    // The screen owns the session, so a strong capture here would keep both alive.
    session_->setResultHandler([weak](const std::vector<ScannedCode>& codes) {
        if (auto me = weak.lock()) me->scanResultWithArray(codes);
    });
    auto preview = CodePreviewView::createWithFrame(view()->bounds());
    preview->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
    preview_ = preview;
    view()->addSubview(preview_);
    frameView_ = ScanFrameView::createWithFrame(view()->bounds());
    frameView_->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
    frameView_->setStyle(style_);
    view()->addSubview(frameView_);
}

void ScanBaseViewController::setStyle(const ScanViewStyle& style) {
    style_ = style;
    if (frameView_) frameView_->setStyle(style_);
}

void ScanBaseViewController::setIsNeedScanImage(bool on) {
    needScanImage_ = on;
    if (session_) session_->setCapturesImage(on);
}

void ScanBaseViewController::viewDidAppear(bool animated) {
    ZelUIViewController::viewDidAppear(animated);
    visible_ = true;
    // The number tells this appearance from earlier ones. If the screen leaves and returns within
    // the delay, two starts are pending and visible_ is true for both, but only the latest number
    // matches.
    const long appearance = ++appearance_;
    std::weak_ptr<ScanBaseViewController> weak = self<ScanBaseViewController>();
    ns::dispatchAfter(kStartDelay, ns::mainQueue(), [weak, appearance] {
        auto me = weak.lock();
        if (me && me->visible_ && me->appearance_ == appearance) me->startScan();
    });
}

void ScanBaseViewController::viewWillDisappear(bool animated) {
    ZelUIViewController::viewWillDisappear(animated);
    visible_ = false;
    if (session_) session_->stop();
    if (frameView_) frameView_->stopScanAnimation();
}

void ScanBaseViewController::startScan() {
    if (!session_) return;
    std::weak_ptr<ScanBaseViewController> weak = self<ScanBaseViewController>();
    session_->start([weak](bool ready) {
        auto me = weak.lock();
        if (!me) return;
        if (!ready) {
            me->cameraStartFailed();
            return;
        }
        // The camera may become ready after the screen has left, so the session is stopped again
        // here.
        if (!me->visible_) {
            me->session_->stop();
            return;
        }
        // The cast holds because viewDidLoad creates preview_ as a CodePreviewView.
        static_cast<CodePreviewView&>(*me->preview_).showSession(me->session_);
        me->frameView_->startScanAnimation();
        // Later appearances start the session again, but cameraInitOver is called for the first
        // success only.
        const bool first = !me->cameraReady_;
        me->cameraReady_ = true;
        if (first) me->cameraInitOver();
    });
}

void ScanBaseViewController::reStartDevice() {
    if (!session_) return;
    // A running session only needs to resume reading; a stopped one needs the full start, and only
    // while the screen is visible.
    if (session_->isRunning()) {
        session_->resumeReading();
        if (frameView_) frameView_->startScanAnimation();
    } else if (visible_) {
        startScan();
    }
}

void ScanBaseViewController::recognizeImageWithImage(const ui::ImagePtr& image) {
    auto codes = CodeScanSession::readImage(image, session_ ? session_->codeTypes() : std::vector<std::string>{}, true);
    std::weak_ptr<ScanBaseViewController> weak = self<ScanBaseViewController>();
    // The result is delivered later on the main queue, even when no code was found, so
    // scanResultWithArray does not run inside this call.
    ns::dispatchAsync(ns::mainQueue(), [weak, codes = std::move(codes)] {
        if (auto me = weak.lock()) me->scanResultWithArray(codes);
    });
}

void ScanBaseViewController::openOrCloseFlash() {
    if (!session_) return;
    // The state is asked of the session, not kept here, so the switch follows the real torch mode;
    // any mode but On counts as off.
    session_->setTorchMode(isOpenFlash() ? av::CaptureTorchMode::Off : av::CaptureTorchMode::On);
}

bool ScanBaseViewController::isOpenFlash() const {
    return session_ && session_->torchMode() == av::CaptureTorchMode::On;
}

double ScanBaseViewController::maxVideoScale() const { return session_ ? session_->maxZoomFactor() : 1; }

void ScanBaseViewController::setVideoScale(double scale) {
    // Before the view has loaded the scale is dropped, not kept for later as the style and the
    // image flag are.
    if (session_) session_->setZoomFactor(scale);
}

bool ScanBaseViewController::isGetPhotoPermission() { return true; }
