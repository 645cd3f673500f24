/*
 * Lays out one check-in result row: a badge, name, seat and card side by side, with a full-width
 * link underneath. The labels start with empty text and the link starts visible, so the code that
 * fills a row sets both to suit its passenger.
 */
#include "app/checkin/CheckinResultTableViewCell.h"

#include "app/checkin/CheckinViews.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/AttributedString.h"
#include "ui/Font.h"

ZEL_DEFINE_CLASS(CheckinResultTableViewCell)

void CheckinResultTableViewCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    ui::TableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    namespace v = checkinViews;
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(ui::Color::whiteColor());
    const double W = ZelScreenMetrics::screenWidth();
    const double f15 = ZelScreenMetrics::fontSize320(15);
    numLabel = v::label(AdaptiveRectMake(23, 5, 17, 17), ZelScreenMetrics::fontSize320(11), "#ffffff", "",
                        ui::TextAlignment::Center);
    // Half the scaled height as radius turns the square frame into a circle, and clipping cuts the
    // background to it. The label helper leaves that background clear, so the white digits need a
    // colour set behind them to show on this white cell.
    numLabel->layer()->setCornerRadius(numLabel->frame().size.height / 2);
    numLabel->setClipsToBounds(true);
    contentView()->addSubview(numLabel);
    nameLabel = v::label(AdaptiveRectMake(45, 0, 65, 26), f15, "#484848", "", ui::TextAlignment::Center);
    contentView()->addSubview(nameLabel);
    seatNumLabel = v::label(AdaptiveRectMake(130, 0, 46, 26), f15, "#484848", "", ui::TextAlignment::Center);
    contentView()->addSubview(seatNumLabel);
    const cg::Rect card = AdaptiveRectMake(320 - 145, 0, 145, 26);
    // Only the size and y come from the scaled rect; x is counted back from the screen's right
    // edge. With W 375 and a scaled width of 170, x is 205.
    ffpLabel = v::label({W - card.size.width, card.origin.y, card.size.width, card.size.height}, f15, "#484848", "",
                        ui::TextAlignment::Center);
    contentView()->addSubview(ffpLabel);
    failInfoButton = ui::Button::buttonWithType<ui::Button>(ui::ButtonType::Custom);
    const cg::Rect link = AdaptiveRectMake(0, 26, 320, 20);
    // The link starts at 26, where the labels end, and is 20 high, so a row showing it needs 46
    // design units.
    failInfoButton->setFrame({0, link.origin.y, W, link.size.height});
    ui::TextAttributes a;
    a.font = ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(10));
    a.foregroundColor = qorinColor::hexColor("54ab2a");
    a.underlineStyle = 1;
    failInfoButton->setAttributedTitle(ui::AttributedString("查看失败原因及处理方法>", a), ui::ControlStateNormal);
    contentView()->addSubview(failInfoButton);
}
