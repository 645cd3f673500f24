#include "app/widgets/PopView.h"

#include "app/uifoundation/ZelGestureAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Application.h"
#include "ui/BezierPath.h"
#include "ui/Image.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/Window.h"

ZEL_DEFINE_CLASS(PopView)
ZEL_DEFINE_CLASS(PopViewControl)

void PopView::initWithFrame(const cg::Rect& panel) {
    ui::View::initWithFrame({0, 0, ZelScreenMetrics::screenWidth(), ZelScreenMetrics::screenHeight()});
    setBackgroundColor(ui::Color::clearColor());
    contentView_ = ui::View::createWithFrame(panel);
    contentView_->setClipsToBounds(true);
    contentView_->layer()->setCornerRadius(ZelScreenMetrics::length320(4));
    contentView_->setBackgroundColor(ui::Color::clearColor());
    addSubview(contentView_);
    auto tap = ui::GestureRecognizer::createWithAction<ui::TapGestureRecognizer>(
        zelGestureAction(self<PopView>(), &PopView::hidePopView));
    tap->setDelegate(std::static_pointer_cast<ui::GestureRecognizerDelegate>(self<PopView>()));
    addGestureRecognizer(tap);
}

std::optional<bool> PopView::gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch) {
    for (ui::View* v = touch.view().get(); v && v != this; v = v->superview())
        if (dynamic_cast<ui::Control*>(v)) return false;
    return std::nullopt;
}

void PopView::setArrowPosition(cg::Point p) {
    const double w = ZelScreenMetrics::length320(15), h = ZelScreenMetrics::length320(7);
    const double r = ZelScreenMetrics::length320(2.5);
    const cg::Point c = contentView_->frame().origin;
    const double a = p.x, b = p.y;
    ui::BezierPath path;
    path.moveToPoint({c.x + a, c.y + b + 1});
    path.addLineToPoint({c.x + a + w / 3, c.y + b - h});
    // A rounded tip rising r above the line y = c.y + b - h.
    path.addArcWithCenter({c.x + a + w / 2, c.y + b - h}, r, 4.084070449666731, 5.340707511102648, true);
    path.addLineToPoint({c.x + a + w, c.y + b + 1});
    path.addLineToPoint({c.x + a, c.y + b + 1});
    if (!arrowLayer_) {
        arrowLayer_ = ca::ShapeLayer::create();
        layer()->addSublayer(arrowLayer_);
    }
    arrowLayer_->setLineJoin(cg::LineJoin::Round);
    arrowLayer_->setPath(path.CGPath());
}

void PopView::showPopView() {
    removeFromSuperview();
    auto window = ui::Application::sharedApplication()->keyWindow();
    if (!window) return;
    window->addSubview(self<PopView>());
    window->bringSubviewToFront(this);
    if (arrowLayer_) arrowLayer_->setFillColor(contentView_->backgroundColor());
    setAlpha(0);
    std::weak_ptr<PopView> weak = self<PopView>();
    ui::View::animateWithDuration(0.3, [weak] {
        if (auto me = weak.lock()) me->setAlpha(1);
    });
}

void PopView::hidePopView() {
    std::weak_ptr<PopView> weak = self<PopView>();
    ui::View::animateWithDuration(
        0.3,
        [weak] {
            if (auto me = weak.lock()) me->setAlpha(0);
        },
        [weak](bool finished) {
            // A show during the fade wins.
            if (auto me = weak.lock(); me && finished) me->removeFromSuperview();
        });
}

std::shared_ptr<PopViewControl> PopViewControl::createWithFrame(const cg::Rect& frame, bool isShow) {
    auto c = std::make_shared<PopViewControl>();
    c->initWithFrame(frame, isShow);
    return c;
}

void PopViewControl::initWithFrame(const cg::Rect& frame, bool isShow) {
    ui::Control::initWithFrame(frame);
    isShow_ = isShow;
    toggle_ = ui::Control::createWithFrame({});
    std::weak_ptr<PopViewControl> weak = self<PopViewControl>();
    toggle_->addTarget(
        [weak] {
            if (auto me = weak.lock()) me->updateVisibleStatue();
        },
        ui::ControlEventTouchDown);
    addSubview(toggle_);
}

void PopViewControl::setDelegate(const std::shared_ptr<PopViewControlDelegate>& delegate) {
    if (contentView_) contentView_->removeFromSuperview();
    contentView_ = nullptr;
    delegate_ = delegate;
    if (!delegate) return;
    contentView_ = delegate->viewForPopover(*this);
    if (contentView_) insertSubviewAtIndex(contentView_, 0);
    placeForState();
}

void PopViewControl::setNeedReloadView() { setDelegate(delegate()); }

void PopViewControl::placeForState() {
    auto d = delegate();
    if (!d) return;
    if (isShow_) {
        if (contentView_) contentView_->setFrame(d->rectForViewShow(*this));
        toggle_->setFrame(d->rectForHandleHideViewEvent(*this));
    } else {
        const cg::Rect hidden = d->rectForViewHide(*this);
        if (contentView_) contentView_->setFrame(hidden);
        toggle_->setFrame(hidden);
    }
}

void PopViewControl::setIsShow(bool show) {
    if (show == isShow_) return;
    isShow_ = show;
    if (show && superview()) superview()->bringSubviewToFront(this);
    std::weak_ptr<PopViewControl> weak = self<PopViewControl>();
    ui::View::animateWithDuration(0.3, [weak] {
        if (auto me = weak.lock()) me->placeForState();
    });
    updateArrow();
}

void PopViewControl::updateVisibleStatue() { setIsShow(!isShow_); }

void PopViewControl::setDrawerArrow(std::shared_ptr<ui::ImageView> arrow) {
    drawerArrow_ = std::move(arrow);
    updateArrow();
}

void PopViewControl::updateArrow() {
    if (drawerArrow_)
        drawerArrow_->setImage(
            ui::Image::imageNamed(isShow_ ? "message_whitearrow_down.png" : "message_whitearrow_up.png"));
}

ui::ViewPtr PopViewControl::hitTest(cg::Point point, const ui::EventPtr& event) {
    if (isShow_) return ui::Control::hitTest(point, event);
    // Closed: the content's area opens it, anything else passes through.
    if (contentView_ && contentView_->frame().contains(point) && isUserInteractionEnabled() && !isHidden())
        return toggle_;
    return nullptr;
}
