/*
 * Lays out a contact row with two stacked labels on the left and a button on the right. The labels
 * come from a static function that touches no member, so another row type can pass its own view
 * and keep the returned pair.
 */
#include "app/community/NoneFriendsCell.h"

#include <tuple>

#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Font.h"

ZEL_DEFINE_CLASS(NoneFriendsCell)

void NoneFriendsCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    ui::TableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    btn_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    // The button starts at x 227, clear of the labels, which end at 10 + 190 = 200.
    btn_->setFrame(AdaptiveRectMake(227, 8, 85, 28));
    btn_->setBackgroundImage(ui::Image::imageNamed("contact_button.png"), ui::ControlStateNormal);
    btn_->setBackgroundImage(ui::Image::imageNamed("contact_button_down.png"), ui::ControlStateHighlighted);
    btn_->setTitleColor(ui::Color::whiteColor(), ui::ControlStateNormal);
    btn_->titleLabel()->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(14)));
    contentView()->addSubview(btn_);

    // The pair is unpacked by position, name first and phone second, so the order here must match
    // the function's return.
    std::tie(nameLabel_, phoneLabel_) = addNameAndPhoneLabels(*contentView());
}

std::pair<ui::LabelPtr, ui::LabelPtr> NoneFriendsCell::addNameAndPhoneLabels(ui::View& into) {
    auto name = ui::Label::createWithFrame(AdaptiveRectMake(10, 2.5, 190, 20));
    name->setTextColor(ui::Color::blackColor());
    name->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(17)));
    // The name covers y 2.5 to 22.5 and the number starts right at 22.5, so the two touch without
    // overlapping.
    auto phone = ui::Label::createWithFrame(AdaptiveRectMake(10, 22.5, 190, 20));
    phone->setTextColor(ui::Color::grayColor());
    phone->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(15)));
    for (const auto& l : {name, phone}) {
        // A clear background lets the row's own colour show behind the text.
        l->setBackgroundColor(ui::Color::clearColor());
        into.addSubview(l);
    }
    return {name, phone};
}
