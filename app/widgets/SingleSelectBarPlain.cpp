/*
 * Builds and runs two touch widgets: a one-line row and a strip of text tabs. Both create their
 * subviews in initWithFrame and pass taps to the owner through tap_. The row positions everything
 * in layoutSubviews, so its setters only store a value and ask for a layout. The tabs get their
 * frames once, from the bounds at init, and afterwards only their styling changes.
 */
#include "app/widgets/SingleSelectBarPlain.h"

#include <cmath>

#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelGestureAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/ZelUIStyles.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/TapGestureRecognizer.h"

ZEL_DEFINE_CLASS(SingleSelectBarPlain)
ZEL_DEFINE_CLASS(TabSwitchBar)

std::shared_ptr<SingleSelectBarPlain> SingleSelectBarPlain::createWithFrame(const cg::Rect& frame, float) {
    // The object is already held by a shared pointer when initWithFrame runs, since build() takes
    // self() to bind the tap handler.
    auto v = std::make_shared<SingleSelectBarPlain>();
    v->initWithFrame(frame);
    return v;
}

void SingleSelectBarPlain::initWithFrame(const cg::Rect& frame) {
    ZelUIView::initWithFrame(frame);
    build();
}

void SingleSelectBarPlain::build() {
    titleLabel_ = ui::Label::createWithFrame({});
    titleLabel_->setFont(ZelUIStyles::singleSelectBarTitleFont());
    titleLabel_->setTextColor(ZelUIStyles::singleSelectBarTitleColor());
    titleLabel_->setBackgroundColor(ui::Color::clearColor());
    addSubview(titleLabel_);
    contentLabel_ = ui::Label::createWithFrame({});
    contentLabel_->setFont(ZelUIStyles::singleSelectBarContentFont());
    contentLabel_->setTextColor(ZelUIStyles::singleSelectBarContentColor());
    contentLabel_->setBackgroundColor(ui::Color::clearColor());
    addSubview(contentLabel_);
    icon_ = ui::ImageView::createWithFrame({});
    addSubview(icon_);
    rightArrow_ = ui::ImageView::createWithImage(ui::Image::imageNamed("right_gray_arrow"));
    addSubview(rightArrow_);
    line_ = ui::View::createWithFrame({});
    line_->setBackgroundColor(qorinColor::hexColor("#d4d4d4"));
    addSubview(line_);
    addGestureRecognizer(ui::GestureRecognizer::createWithAction<ui::TapGestureRecognizer>(
        zelGestureAction(self<SingleSelectBarPlain>(), &SingleSelectBarPlain::barClick)));
}

void SingleSelectBarPlain::barClick() { tap_.send(*this); }

void SingleSelectBarPlain::layoutSubviews() {
    ZelUIView::layoutSubviews();
    const cg::Rect b = bounds();
    const double BW = b.width(), BH = b.height();
    // The plain look sizes the labels to their text. The baggage look further down gives them
    // fixed boxes and its own fonts and colours, scaled from a screen 375 points wide.
    if (!isBaggageView_) {
        icon_->setHidden(!icon_->image());
        // The 19-point icon is centred vertically: in a row 44 high it starts at (44 - 19) / 2 =
        // 12.5.
        if (icon_->image()) icon_->setFrame({double(iconX_), (BH - 19) / 2, 19, 19});
        const cg::Size t = titleLabel_->sizeThatFits(b.size);
        titleLabel_->setFrame({double(titleX_), (BH - t.height) / 2, t.width, t.height});
        const cg::Size c = contentLabel_->sizeThatFits(b.size);
        // The frame is twice as wide as the measured text: a value measuring 60 gets 120 points
        // from contentX_.
        contentLabel_->setFrame({double(contentX_), (BH - c.height) / 2, 2 * c.width, c.height});
        rightArrow_->setFrame({BW - 20, (BH - 14) / 2, 7, 14});
        line_->setFrame({b.minX(), BH - 1, BW, 0.5});
        return;
    }
    const double W = ZelScreenMetrics::screenWidth();
    const double k = W / 375;
    // Sizes are rounded down to whole points except at width 375, where they pass unchanged. At
    // width 320, 17 becomes 14.5 and then 14, and 15 becomes 12.8 and then 12.
    auto fontSize = [W](double size) { return W == 375 ? size : std::floor(size * W / 375); };
    titleLabel_->setFrame({double(titleX_), (BH - 20) / 2, 100 * k, 20 * k});
    titleLabel_->setTextAlignment(ui::TextAlignment::Left);
    titleLabel_->setFont(ui::Font::systemFontOfSize(fontSize(17)));
    titleLabel_->setTextColor(qorinColor::hexColor("#5e5e5e"));
    contentLabel_->setFrame({double(contentX_), (BH - 20) / 2, 200 * k, 20 * k});
    contentLabel_->setTextAlignment(ui::TextAlignment::Right);
    contentLabel_->setFont(ui::Font::systemFontOfSize(fontSize(15)));
    contentLabel_->setTextColor(qorinColor::hexColor("#5e5e5e"));
    rightArrow_->setFrame({BW - 27, (BH - 14) / 2, 7 * k, 14 * k});
    // The baggage hairline is inset by 20 at both ends: in a row 375 wide it runs from 20 to 355.
    line_->setFrame({20, frame().height() - 2, BW - 40, 0.5});
}

std::shared_ptr<TabSwitchBar> TabSwitchBar::createWithFrame(const cg::Rect& frame,
                                                            const std::vector<std::string>& buttons) {
    auto v = std::make_shared<TabSwitchBar>();
    v->initWithFrame(frame, buttons);
    return v;
}

void TabSwitchBar::initWithFrame(const cg::Rect& frame, const std::vector<std::string>& titles) {
    ZelUIView::initWithFrame(frame);
    index_ = 0;
    // With no titles index_ stays 0 while buttons_ is empty, so an index must be checked against
    // buttons_ before use.
    if (titles.empty()) return;
    const double BW = bounds().width(), BH = bounds().height();
    // Tabs have whole-point widths, and the remainder stays free at the right: 320 points for
    // three titles give 106 each, covering 318.
    const double w = std::trunc(BW / double(titles.size()));
    auto me = self<TabSwitchBar>();
    for (std::size_t i = 0; i < titles.size(); ++i) {
        auto tab = ui::Button::buttonWithType(ui::ButtonType::Custom);
        tab->setFrame({double(i) * w, 0, w, BH});
        tab->setTitle(titles[i], ui::ControlStateNormal);
        tab->titleLabel()->setFont(ui::Font::systemFontOfSize(14));
        tab->setTitleColor(qorinColor::hexColor("#585e63"), ui::ControlStateNormal);
        tab->layer()->setBorderColor(qorinColor::hexColor("#585e63"));
        // The tag carries the position, and tabTapped subtracts the same 1021 to get it back, so
        // the two must change together.
        tab->setTag(1021 + long(i));
        tab->addTarget(me, &TabSwitchBar::tabTapped, ui::ControlEventTouchUpInside);
        styleTab(*tab, int(i) == index_);
        addSubview(tab);
        buttons_.push_back(tab);
    }
}

void TabSwitchBar::styleTab(ui::Button& tab, bool current) {
    tab.setBackgroundColor(current ? ui::Color::whiteColor() : qorinColor::hexColor("#f0f0f0"));
    tab.layer()->setBorderWidth(current ? 0 : 0.5);
}

// Only the old and the new tab are restyled, and the owner's action is not called. An index
// outside the tabs is stored as given and leaves no tab marked: with three tabs, -1 or 3 clears
// the mark.
void TabSwitchBar::setButtonIndex(int index) {
    if (index == index_) return;
    if (index_ >= 0 && std::size_t(index_) < buttons_.size()) styleTab(*buttons_[std::size_t(index_)], false);
    if (index >= 0 && std::size_t(index) < buttons_.size()) styleTab(*buttons_[std::size_t(index)], true);
    index_ = index;
}

void TabSwitchBar::tabTapped(ui::Button& tab) {
    const int i = int(tab.tag() - 1021);
    // The mark moves before the action is sent, so an owner that reads index() in its action sees
    // the new tab. A tap on the current tab changes nothing here but is still sent.
    setButtonIndex(i);
    tap_.send(ns::Value(i));
}
