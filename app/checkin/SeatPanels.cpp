// The seat screen's strips, its seat panel and the guide layer.

#include "app/checkin/CheckinViews.h"
#include "app/checkin/SeatDetailView.h"
#include "app/checkin/SeatHeaderView.h"
#include "app/checkin/SeatInfoView.h"
#include "app/checkin/WindowIntroductionView.h"

#include <algorithm>

#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Application.h"
#include "ui/Image.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/Window.h"

ZEL_DEFINE_CLASS(SeatHeaderView)
ZEL_DEFINE_CLASS(SeatInfoView)
ZEL_DEFINE_CLASS(SeatDetailView)
ZEL_DEFINE_CLASS(WindowIntroductionView)

namespace seat_panels_detail {
// Scales a horizontal measure by the screen's width factor. The header strip uses it for x and
// width only; heights come from the frame.
double X(double v) { return v * ZelScreenMetrics::scaleX(); }
}  // namespace seat_panels_detail

void SeatHeaderView::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    using seat_panels_detail::X;
    setBackgroundColor(ui::Color::colorWithWhite(0, 0.2));
    const double h = frame.size.height;
    // Each label spans the strip's full height, and the x and width given are unscaled.
    auto make = [&](double x, double w) {
        auto l = checkinViews::label({X(x), 0, X(w), h}, 15, "#ffffff");
        addSubview(l);
        return l;
    };
    flightLabel = make(24, 68);
    seatTypeLabel = make(93, 40);
    timeLabel = make(180, 45);
    dateLabel = make(228, 85);
}

void SeatInfoView::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    setBackgroundColor(ui::Color::colorWithWhite(1, 0.5));
    // Everything that belongs to the card goes inside this control, so its 224 by 54 area acts as
    // a single touch target.
    card_ = ui::Control::createWithFrame({0, 0, 224, 54});
    card_->addSubview(checkinViews::label({22, 0, 57, 27}, 12, "#7a7f83", "常客卡号"));
    userNumberLabel = checkinViews::label({22, 27, 145, 27}, 15, "#7a7f83");
    card_->addSubview(userNumberLabel);
    imageEdit = ui::ImageView::createWithImage(ui::Image::imageNamed("checkin_card_edit"));
    cg::Rect e = imageEdit->frame();
    // Only the origin is replaced; the size stays the one the image view took from its picture.
    e.origin = {170, 20};
    imageEdit->setFrame(e);
    card_->addSubview(imageEdit);
    // The children must not take touches themselves, or a touch on the number or the edit picture
    // would not reach the card control. Children added after this loop would need the same
    // treatment.
    for (const auto& v : card_->subviews()) v->setUserInteractionEnabled(false);
    addSubview(card_);

    // Placed from the right edge: with a frame 320 wide the badge starts at 210, which is left of
    // the card's right end at 224.
    auto badge = ui::ImageView::createWithFrame({frame.size.width - 110, 0, 110, 54});
    badge->setImage(ui::Image::imageNamed("checkin_seat_bg"));
    auto icon = ui::ImageView::createWithImage(ui::Image::imageNamed("checkin_seat_icon"));
    icon->setCenter({22, 27});
    badge->addSubview(icon);
    seatNumberLabel = checkinViews::label({44, 0, 66, 54}, 30, "#f7f4f2");
    badge->addSubview(seatNumberLabel);
    addSubview(badge);
    // Starts at 54, directly below the card and the badge, which are both 54 high.
    auto line = ui::View::createWithFrame({0, 54, frame.size.width, 0.5});
    line->setBackgroundColor(ui::Color::colorWithWhite(1, 0.5));
    addSubview(line);
}

// The card control is made in initWithFrame, so the view must be initialised before an action is
// added.
void SeatInfoView::addTarget(ZelAction action) { zelAddAction(*card_, std::move(action)); }

void SeatDetailView::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    const double h = frame.size.height;
    // The height of 0 is a placeholder. The scaled y origin is known only after this call, and the
    // height is then set to reach the panel's bottom edge.
    seatIconImageView = ui::ImageView::createWithFrame(AdaptiveRectMake(38, 6, 43, 0));
    cg::Rect r = seatIconImageView->frame();
    // A panel shorter than the icon's y origin gives a height of 0, not a negative one.
    r.size.height = std::max(0.0, h - r.origin.y);
    seatIconImageView->setFrame(r);
    // Centred without stretching, because the view's height follows the panel and not the picture.
    seatIconImageView->setContentMode(ui::ViewContentMode::Center);
    addSubview(seatIconImageView);
    seatNumberLabel = checkinViews::label(AdaptiveRectMake(97, 18, 100, 18), ZelScreenMetrics::fontSize320(18), "#484848");
    addSubview(seatNumberLabel);
    seatDesLabel = checkinViews::label(AdaptiveRectMake(97, 37, 200, 13), ZelScreenMetrics::fontSize320(12), "#484848");
    addSubview(seatDesLabel);
}

void WindowIntroductionView::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    setBackgroundColor(ui::Color::colorWithWhite(0, 0.7));
    setUserInteractionEnabled(true);
    // The view owns the recognizer and the recognizer owns the action, so a strong pointer here
    // would form a cycle and keep the layer alive after it is dismissed.
    std::weak_ptr<WindowIntroductionView> weak = self<WindowIntroductionView>();
    addGestureRecognizer(ui::GestureRecognizer::createWithAction<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (auto s = weak.lock()) s->dismiss();
    }));
}

void WindowIntroductionView::addGuidePicture(const char* name, const cg::Rect& frame) {
    auto picture = ui::ImageView::createWithFrame(frame);
    picture->setImage(ui::Image::imageNamed(name));
    // The picture carries its own tap recognizer, which receives touches only while interaction is
    // on. A tap on the picture therefore closes the layer just as a tap beside it does.
    picture->setUserInteractionEnabled(true);
    std::weak_ptr<WindowIntroductionView> weak = self<WindowIntroductionView>();
    picture->addGestureRecognizer(ui::GestureRecognizer::createWithAction<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (auto s = weak.lock()) s->dismiss();
    }));
    addSubview(picture);
}

void WindowIntroductionView::show() {
    auto window = ui::Application::sharedApplication()->keyWindow();
    // Without a key window nothing is shown and the caller is not told.
    if (!window) return;
    window->addSubview(self<WindowIntroductionView>());
    window->bringSubviewToFront(this);
}

void WindowIntroductionView::dismiss() {
    auto window = ui::Application::sharedApplication()->keyWindow();
    // Acts only while the layer is a direct child of the key window, so a second call after the
    // removal does nothing.
    if (!window || superview() != window.get()) return;
    removeFromSuperview();
}
