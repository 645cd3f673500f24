#include "extensions/widget/TEMyJourneyCell.h"

#include "extensions/common/UIColorUtil.h"
#include "extensions/widget/TEDesign.h"
#include "ui/Font.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

ZEL_DEFINE_CLASS(TEMyJourneyCell)

namespace te_my_journey_cell_detail {

using te_design::horizontal;
using te_design::vertical;

using te_design::kGrey;

using te_design::label;

std::shared_ptr<ui::Button> invisibleButton(const cg::Rect& frame) {
    auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
    b->setFrame(frame);
    return b;
}

}  // namespace te_my_journey_cell_detail

void TEMyJourneyCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    namespace d = te_my_journey_cell_detail;
    using d::horizontal;
    using d::vertical;
    Super::initWithStyle(style, std::move(reuseIdentifier));
    // The Today view's dark ground shows through, under the white texts.
    setBackgroundColor(ui::Color::clearColor());
    inset_ = te_design::isSystemTenOrLater() ? te_design::edgeMargin() : 0;
    const double L = inset_;
    const ui::Color white = ui::Color::whiteColor();
    const ui::Color grey = UIColorUtil::colorFromHexNumber(d::kGrey);

    infoView_ = ui::View::createWithFrame({L, 0, bounds().size.width, bounds().size.height});
    contentView()->addSubview(infoView_);

    myJourneyFlightInfoLabel_ = d::label({L, vertical(6), horizontal(150), vertical(26)}, 13, grey);
    const cg::Rect info = myJourneyFlightInfoLabel_->frame();
    myJourneyFlightStatusLabel_ =
        d::label({L + info.size.width, info.origin.y, horizontal(33), info.size.height}, 13, ui::Color::greenColor());
    myJourneyStartAirportLabel_ = d::label({L, info.maxY(), horizontal(106), info.size.height}, 13, white);
    const cg::Rect start = myJourneyStartAirportLabel_->frame();
    myJourneyStartStatusLabel_ =
        d::label({L + start.size.width, start.origin.y, horizontal(40), info.size.height}, 13, white);
    myJourneyEndAirportLabel_ = d::label({L, start.maxY(), horizontal(106), start.size.height}, 13, white);
    const cg::Rect end = myJourneyEndAirportLabel_->frame();
    myJourneyEndStatusLabel_ =
        d::label({L + start.size.width, end.origin.y, horizontal(40), end.size.height}, 13, white);
    myJourneyStartTimeLabel_ = d::label({myJourneyStartStatusLabel_->frame().maxX() + L,
                                         myJourneyStartStatusLabel_->frame().origin.y, horizontal(48), end.size.height},
                                        13, white);
    myJourneyEndTimeLabel_ = d::label({myJourneyStartTimeLabel_->frame().origin.x,
                                       myJourneyEndStatusLabel_->frame().origin.y, horizontal(48), end.size.height},
                                      13, white);
    for (const auto& l : {myJourneyFlightInfoLabel_, myJourneyFlightStatusLabel_, myJourneyStartAirportLabel_,
                          myJourneyStartStatusLabel_, myJourneyEndAirportLabel_, myJourneyEndStatusLabel_,
                          myJourneyStartTimeLabel_, myJourneyEndTimeLabel_})
        infoView_->addSubview(l);

    auto rule = te_design::rule({myJourneyEndTimeLabel_->frame().maxX() + 2, vertical(16), 0.5, vertical(77)});
    infoView_->addSubview(rule);

    bottomLine_ = te_design::rule(cg::Rect());
    contentView()->addSubview(bottomLine_);

    const double ruleX = rule->frame().origin.x;
    myJourneyDetailButton_ = d::invisibleButton({L, 0, ruleX, infoView_->frame().size.height});
    infoView_->addSubview(myJourneyDetailButton_);
    checkinButton_ = d::invisibleButton({L + myJourneyDetailButton_->frame().size.width, 0, horizontal(77),
                                         myJourneyDetailButton_->frame().size.height});
    infoView_->addSubview(checkinButton_);

    myJourneyButtonTitleLabel_ = d::label({ruleX + 2, vertical(24), horizontal(77), vertical(26)}, 26,
                                          ui::Color::colorWithRed(253 / 255.0, 138 / 255.0, 37 / 255.0));
    myJourneyButtonTitleLabel_->setText(kCheckinTitle);
    myJourneyButtonTitleLabel_->setTextAlignment(ui::TextAlignment::Center);
    infoView_->addSubview(myJourneyButtonTitleLabel_);
    myJourneyButtonSubTitleLabel_ =
        d::label({ruleX + 2, myJourneyButtonTitleLabel_->frame().maxY(), horizontal(77), vertical(42)}, 13, grey);
    myJourneyButtonSubTitleLabel_->setTextAlignment(ui::TextAlignment::Center);
    myJourneyButtonSubTitleLabel_->setNumberOfLines(2);
    myJourneyButtonSubTitleLabel_->setLineBreakMode(ui::LineBreakMode::ByWordWrapping);
    infoView_->addSubview(myJourneyButtonSubTitleLabel_);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
}

void TEMyJourneyCell::showNoDataView() {
    infoView_->setHidden(true);
    if (!noJourneyTitleLabel_) {
        noJourneyTitleLabel_ =
            te_my_journey_cell_detail::label({0, 0, contentView()->frame().size.width, bounds().size.height}, 13,
                                             UIColorUtil::colorFromHexNumber(te_my_journey_cell_detail::kGrey));
        noJourneyTitleLabel_->setTextAlignment(ui::TextAlignment::Left);
        noJourneyTitleLabel_->setText(kNoJourneyText);
        contentView()->addSubview(noJourneyTitleLabel_);
    }
    noJourneyTitleLabel_->setHidden(false);
}

void TEMyJourneyCell::hidenNoDataView() {
    if (noJourneyTitleLabel_) noJourneyTitleLabel_->setHidden(true);
    infoView_->setHidden(false);
}

void TEMyJourneyCell::layoutSubviews() {
    Super::layoutSubviews();
    const double height = bounds().size.height;
    infoView_->setFrame(bounds());
    bottomLine_->setFrame({0, height, contentView()->frame().size.width, 0.5});
    if (noJourneyTitleLabel_) noJourneyTitleLabel_->setFrame({30, 0, te_design::horizontal(273), height});
    for (const auto& button : {myJourneyDetailButton_, checkinButton_}) {
        cg::Rect f = button->frame();
        f.size.height = height;
        button->setFrame(f);
    }
    fitCheckinColumn();
}

void TEMyJourneyCell::fitCheckinColumn() {
    const double right = infoView_->bounds().size.width - te_design::edgeMargin();
    const double column = te_design::horizontal(77);
    for (const auto& view : std::initializer_list<ui::ViewPtr>{checkinButton_, myJourneyButtonTitleLabel_,
                                                               myJourneyButtonSubTitleLabel_}) {
        cg::Rect f = view->frame();
        f.size.width = std::max(0.0, std::min(column, right - f.origin.x));
        view->setFrame(f);
    }
    auto& sub = *myJourneyButtonSubTitleLabel_;
    const double base = te_design::font(13);
    auto probe = ui::Label::create();
    probe->setFont(ui::Font::systemFontOfSize(base));
    probe->setText(sub.text());
    const double oneLine = probe->sizeThatFits({1e6, 1e6}).width;
    const double width = sub.frame().size.width;
    const bool shrink = oneLine > width && oneLine * 0.8 <= width;
    sub.setFont(ui::Font::systemFontOfSize(shrink ? std::floor(base * width / oneLine * 2) / 2 : base));
    sub.setNumberOfLines(shrink ? 1 : 2);
}
