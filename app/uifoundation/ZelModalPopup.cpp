/*
 * Puts a caller's panel on a dimmed veil over a screen's view, either as a confirm dialog with two
 * buttons or as a progress dialog with a looping ring. Both paths run makeVeil first, which closes
 * an open dialog and fills contentView_, then furnish the panel, attach the veil to the screen and
 * hand the panel to popIn. closeAction empties contentView_ and progressView1_ together, and the
 * ring's animation callback reads the latter to know whether to go on.
 */
#include "app/uifoundation/ZelModalPopup.h"

#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/Dispatch.h"
#include "ns/Singleton.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

ZEL_DEFINE_CLASS(ZelModalPopup)

namespace zel_modal_popup_detail {

constexpr const char* kPanelColor = "#e6ebee";
constexpr const char* kDividerColor = "#cdcdce";
constexpr const char* kButtonColor = "#007aff";
constexpr const char* kButtonPressedColor = "#388c0f";
constexpr const char* kProgressText = "正在抢礼物，请稍候...";
constexpr const char* kRingBackImage = "betloadingback";
// Where the progress dialog's veil goes among the screen's subviews (on
// top when there are fewer).
constexpr std::size_t kProgressVeilIndex = 100;

ui::ViewPtr divider(const cg::Rect& frame) {
    auto line = ui::View::createWithFrame(frame);
    line->setBackgroundColor(qorinColor::hexColor(kDividerColor));
    return line;
}

ui::ButtonPtr dialogButton(const cg::Rect& frame, const std::string& title) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setFrame(frame);
    button->setTitle(title, ui::ControlStateNormal);
    button->setTitleColor(qorinColor::hexColor(kButtonColor), ui::ControlStateNormal);
    button->setTitleColor(qorinColor::hexColor(kButtonPressedColor), ui::ControlStateHighlighted);
    return button;
}

}  // namespace zel_modal_popup_detail

std::shared_ptr<ZelModalPopup> ZelModalPopup::sharedInstance() {
    return ns::sharedInstance<ZelModalPopup>([] { return ZelModalPopup::create(); });
}

ui::ViewPtr ZelModalPopup::makeVeil(const ui::ViewPtr& panel) {
    // One dialog at a time: a veil left behind by a second show could never be closed.
    closeAction();
    auto veil = ui::View::createWithFrame(
        AdaptiveRectMake(0, 0, ZelScreenMetrics::screenWidth(), ZelScreenMetrics::screenHeight()));
    veil->setBackgroundColor(ui::Color::colorWithWhite(0, 0.7));
    veil->addSubview(panel);
    contentView_ = veil;
    return veil;
}

// The panel starts transparent at 0.4 of its size, grows to 1.1 in 0.2 seconds, then settles at 1
// in another 0.1. The blocks hold it weakly, so the animation does not keep a released panel alive
// and the remaining steps do nothing.
void ZelModalPopup::popIn(const ui::ViewPtr& panel) {
    std::weak_ptr<ui::View> weak = panel;
    ns::dispatchAsync(ns::mainQueue(), [weak] {
        auto p = weak.lock();
        if (!p) return;
        p->setAlpha(0);
        // Lets the scaling work on a cached bitmap of the panel and its subviews; the last
        // completion block turns this off again once the panel is at rest.
        p->layer()->setShouldRasterize(true);
        p->setTransform(cg::AffineTransform::makeScale(0.4, 0.4));
        ui::View::animateWithDuration(
            0.2,
            [weak] {
                if (auto v = weak.lock()) {
                    v->setAlpha(1);
                    v->setTransform(cg::AffineTransform::makeScale(1.1, 1.1));
                }
            },
            [weak](bool) {
                ui::View::animateWithDuration(
                    0.1, 0, ui::ViewAnimationOptionCurveEaseOut,
                    [weak] {
                        if (auto v = weak.lock()) v->setTransform(cg::AffineTransformIdentity);
                    },
                    [weak](bool) {
                        if (auto v = weak.lock()) v->layer()->setShouldRasterize(false);
                    });
            });
    });
}

void ZelModalPopup::showConfirm(const ui::ViewPtr& panel, const std::shared_ptr<ui::ViewController>& controller,
                                std::weak_ptr<ZelPopupSubmitting> submitter) {
    namespace d = zel_modal_popup_detail;
    // Leaves before makeVeil, so a call with a null argument does not close a dialog that is
    // already open.
    if (!panel || !controller) return;
    auto veil = makeVeil(panel);

    panel->setBackgroundColor(qorinColor::hexColor(d::kPanelColor));
    panel->layer()->setCornerRadius(8);
    panel->setClipsToBounds(true);
    // Has to come before width is read below. On a 375 x 667 screen the factor is 1.171875, which
    // makes the panel about 345.7 x 234.4 points; a screen 480 points high or less starts it at 70
    // instead of 100.
    panel->setFrame(ZelScreenMetrics::screenHeight() > 480 ? AdaptiveRectMake(15, 100, 295, 200)
                                                           : AdaptiveRectMake(15, 70, 295, 200));
    const double width = panel->frame().size.width;
    const double sx = ZelScreenMetrics::scaleX();
    const double sy = ZelScreenMetrics::scaleY();
    panel->addSubview(d::divider(AdaptiveRectMake(0, 154, width, 1)));
    // width is already scaled, so only the other values are multiplied here. On a 320 x 568 screen
    // the line stands at x 147 (295 / 2 - 0.5) and runs from 155 to 200, the panel's bottom edge.
    panel->addSubview(d::divider({width / 2 - 0.5, 155 * sy, 1 * sx, 45 * sy}));

    auto cancel = d::dialogButton(AdaptiveRectMake(40, 160, 60, 40), "取消");
    std::weak_ptr<ZelModalPopup> weak = self<ZelModalPopup>();
    cancel->addTarget(
        [weak](ui::Control&) {
            if (auto me = weak.lock()) me->closeAction();
        },
        ui::ControlEventTouchUpInside);
    panel->addSubview(cancel);

    auto ok = d::dialogButton(AdaptiveRectMake(200, 160, 60, 40), "确定");
    // The screen is held weakly because this button ends up inside the screen's own view tree,
    // where a strong handle would form a cycle. The handler leaves the dialog open; closing it is
    // up to subumitPopView.
    ok->addTarget(
        [submitter = std::move(submitter)](ui::Control&) {
            if (auto screen = submitter.lock()) screen->subumitPopView();
        },
        ui::ControlEventTouchUpInside);
    panel->addSubview(ok);

    controller->view()->addSubview(veil);
    popIn(panel);
}

void ZelModalPopup::showContentView(const ui::ViewPtr& panel, const std::shared_ptr<ui::ViewController>& controller) {
    namespace d = zel_modal_popup_detail;
    if (!panel || !controller) return;
    auto veil = makeVeil(panel);
    panel->setBackgroundColor(qorinColor::hexColor(d::kPanelColor));
    panel->layer()->setCornerRadius(8);

    const double sx = ZelScreenMetrics::scaleX();
    const double sy = ZelScreenMetrics::scaleY();
    const cg::Size size = panel->frame().size;
    auto back = ui::ImageView::createWithFrame({81 * sx, 24, 53, 53});
    back->setImage(ui::Image::imageNamed(d::kRingBackImage));
    // Replaces the origin given at creation, so only the 53 x 53 size of that frame counts. A 200
    // x 150 panel puts the centre at (100, 60), and the ring then takes the same centre.
    back->setCenter({size.width / 2, size.height * 0.4});
    panel->addSubview(back);

    auto ring = ProgressBarView::createWithFrame({42 * sx, 28, 52, 52});
    ring->setCenter(back->center());
    panel->addSubview(ring);
    ring->setBackgroundColor(ui::Color::clearColor());
    ring->setDelegate(std::static_pointer_cast<ca::AnimationDelegate>(self<ZelModalPopup>()));
    ring->setProgressBarColor(qorinColor::hexColor("#0cf0df"));
    ring->setProgressBarShadowOpacity(0.1);
    ring->setProgressBarArcWidth(2);
    ring->setWrapperColor(qorinColor::hexColor("#7a7f83"));
    ring->setDuration(0.01);
    // Stored before run, since animationDidStop ignores a finished stroke while this field is
    // empty.
    progressView1_ = ring;
    ring->run(0);

    panel->setClipsToBounds(true);

    auto label = ui::Label::createWithFrame({0, 90 * sy, size.width, 20});
    label->setText(d::kProgressText);
    label->setFont(ui::Font::boldSystemFontOfSize(ZelScreenMetrics::fontSize320(15)));
    label->setTextColor(ui::Color::blackColor());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setBackgroundColor(ui::Color::clearColor());
    panel->addSubview(label);

    controller->view()->insertSubviewAtIndex(veil, d::kProgressVeilIndex);
    popIn(panel);
}

void ZelModalPopup::closeAction(const ns::ObjectPtr&) {
    if (contentView_) contentView_->removeFromSuperview();
    contentView_.reset();
    // The ring's loop ends with its dialog.
    progressView1_.reset();
}

// Each finished stroke starts the next one, which is what makes the ring loop: at progress 0.4 it
// calls run(0.4), at 1 it calls run(0). The finished flag is not looked at, so an interrupted
// stroke restarts too; only an empty progressView1_ ends the loop.
void ZelModalPopup::animationDidStop(const ca::AnimationPtr&, bool) {
    const auto ring = progressView1_;
    if (!ring) return;
    ring->run(ring->currentProgress() < 1 ? ring->currentProgress() : 0);
}
