/*
 * Builds the subviews of a three-slot medal row once, when the cell is initialised. The slots are
 * buttons as tall as the row, with a title label laid over their lower part. Design lengths are
 * scaled by scaleX across and scaleY down, while the gaps come from the real screen width.
 */
#include "app/points/UserMedalTableViewCell.h"

#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Font.h"

ZEL_DEFINE_CLASS(UserMedalTableViewCell)

double UserMedalTableViewCell::rowHeight() { return 127 * ZelScreenMetrics::scaleY(); }

void UserMedalTableViewCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    ui::TableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    const double sx = ZelScreenMetrics::scaleX(), sy = ZelScreenMetrics::scaleY();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    contentView()->setBackgroundColor(qorinColor::hexColor("#eeeeef"));
    const double t = 72 * sx, h = rowHeight();
    // Three slots and four equal gaps across the screen.
    const double g = (ZelScreenMetrics::screenWidth() - 3 * t) / 4;
    // Stores the new label in the member passed by reference and returns the button.
    const auto slot = [&](double x, ui::LabelPtr& title) {
        auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
        b->setFrame({x, 0, t, h});
        // The insets leave 127 - 16 - 40 = 71 design points for the icon and keep it clear of the
        // 40-point label below.
        b->setImageEdgeInsets({16 * sy, 0, 40 * sy, 0});
        title = ui::Label::createWithFrame({-7 * sx, h - 40 * sy, t + 14 * sx, 40 * sy});
        title->setBackgroundColor(ui::Color::clearColor());
        title->setTextAlignment(ui::TextAlignment::Center);
        title->setTextColor(qorinColor::hexColor("#484848"));
        title->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(12)));
        title->setNumberOfLines(0);
        title->setLineBreakMode(ui::LineBreakMode::ByCharWrapping);
        b->addSubview(title);
        contentView()->addSubview(b);
        return b;
    };
    left_ = slot(g, leftTitle_);
    middle_ = slot(t + 2 * g, middleTitle_);
    right_ = slot(2 * t + 3 * g, rightTitle_);
}
