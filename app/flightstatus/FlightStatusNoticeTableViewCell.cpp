#include "app/flightstatus/FlightStatusNoticeTableViewCell.h"

#include "app/flightstatus/FlightStatusLayout.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/widgets/UILabel+Scroll.h"
#include "ui/Font.h"
#include "ui/Image.h"

ZEL_DEFINE_CLASS(FlightStatusNoticeTableViewCell)

using namespace flightstatus;

void FlightStatusNoticeTableViewCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    ui::TableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const double W = screenW();
    auto content = contentView();
    content->setBackgroundColor(ui::Color::whiteColor());
    auto band = ui::View::create();
    band->setFrame({0, 0, W, m(6)});
    band->setBackgroundColor(qorinColor::hexColor("eeeeef"));
    content->addSubview(band);
    const double bh = band->frame().size.height;
    arrowImageView = makeArrow({W - ws(26), bh + ts(16), ws(9), ts(16)});
    content->addSubview(arrowImageView);
    iconImageView = ui::ImageView::create();
    iconImageView->setFrame({m(20), bh + m(12), m(24), m(24)});
    iconImageView->setBackgroundColor(ui::Color::clearColor());
    iconImageView->setImage(ui::Image::imageNamed("new_flightstatus_notify"));
    content->addSubview(iconImageView);
    const auto icon = iconImageView->frame();
    flightMessageLabel =
        makeLabel({icon.origin.x + icon.size.width + m(16), bh + m(11), m(300), m(15)}, mFont(15), "#5e5e5e");
    content->addSubview(flightMessageLabel);
    const auto t = flightMessageLabel->frame();
    flightMessageSubView = ui::View::create();
    flightMessageSubView->setFrame({t.origin.x, t.origin.y + t.size.height + m(7), t.size.width, m(14)});
    flightMessageSubView->setClipsToBounds(true);
    content->addSubview(flightMessageSubView);
    const auto box = flightMessageSubView->frame();
    flightMessageSubLabel = makeLabel({0, 0, box.size.width, box.size.height}, mFont(14), "#858585");
    flightMessageSubView->addSubview(flightMessageSubLabel);
    lineView = ui::View::create();
    lineView->setFrame({ws(17), m(50) - 0.5, W - ws(17), 0.5});
    lineView->setBackgroundColor(qorinColor::hexColor("eeeeef"));
    content->addSubview(lineView);
}

void FlightStatusNoticeTableViewCell::configureAsNotice() {
    const double W = screenW();
    iconImageView->setFrame({m(20), m(16), m(24), m(24)});
    arrowImageView->setFrame({W - m(29), m(6), m(9), m(44)});
    const auto icon = iconImageView->frame();
    flightMessageSubView->setFrame({icon.origin.x + icon.size.width + m(16), m(6), m(280), m(44)});
    const auto box = flightMessageSubView->frame();
    flightMessageSubLabel->setFrame({0, 0, box.size.width, box.size.height});
    flightMessageSubLabel->setFont(ui::Font::systemFontOfSize(mFont(14)));
    flightMessageSubLabel->setTextColor(qorinColor::hexColor("5e5e5e"));
}

void FlightStatusNoticeTableViewCell::configureAsCodeshare() {
    flightMessageLabel->setText("共享航班");
    iconImageView->setImage(ui::Image::imageNamed("shareflight"));
    contentView()->setBackgroundColor(ui::Color::whiteColor());
    arrowImageView->setHidden(true);
    lineView->setHidden(true);
}

void FlightStatusNoticeTableViewCell::fillNotice(const std::string& message) {
    flightMessageSubLabel->setText(message.empty() ? std::string("暂无消息") : message);
    const auto box = flightMessageSubView->frame();
    flightMessageSubLabel->setFrame({0, 0, box.size.width, box.size.height});
    Scroll::startScrollWithMaxWidth(*flightMessageSubLabel, static_cast<float>(m(280)));
}
