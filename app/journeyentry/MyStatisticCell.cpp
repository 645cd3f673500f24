/*
 * Lays out three title-over-value columns once and refills them on each use of the cell.
 * initWithStyle tags the six labels, and setTitle finds them again through the two lookup methods;
 * no member holds them, so the tag numbers must agree in both places.
 */
#include "app/journeyentry/MyStatisticCell.h"

#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"

ZEL_DEFINE_CLASS(MyStatisticCell)

void MyStatisticCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    ui::TableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const double S = ZelScreenMetrics::screenWidth();
    auto L = [](double v) { return ZelScreenMetrics::length375(v); };
    for (int i = 0; i < 3; ++i) {
        auto title = ui::Label::createWithFrame(cg::Rect(i * S / 3, L(41), S / 3, L(14)));
        title->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize375(14)));
        title->setTextColor(qorinColor::hexColor("#858585"));
        title->setTag(100 + i);
        // In design units the value starts at 41 + 14 + 17 = 72 and ends at 89, just inside the 92
        // given to the row.
        auto value = ui::Label::createWithFrame(cg::Rect(i * S / 3, title->frame().origin.y + title->frame().size.height + L(17),
                                                         S / 3, L(17)));
        value->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize375(17)));
        value->setTextColor(qorinColor::hexColor("#5e5e5e"));
        value->setTag(200 + i);
        for (const auto& l : {title, value}) {
            l->setBackgroundColor(ui::Color::clearColor());
            l->setTextAlignment(ui::TextAlignment::Center);
            contentView()->addSubview(l);
        }
    }
}

// A column without a tagged label gives null. setTitle does not test for that, as it asks only for
// columns 0 to 2.
ui::LabelPtr MyStatisticCell::titleLabel(int column) const {
    return std::dynamic_pointer_cast<ui::Label>(contentView()->viewWithTag(100 + column));
}

ui::LabelPtr MyStatisticCell::valueLabel(int column) const {
    return std::dynamic_pointer_cast<ui::Label>(contentView()->viewWithTag(200 + column));
}

// Every column is written on each call, so a reused cell keeps no old text. An entry that exists
// but is empty shows blank, not "--", and entries past the third are ignored.
void MyStatisticCell::setTitle(const std::vector<std::string>& titles, const std::vector<std::string>& contents) {
    for (int i = 0; i < 3; ++i) {
        titleLabel(i)->setText(std::size_t(i) < titles.size() ? titles[i] : std::string("--"));
        valueLabel(i)->setText(std::size_t(i) < contents.size() ? contents[i] : std::string("--"));
    }
}
