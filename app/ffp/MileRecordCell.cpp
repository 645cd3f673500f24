#include "app/ffp/MileRecordCell.h"

#include <algorithm>

#include "app/ffp/MileRecordModel.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/String.h"
#include "ui/Font.h"

ZEL_DEFINE_CLASS(MileRecordCell)

namespace mile_record_cell_detail {

ui::LabelPtr label(double size, const char* colour, ui::TextAlignment alignment = ui::TextAlignment::Left) {
    auto l = ui::Label::createWithFrame(cg::RectZero);
    l->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(size)));
    l->setTextColor(qorinColor::hexColor(colour));
    l->setTextAlignment(alignment);
    l->setBackgroundColor(ui::Color::clearColor());
    return l;
}

double fitted(const ui::Label& l, double height) { return l.sizeThatFits({10000, height}).width; }

}  // namespace mile_record_cell_detail

double MileRecordCell::tableViewRowHeightForObject(ui::TableView&, const ns::Value&) { return rowHeight(); }

double MileRecordCell::rowHeight() {
    return ZelScreenMetrics::screenHeight() >= 667 ? ZelScreenMetrics::screenWidth() * 80 / 320 : 80;
}

void MileRecordCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    namespace d = mile_record_cell_detail;
    ZelTableViewModelCell::initWithStyle(style, std::move(reuseIdentifier));
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(qorinColor::hexColor("#f3f3f4"));
    contentView()->setBackgroundColor(qorinColor::hexColor("#f3f3f4"));
    panel_ = ui::View::createWithFrame(cg::RectZero);
    panel_->setBackgroundColor(ui::Color::clearColor());
    contentView()->addSubview(panel_);
    dateLabel_ = d::label(14, "#7a7f83");
    airlineIcon_ = ui::ImageView::createWithFrame(cg::RectZero);
    flightNoLabel_ = d::label(14, "#454545");
    cabinCaption_ = d::label(14, "#454545");
    cabinCaption_->setText("舱位:");
    classLabel_ = d::label(14, "#454545");
    deptLabel_ = d::label(14, "#454545");
    dash_ = ui::View::createWithFrame(cg::RectZero);
    dash_->setBackgroundColor(qorinColor::hexColor("#7a7f83"));
    destLabel_ = d::label(14, "#454545");
    mileCaption_ = d::label(14, "#7a7f83", ui::TextAlignment::Center);
    mileCaption_->setText("里程");
    mileageLabel_ = d::label(28, "#454545", ui::TextAlignment::Center);
    for (const auto& v : std::vector<ui::ViewPtr>{dateLabel_, airlineIcon_, flightNoLabel_, cabinCaption_, classLabel_,
                                                  deptLabel_, dash_, destLabel_, mileCaption_, mileageLabel_})
        panel_->addSubview(v);
    bottomLine_ = ui::View::createWithFrame(cg::RectZero);
    bottomLine_->setBackgroundColor(qorinColor::hexColor("#cdcdce"));
    contentView()->addSubview(bottomLine_);
}

void MileRecordCell::updateCellWithObject(const ns::Value& object) {
    namespace d = mile_record_cell_detail;
    auto record = object.objectAs<MileRecordModel>();
    if (!record) return;
    const double sx = ZelScreenMetrics::scaleX(), sy = ZelScreenMetrics::scaleY();
    const double W = ZelScreenMetrics::screenWidth();
    const double H = rowHeight();
    const double line = 20 * sy, top = 8 * sy;
    panel_->setFrame({0, 0, W, H});
    bottomLine_->setFrame({0, H - 1, W, 1});
    const double x = 15 * sx;

    dateLabel_->setText(record->flightDate.value_or(""));
    dateLabel_->setFrame({x, top, 200 * sx, line});

    const std::string flightNo = record->flightNo.value_or("");
    double cursor = x;
    const double y2 = top + line + 2 * sy;
    airlineIcon_->setImage(ns::utf16Length(flightNo) >= 2 ? ui::Image::imageNamed(ns::utf16Substring(flightNo, 0, 2))
                                                          : nullptr);
    if (airlineIcon_->image()) {
        airlineIcon_->setFrame({cursor, y2 + 2 * sy, 16 * sx, 16 * sy});
        cursor += 20 * sx;
    } else {
        airlineIcon_->setFrame(cg::RectZero);
    }
    flightNoLabel_->setText(flightNo);
    flightNoLabel_->setFrame({cursor, y2, d::fitted(*flightNoLabel_, line), line});
    cursor = flightNoLabel_->frame().maxX() + 10 * sx;
    cabinCaption_->setFrame({cursor, y2, d::fitted(*cabinCaption_, line), line});
    classLabel_->setText(record->classType.value_or(""));
    classLabel_->setFrame({cabinCaption_->frame().maxX(), y2, 60 * sx, line});

    // Names the reply left out come from the city table, and stay in the record.
    record->fillDeptName(false);
    record->fillDestName(false);
    const double y3 = y2 + line + 2 * sy, most = 90 * sx;
    deptLabel_->setText(*record->deptName);
    deptLabel_->setFrame({x, y3, std::min(d::fitted(*deptLabel_, line), most), line});
    dash_->setFrame({deptLabel_->frame().maxX() + 4 * sx, y3 + line / 2, 10 * sx, 1});
    destLabel_->setText(*record->destName);
    destLabel_->setFrame({dash_->frame().maxX() + 4 * sx, y3, std::min(d::fitted(*destLabel_, line), most), line});

    mileCaption_->setFrame({W - 95 * sx, 12 * sy, 80 * sx, 18 * sy});
    mileageLabel_->setText(record->mileageText());
    mileageLabel_->setFrame({W - 105 * sx, 32 * sy, 100 * sx, 36 * sy});
}
