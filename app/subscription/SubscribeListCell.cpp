#include "app/subscription/SubscribeListCell.h"

#include "app/subscription/SubscriptionCalls.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIUtils.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/widgets/TTTableImageItem.h"
#include "ui/Font.h"
#include "ui/Image.h"

ZEL_DEFINE_CLASS(SubscribeListCell)
ZEL_DEFINE_CLASS(SubscribeForOtherListCell)

namespace subscribe_cell {
ui::LabelPtr label(const char* color, double font) {
    return UIUtils::getLabel({}, ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize375(font)),
                             qorinColor::hexColor(color), ui::TextAlignment::Center, "");
}
void sizeLabel(ui::Label& l) { l.sizeToFit(); }
}  // namespace subscribe_cell

using subscription::d;

void SubscribeListCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    ZelTableViewModelCell::initWithStyle(style, std::move(reuseIdentifier));
    buildViews();
}

void SubscribeListCell::buildViews() {
    using subscribe_cell::label;
    const double h = d(designRowHeight());
    stateImageView = ui::ImageView::create();
    stateImageView->setFrame({0, 0, d(60), h});
    stateLabel = label("#ffffff", 17);
    stateLabel->setFrame({0, 0, d(60), h});
    iconView = TTTableImageItem::create();
    iconView->setFrame({d(71), d(designLogoTop()), d(20), d(20)});
    flightLabel = label("#5e5e5e", 14);
    dateLabel = label("9f9f9f", 12);
    takeOffAirportLabel = label("#5e5e5e", 16);
    landAirportLabel = label("#5e5e5e", 16);
    imView = ui::ImageView::create();
    imView->setImage(ui::Image::imageNamed("bet_plane"));
    imView->setFrame({0, 0, d(16), d(16)});
    takeOffTimeLabel = label("#858585", 14);
    landTimeLabel = label("#858585", 14);
    for (const ui::ViewPtr& v : std::initializer_list<ui::ViewPtr>{
             stateImageView, stateLabel, iconView, flightLabel, dateLabel, takeOffAirportLabel, landAirportLabel,
             imView, takeOffTimeLabel, landTimeLabel})
        contentView()->addSubview(v);
}

double SubscribeListCell::contentWidth() const {
    const double w = contentView()->bounds().size.width;
    return w > 0 ? w : ZelScreenMetrics::screenWidth();
}

void SubscribeListCell::layoutSubviews() {
    ZelTableViewModelCell::layoutSubviews();
    reLayoutSubviewsFrame();
}

void SubscribeListCell::reLayoutSubviewsFrame() {
    using subscribe_cell::sizeLabel;
    const double w = contentWidth();
    const auto logo = iconView->frame();
    const double logoMid = logo.origin.y + logo.size.height / 2;
    sizeLabel(*flightLabel);
    auto f = flightLabel->frame();
    flightLabel->setFrame({logo.origin.x + logo.size.width + d(10), logoMid - f.size.height / 2, f.size.width,
                           f.size.height});
    sizeLabel(*dateLabel);
    f = dateLabel->frame();
    dateLabel->setFrame({w - d(20) - f.size.width, logoMid - f.size.height / 2, f.size.width, f.size.height});
    for (auto* l : {takeOffAirportLabel.get(), landAirportLabel.get(), takeOffTimeLabel.get(), landTimeLabel.get()})
        sizeLabel(*l);
    const double planeCentre = d(designPlaneShift()) + (w - d(60)) / 2;
    imView->setFrame({planeCentre - d(8), d(designPlaneTop()), d(16), d(16)});
    const double airportTop = flightLabel->frame().origin.y + flightLabel->frame().size.height + d(18);
    auto dep = takeOffAirportLabel->frame();
    takeOffAirportLabel->setFrame(
        {imView->frame().origin.x - d(25) - dep.size.width, airportTop, dep.size.width, dep.size.height});
    auto arr = landAirportLabel->frame();
    landAirportLabel->setFrame(
        {imView->frame().origin.x + imView->frame().size.width + d(25), airportTop, arr.size.width, arr.size.height});
    auto under = [](ui::Label& time, const ui::Label& airport) {
        const auto a = airport.frame();
        const auto t = time.frame();
        time.setFrame({a.origin.x + (a.size.width - t.size.width) / 2, a.origin.y + a.size.height + d(6),
                       t.size.width, t.size.height});
    };
    under(*takeOffTimeLabel, *takeOffAirportLabel);
    under(*landTimeLabel, *landAirportLabel);
}

void SubscribeForOtherListCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    SubscribeListCell::initWithStyle(style, std::move(reuseIdentifier));
    const double w = ZelScreenMetrics::screenWidth();
    lineView = ui::View::create();
    lineView->setFrame({d(60), d(101), w - d(60), d(1)});
    lineView->setBackgroundColor(qorinColor::hexColor("#eeeeef"));
    friendsNumView = ui::View::create();
    friendsNumView->setFrame({d(60), d(102), w - d(60), d(41)});
    headImageView = ui::ImageView::create();
    headImageView->setImage(ui::Image::imageNamed("subscribe_list_for_other_man_num"));
    headImageView->setFrame({d(11), (d(41) - d(16)) / 2, d(16), d(16)});
    txtLabel = subscribe_cell::label("#5e5e5e", 12);
    arrowImageView = ui::ImageView::create();
    arrowImageView->setImage(ui::Image::imageNamed("right_arrow_gray"));
    arrowImageView->setContentMode(ui::ViewContentMode::Center);
    arrowImageView->setFrame({w - d(60) - d(27), 0, d(7), d(41)});
    friendsNumView->addSubview(headImageView);
    friendsNumView->addSubview(txtLabel);
    friendsNumView->addSubview(arrowImageView);
    bottomBtn = ui::Button::buttonWithType(ui::ButtonType::Custom);
    bottomBtn->setFrame(friendsNumView->frame());
    contentView()->addSubview(lineView);
    contentView()->addSubview(friendsNumView);
    contentView()->addSubview(bottomBtn);
}

void SubscribeForOtherListCell::layoutSubviews() {
    ZelTableViewModelCell::layoutSubviews();
    relayoutSubviewsFrame();
}

void SubscribeForOtherListCell::relayoutSubviewsFrame() {
    reLayoutSubviewsFrame();
    const double w = contentWidth();
    lineView->setFrame({d(60), d(101), w - d(60), d(1)});
    friendsNumView->setFrame({d(60), d(102), w - d(60), d(41)});
    arrowImageView->setFrame({w - d(60) - d(27), 0, d(7), d(41)});
    bottomBtn->setFrame(friendsNumView->frame());
    txtLabel->sizeToFit();
    const auto head = headImageView->frame();
    const auto t = txtLabel->frame();
    txtLabel->setFrame({head.origin.x + head.size.width + d(13), head.origin.y + (head.size.height - t.size.height) / 2,
                        t.size.width, t.size.height});
}
