/*
 * Slides the bottom panels between their resting frame and a place below it, and runs the radar
 * sweep shown in one of them. The sweep is a chain in which each half schedules the next through
 * after, and it starts when the view enters a window. The scanning_ flag keeps that chain single
 * and is cleared when the chain finds itself off screen.
 */
#include "app/flightmap/MapOverView.h"

#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/Dispatch.h"
#include "ui/Font.h"
#include "ui/Image.h"

ZEL_DEFINE_CLASS(MapOverView)
ZEL_DEFINE_CLASS(PlanScanView)
ZEL_DEFINE_CLASS(AirportPlansView)

void MapOverView::moveToShow() {
    setFrame(defaultFrame_);
    tellDelegate();
}

// The hidden frame is worked out from the resting frame, not the current one, so hiding twice does
// not sink the panel further. A resting y of 400 with a height of 100 gives 510.
void MapOverView::moveToHide() {
    cg::Rect r = defaultFrame_;
    r.origin.y += r.size.height + 10;
    setFrame(r);
    tellDelegate();
}

void MapOverView::tellDelegate() {
    if (auto d = delegate()) d->viewUpdateFrame(*this, frame());
}

void PlanScanView::init() { initWithFrame({}); }

void PlanScanView::initWithFrame(const cg::Rect& frame) {
    ui::ImageView::initWithFrame(frame);
    setImage(ui::Image::imageNamed("radia_airportplan"));
    // The sweep picture comes to rest outside the bounds at both ends, and clipping is what hides
    // it there.
    setClipsToBounds(true);
    setBackgroundColor(ui::Color::clearColor());
    auto sweep = ui::Image::imageNamed("radia_plan_scan1");
    planscan_ = ui::ImageView::createWithImage(sweep);
    planscan_->setFrame({{0, 0}, sweep ? sweep->size() : cg::Size{0, 0}});
    addSubview(planscan_);
}

void PlanScanView::didMoveToWindow() {
    ui::ImageView::didMoveToWindow();
    // Leaving and returning within a pause finds scanning_ still true, so the pending chain goes
    // on and no second one starts.
    if (window() && !scanning_) {
        scanning_ = true;
        after(&PlanScanView::doAnimation);
    }
}

void PlanScanView::after(void (PlanScanView::*half)()) {
    std::weak_ptr<PlanScanView> weak = std::static_pointer_cast<PlanScanView>(shared_from_this());
    ns::dispatchAfter(1.0, ns::mainQueue(), [weak, half] {
        auto self = weak.lock();
        if (!self) return;
        // Off screen the sweep rests until the panel is shown again.
        if (!self->window()) {
            // Clearing the flag lets the next didMoveToWindow begin a new chain.
            self->scanning_ = false;
            return;
        }
        ((*self).*half)();
    });
}

// The closure keeps the image pointer itself, so callers must pass a string that outlives the
// call, such as a literal.
void PlanScanView::sweep(const char* image, bool down, void (PlanScanView::*next)()) {
    std::weak_ptr<PlanScanView> weak = std::static_pointer_cast<PlanScanView>(shared_from_this());
    ui::View::animateWithDuration(
        2.0,
        [weak, image, down] {
            auto self = weak.lock();
            if (!self) return;
            self->planscan_->setImage(ui::Image::imageNamed(image));
            cg::Rect f = self->planscan_->frame();
            // For a sweep 40 high in a view 60 high, y goes to 60 on the way down and to -40 on
            // the way up.
            f.origin.y = down ? self->bounds().size.height : -f.size.height;
            self->planscan_->setFrame(f);
        },
        [weak, next](bool) {
            if (auto self = weak.lock()) self->after(next);
        });
}

// Down to just below the view, then up to just above it.
void PlanScanView::doAnimation() { sweep("radia_plan_scan2", true, &PlanScanView::doAnimationUp); }
void PlanScanView::doAnimationUp() { sweep("radia_plan_scan1", false, &PlanScanView::doAnimation); }

void AirportPlansView::initWithFrame(const cg::Rect& frame) {
    MapOverView::initWithFrame(frame);
    setBackgroundColor(ui::Color::clearColor());
    auto bg = ui::ImageView::createWithImage(ui::Image::imageNamed("radia_airportplans_bg"));
    bg->setFrame(bounds());
    bg->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
    addSubview(bg);
    auto textBg = ui::ImageView::createWithImage(ui::Image::imageNamed("radia_airportplans_text_bg"));
    textBg->setFrame(AdaptiveRectMake(34, 10, 259, 30));
    addSubview(textBg);
    textLabel_ = ui::Label::createWithFrame(AdaptiveRectMake(64.5, 13, 200, 24));
    textLabel_->setTextAlignment(ui::TextAlignment::Center);
    textLabel_->setFont(ui::Font::systemFontOfSize(13.3));
    textLabel_->setTextColor(qorinColor::hexColor("14d0fe"));
    textLabel_->setBackgroundColor(ui::Color::clearColor());
    // Initial text, shown until setPlansText replaces it.
    textLabel_->setText("当前屏幕内有100架飞机");
    addSubview(textLabel_);
    scan_ = PlanScanView::createWithFrame<PlanScanView>(AdaptiveRectMake(9, 17, 17, 16.5));
    addSubview(scan_);
}

// Needs initWithFrame to have run, since the label is created there.
void AirportPlansView::setPlansText(const std::string& text) { textLabel_->setText(text); }
