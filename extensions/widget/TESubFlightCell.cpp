#include "extensions/widget/TESubFlightCell.h"

#include "extensions/common/UIColorUtil.h"
#include "extensions/widget/TEDesign.h"
#include "ui/Font.h"

ZEL_DEFINE_CLASS(TESubFlightCell)

namespace te_sub_flight_cell_detail {

using te_design::horizontal;
using te_design::vertical;

using te_design::kGrey;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;

using te_design::label;

std::string text(const ns::Value& record, const char* key) { return te_design::text(record[key]); }

}  // namespace te_sub_flight_cell_detail

void TESubFlightCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    namespace d = te_sub_flight_cell_detail;
    using d::horizontal;
    using d::vertical;
    Super::initWithStyle(style, std::move(reuseIdentifier));
    // The Today view's dark ground shows through, under the white texts.
    setBackgroundColor(ui::Color::clearColor());
    const ui::Color white = UIColorUtil::colorFromHexNumber(d::kWhite);
    infoView_ = ui::View::createWithFrame(bounds());
    infoView_->setBackgroundColor(ui::Color::clearColor());
    contentView()->addSubview(infoView_);

    flightInfoLabel_ =
        d::label({0, vertical(12), horizontal(150), vertical(26)}, 13, UIColorUtil::colorFromHexNumber(d::kGrey));
    const double rowHeight = flightInfoLabel_->frame().size.height;
    startAirportLabel_ = d::label({0, flightInfoLabel_->frame().maxY(), horizontal(106), rowHeight}, 13, white);
    const double qualifierX = startAirportLabel_->frame().size.width;
    startStatusLabel_ =
        d::label({qualifierX, startAirportLabel_->frame().origin.y, horizontal(40), rowHeight}, 13, white);
    endAirportLabel_ = d::label({0, startAirportLabel_->frame().maxY(), horizontal(106), rowHeight}, 13, white);
    endStatusLabel_ = d::label({qualifierX, endAirportLabel_->frame().origin.y, horizontal(40), rowHeight}, 13, white);
    startTimeLabel_ = d::label(
        {startStatusLabel_->frame().maxX(), startStatusLabel_->frame().origin.y, horizontal(48), rowHeight}, 13, white);
    endTimeLabel_ = d::label(
        {startTimeLabel_->frame().origin.x, endStatusLabel_->frame().origin.y, horizontal(48), rowHeight}, 13, white);
    for (const auto& l : {flightInfoLabel_, startAirportLabel_, startStatusLabel_, endAirportLabel_, endStatusLabel_,
                          startTimeLabel_, endTimeLabel_})
        infoView_->addSubview(l);

    auto rule = te_design::rule({endTimeLabel_->frame().maxX() + 1, vertical(16), 0.5, vertical(76)});
    infoView_->addSubview(rule);

    bottomLine_ = te_design::rule(cg::Rect());
    contentView()->addSubview(bottomLine_);

    // It only covers the row: a tap goes on to the row's selection.
    subFlightDetailButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    subFlightDetailButton_->setUserInteractionEnabled(false);
    infoView_->addSubview(subFlightDetailButton_);

    flightStatusLabel_ = d::label({rule->frame().origin.x + 2, 0, horizontal(77), bounds().size.height}, 26, white);
    flightStatusLabel_->setTextAlignment(ui::TextAlignment::Center);
    infoView_->addSubview(flightStatusLabel_);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
}

void TESubFlightCell::layoutSubviews() {
    Super::layoutSubviews();
    const cg::Rect content = contentView()->frame();
    const double height = bounds().size.height;
    bottomLine_->setFrame({0, content.size.height, content.size.width, 0.5});
    subFlightDetailButton_->setFrame({0, 0, bounds().size.width, height});
    flightStatusLabel_->setFrame({endTimeLabel_->frame().maxX() + 1, 0, te_design::horizontal(77), height});
    if (noDataLabel_) noDataLabel_->setFrame({30, 0, te_design::horizontal(273), height});
}

void TESubFlightCell::setData(const ns::Value& record) {
    namespace d = te_sub_flight_cell_detail;
    if (!record.isDictionary()) {
        infoView_->setHidden(true);
        if (!noDataLabel_) {
            noDataLabel_ = d::label({30, 0, contentView()->frame().size.width, bounds().size.height}, 13,
                                    UIColorUtil::colorFromHexNumber(d::kGrey));
            noDataLabel_->setTextAlignment(ui::TextAlignment::Left);
            noDataLabel_->setText(kNoDataText);
            contentView()->addSubview(noDataLabel_);
        }
        noDataLabel_->setHidden(false);
        return;
    }
    if (noDataLabel_) noDataLabel_->setHidden(true);
    infoView_->setHidden(false);

    const std::string status = d::text(record, "flightStatusDesc");
    const std::string date = d::text(record, "deptFlightDate");
    const std::string day = te_design::monthDay(date, date.find('-') != std::string::npos ? "yyyy-MM-dd" : "yyyyMMdd");
    const std::string number = d::text(record, "flightNo");
    flightInfoLabel_->setText(day.empty() ? number : number + " " + day);
    flightStatusLabel_->setText(status);
    startAirportLabel_->setText(d::text(record, "deptAirportName") + d::text(record, "deptTerminal"));
    endAirportLabel_->setText(d::text(record, "destAirportName") + d::text(record, "destTerminal"));

    // 实际 only before a time the server gave as actual; the record's other
    // times are the plan ("std", "sta"), named so whatever the status.
    const auto times = [&record](const char* actual, const char* planned, ui::Label& qualifier, ui::Label& time) {
        const std::string at = d::text(record, actual);
        qualifier.setText(at.empty() ? "计划" : "实际");
        time.setText(at.empty() ? d::text(record, planned) : at);
    };
    times("prealtime1", "std", *startStatusLabel_, *startTimeLabel_);
    times("prealtime2", "sta", *endStatusLabel_, *endTimeLabel_);
    flightStatusLabel_->setTextColor(te_design::statusColour(status));
}
