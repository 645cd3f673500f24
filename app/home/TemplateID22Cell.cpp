#include "app/home/TemplateID22Cell.h"

#include "ZelCore/Models/TemplateServiceModel.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/String.h"
#include "ui/Image.h"
#include "ui/ImageView.h"

ZEL_DEFINE_CLASS(TemplateID22Cell)

namespace template22_detail {
using namespace home_layout;

ui::LabelPtr arrivalWhite(ui::View& into, const cg::Rect& designFrame, double size, ui::TextAlignment a) {
    auto l = label(rect(designFrame.origin.x, designFrame.origin.y, designFrame.size.width, designFrame.size.height),
                   font(size), "FFFFFF", a);
    into.addSubview(l);
    return l;
}

// A label of width w and height h centred at (cx, y) in design points.
ui::LabelPtr arrivalWhiteCentred(ui::View& into, double cx, double y, double w, double h, double size) {
    return arrivalWhite(into, cg::Rect(cx - w / 2, y, w, h), size, ui::TextAlignment::Center);
}
}  // namespace template22_detail

using namespace template22_detail;

void TemplateID22Cell::initWithFrame(const cg::Rect& frame) {
    TemplateBaseCollectionViewCell::initWithFrame(frame);
    contentView()->setBackgroundColor(ui::Color::clearColor());
    setHeight(len(268));
    const double S = ZelScreenMetrics::screenWidth();

    auto holder = ui::ImageView::createWithFrame(rect(0, -1, 375, 268));
    contentView()->addSubview(holder);
    arrivebackImageView_ = TTTableImageItem::createWithFrame(rect(0, -1, 375, 253));
    holder->addSubview(arrivebackImageView_);
    airIconImageView_ = TTTableImageItem::createWithFrame(rect(21, 14.5, 19.5, 17));
    holder->addSubview(airIconImageView_);
    airlineLabel_ = arrivalWhite(*holder, {46.5, 16, 149, 12}, 12, ui::TextAlignment::Left);
    statusLabel_ = arrivalWhite(*holder, {102, 16, 140.5, 12}, 12, ui::TextAlignment::Left);
    dateLabel_ = arrivalWhite(*holder, {275.5, 16, 180, 12}, 12, ui::TextAlignment::Left);
    tempunitLabel_ = arrivalWhite(*holder, {160, 60, 7.5, 12}, 12, ui::TextAlignment::Left);
    tempLabel_ = arrivalWhite(*holder, {94, 62, 217.5, 51.5}, 51.5, ui::TextAlignment::Left);
    airportLabel_ = arrivalWhite(*holder, {226, 76.5, 147, 11.5}, 11.5, ui::TextAlignment::Left);
    weatherImage_ = TTTableImageItem::createWithFrame(rect(197.5, 89, 21.5, 21.5));
    holder->addSubview(weatherImage_);
    weatherLabel_ = arrivalWhite(*holder, {226, 96, 162, 15.5}, 15.5, ui::TextAlignment::Left);
    title1Label_ = arrivalWhiteCentred(*holder, 68, 156, 146, 11.5, 11.5);
    title2Label_ = arrivalWhiteCentred(*holder, 186, 156, 145, 11.5, 11.5);
    title3Label_ = arrivalWhiteCentred(*holder, 305, 156, 147.5, 11.5, 11.5);
    value1Label_ = arrivalWhiteCentred(*holder, 68, 176.5, 116, 13, 13);
    value2Label_ = arrivalWhiteCentred(*holder, 186, 176.5, 146.5, 13, 13);
    value3Label_ = arrivalWhiteCentred(*holder, 305, 176.5, 116, 13, 13);
    for (double x : {127.0, 247.0}) {
        auto divider = ui::View::createWithFrame(rect(x, 157, 1, 27));
        divider->setBackgroundColor(qorinColor::hexColor("eeeeef"));
        holder->addSubview(divider);
    }
    tipLabel_ = label(cg::Rect(0, len(201.5), S, len(10)), font(10), "FFFFFF", ui::TextAlignment::Center);
    holder->addSubview(tipLabel_);

    auto strip = ui::View::createWithFrame(rect(0, 218, 375, 50));
    strip->setBackgroundColor(ui::Color::whiteColor());
    holder->addSubview(strip);
    tilteLabel_ = label(rect(26.5, 18.5, 94.5, 15), font(15), "5E5E5E");
    strip->addSubview(tilteLabel_);
    auto arrow = ui::ImageView::createWithFrame(rect(355, 18.5, 8.5, 14));
    arrow->setImage(ui::Image::imageNamed("right_arrow_gray.png"));
    strip->addSubview(arrow);
    contentLabel_ = label(cg::Rect(120, len(19), S - 153, len(14.5)), font(14.5), "858585", ui::TextAlignment::Right);
    strip->addSubview(contentLabel_);

    arriveButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    arriveButton_->setFrame(holder->bounds());
    arriveButton_->addTarget(self<TemplateID22Cell>(), &TemplateID22Cell::arriveButtonClick,
                             ui::ControlEventTouchUpInside);
    contentView()->addSubview(arriveButton_);
    nextButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    nextButton_->setFrame(strip->frame());
    nextButton_->addTarget(self<TemplateID22Cell>(), &TemplateID22Cell::nextButtonClick, ui::ControlEventTouchUpInside);
    contentView()->addSubview(nextButton_);
    contentView()->bringSubviewToFront(nextButton_.get());
}

void TemplateID22Cell::setServiceModel(std::shared_ptr<TemplateServiceModel> service) {
    TemplateBaseCollectionViewCell::setServiceModel(std::move(service));
    const ns::Value& d = tdata();
    if (has(d, "im")) arrivebackImageView_->loadURL(text(d, "im"), ui::Image::imageNamed("arriveback.png"));
    const std::string ta = text(d, "ta");
    if (has(d, "ia") && ns::utf16Length(ta) >= 2) {
        auto logo = ui::Image::imageNamed(ns::utf16Substring(ta, 0, 2));
        airIconImageView_->setImage(logo ? logo : ui::Image::imageNamed("morenairline"));
    }
    airlineLabel_->setText(ta.empty() ? std::string() : ta + "已到达");
    dateLabel_->setText(text(d, "tb"));
    tempLabel_->setText(std::to_string(d["tc"].intValue()));
    tempunitLabel_->setText(text(d, "td"));
    // The unit follows the temperature's own width.
    fit(*tempLabel_);
    tempunitLabel_->setFrame(
        cg::Rect(tempLabel_->frame().origin.x + tempLabel_->frame().size.width + 5, len(60), len(7.5), len(12)));
    fit(*tempunitLabel_);
    tempLabel_->setFrame(rect(94, 62, 217.5, 51.5));
    if (has(d, "ib"))
        weatherImage_->loadURLCenterDefaultImage(text(d, "ib"), nullptr);
    else {
        weatherImage_->loadURLCenterDefaultImage(std::nullopt, nullptr);
        weatherImage_->setImage(nullptr);
    }
    airportLabel_->setText(text(d, "te"));
    weatherLabel_->setText(text(d, "tf"));
    title1Label_->setText(text(d, "tg"));
    title2Label_->setText(text(d, "th"));
    title3Label_->setText(text(d, "ti"));
    value1Label_->setText(text(d, "tj"));
    value2Label_->setText(text(d, "tk"));
    value3Label_->setText(text(d, "tl"));
    tipLabel_->setText(text(d, "tm"));
    tilteLabel_->setText(text(d, "tn"));
    contentLabel_->setText(text(d, "to"));
}

void TemplateID22Cell::arriveButtonClick(ui::Control& button) {
    auto pm = pmObject(tdata());
    ns::Value data;
    if (pm) data = pm->contains("ju") ? (*pm)["ju"] : *pm;
    reportButton(&button, text(tdata(), "ju"), data);
}

void TemplateID22Cell::nextButtonClick(ui::Control& button) {
    if (!has(tdata(), "ja")) return;
    reportButton(&button, text(tdata(), "ja"), pmMember(tdata(), "ja"));
}
