/*
 * Builds the gift pop-up from a dictionary and handles its three buttons. createWithFrame makes
 * the view and then runs build, which lays the parts out from top to bottom, so a part's measured
 * height shifts those placed after it within the same area. The two action buttons pass the choice
 * to the weakly held delegate before the pop-up leaves its superview. The close button skips the
 * delegate.
 */
#include "app/points/ZelBeanRemindView.h"

#include "app/points/BeansViews.h"
#include "app/uifoundation/UIButton+qorinButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/StringFormat.h"
#include "ui/Image.h"

ZEL_DEFINE_CLASS(ZelBeanRemindView)

std::shared_ptr<ZelBeanRemindView> ZelBeanRemindView::createWithFrame(const cg::Rect& frame, const ns::Value& dic) {
    auto view = ZelBeanRemindView::createWithFrame<ZelBeanRemindView>(frame);
    // Runs after creation because build asks for a shared pointer to the view for its button
    // actions.
    view->build(dic);
    return view;
}

void ZelBeanRemindView::build(const ns::Value& dic) {
    using beansViews::fit;
    using beansViews::label;
    const double sx = ZelScreenMetrics::scaleX(), sy = ZelScreenMetrics::scaleY();
    const auto font = [](double size) { return ZelScreenMetrics::fontSize320(size); };
    auto me = self<ZelBeanRemindView>();

    setBackgroundColor(ui::Color::colorWithWhite(0, 0.7));
    setClipsToBounds(true);
    setUserInteractionEnabled(true);

    const double boxW = 240 * sx, boxH = 300 * sy;
    mainView_ = ui::View::createWithFrame({40 * sx, (ZelScreenMetrics::screenHeight() - 240 * sy) / 2, boxW, boxH});
    mainView_->setBackgroundColor(ui::Color::whiteColor());
    mainView_->layer()->setCornerRadius(4);
    addSubview(mainView_);

    const double barH = 50 * sy;
    auto bar = ui::View::createWithFrame({0, 0, boxW, barH});
    auto heading = label(font(16), "#4ca920", "旅豆提醒");
    // Text is measured first and then placed by half the space left over, here in both directions.
    // The title and gift lines below are centred the same way, but only horizontally.
    const cg::Size hs = fit(*heading, {boxW, barH});
    heading->setFrame({(boxW - hs.width) / 2, (barH - hs.height) / 2, hs.width, hs.height});
    bar->addSubview(heading);
    auto rule = ui::View::createWithFrame({0, barH - 1.5 * sy, boxW, 1.5 * sy});
    rule->setBackgroundColor(qorinColor::hexColor("#cdcdce"));
    bar->addSubview(rule);
    mainView_->addSubview(bar);

    const double areaW = boxW - 50 * sx, areaH = 120 * sy;
    auto area = ui::View::createWithFrame({25 * sx, barH, areaW, areaH});
    const ns::Value& title = dic["title"];
    // A title that is neither string nor number leaves the line empty.
    title_ = label(font(10), "#454545", title.isString() || title.isNumber() ? title.stringValue() : "");
    const cg::Size ts = fit(*title_, {areaW, areaH});
    title_->setFrame({(areaW - ts.width) / 2, 10, ts.width, ts.height});
    area->addSubview(title_);
    beans_ = ui::ImageView::createWithImage(ui::Image::imageNamed("bet_beens"));
    // Follows the title's height: at scale 1 a title 12 high ends at 22, the picture then starts
    // at 32 and ends at 92, where the gift line begins.
    beans_->setFrame({(areaW - 108 * sx) / 2, title_->frame().maxY() + 10, 108 * sx, 60 * sy});
    area->addSubview(beans_);
    // Without an amount the line stays empty rather than naming a gift.
    const ns::Value& peas = dic["gainpeas"];
    gift_ =
        label(font(14), "#454545",
              peas.isString() || peas.isNumber() ? ns::stringWithFormat("系统赠送您:%@旅豆", peas.stringValue()) : "");
    const cg::Size gs = fit(*gift_, {areaW, areaH});
    gift_->setFrame({(areaW - gs.width) / 2, beans_->frame().maxY(), gs.width, gs.height});
    area->addSubview(gift_);
    mainView_->addSubview(area);

    // At scale 1 the area ends at 170, so this button spans 190 to 225 and the next one 240 to 275
    // in a box 300 high. The gaps and the heights of 35 aren't scaled.
    attend_ = beansViews::submitButton({25 * sx, area->frame().maxY() + 20, areaW, 35}, "参   加");
    zelAddAction(*attend_, zelAction(me, &ZelBeanRemindView::zelBeanAttendClicked));
    mainView_->addSubview(attend_);
    about_ = beansViews::submitButton({25 * sx, attend_->frame().maxY() + 15, areaW, 35}, "了解旅豆");
    zelAddAction(*about_, zelAction(me, &ZelBeanRemindView::zelBeanAboutClicked));
    mainView_->addSubview(about_);

    // Last, so that it lies over the box's top-right corner.
    closeButton_ = qorinButton::imageButtonWithTitle(std::nullopt, "remind_close", "",
                                                     zelAction(me, &ZelBeanRemindView::closeClicked),
                                                     ui::ControlEventTouchUpInside, {boxW - 14, -6, 21, 21});
    // At scale 1 the button reaches from 226 to 247 across a box 240 wide and starts 6 above it.
    // Clipping mainView_ to its bounds would cut it off.
    mainView_->addSubview(closeButton_);
}

void ZelBeanRemindView::closeClicked() { removeFromSuperview(); }

void ZelBeanRemindView::zelBeanAttendClicked() {
    // Holds a strong reference until the method ends. The delegate or the removal may drop the
    // last other one, and the view would then be destroyed while its own method is running.
    const auto keep = self<ZelBeanRemindView>();
    // When the delegate is gone the call is skipped, and the pop-up is still removed.
    if (auto d = delegate_.lock()) d->zelBeanAttend();
    removeFromSuperview();
}

void ZelBeanRemindView::zelBeanAboutClicked() {
    const auto keep = self<ZelBeanRemindView>();
    if (auto d = delegate_.lock()) d->zelBeanAbout();
    removeFromSuperview();
}
