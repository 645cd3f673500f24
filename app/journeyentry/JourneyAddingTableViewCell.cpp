/*
 * Builds a card row once and refills it for each trip. initWithStyle creates the labels, the
 * background and the button on a 320-point design; updateCellWithObject then writes the ticket,
 * the date and the status look. lookForStatus alone maps a status to its text and picture, so a
 * new status is added there.
 */
#include "app/journeyentry/JourneyAddingTableViewCell.h"

#include "app/journeyentry/JourneyEntryViews.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIUtils.h"
#include "app/uifoundation/ZelScreenMetrics.h"

ZEL_DEFINE_CLASS(JourneyAddingTableViewCell)

namespace journey_adding_cell_detail {
constexpr const char* kWarm = "AddingJourneyCell_bg1";
constexpr const char* kCalm = "AddingJourneyCell_bg2";
}  // namespace journey_adding_cell_detail

// On screens at least 667 points high the height follows the width, keeping the card's 161 : 320
// shape: a width of 375 gives 375 * 161 / 320, about 188.7. Lower screens use 161 as it is.
double JourneyAddingTableViewCell::tableViewRowHeightForObject(ui::TableView&, const ns::Value&) {
    return ZelScreenMetrics::screenHeight() >= 667 ? ZelScreenMetrics::screenWidth() * 161 / 320 : 161;
}

// The warm background marks the states 2 and 4, more information needed and review failed; the
// rest use the calm one. The returned pointers refer to string literals, so a Look may be kept.
JourneyAddingTableViewCell::Look JourneyAddingTableViewCell::lookForStatus(long status) {
    namespace d = journey_adding_cell_detail;
    switch (status) {
        case 0:
            return {"添加中", d::kCalm};
        case 1:
            return {"已补录", d::kCalm};
        case 2:
            return {"需补充行程信息", d::kWarm};
        case 3:
            return {"审核中", d::kCalm};
        case 4:
            return {"审核失败", d::kWarm};
        // A status this program does not know shows nothing rather than what
        // the cell showed for another trip.
        default:
            return {"", d::kCalm};
    }
}

void JourneyAddingTableViewCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    ZelTableViewModelCell::initWithStyle(style, std::move(reuseIdentifier));
    setBackgroundColor(ui::Color::clearColor());
    auto content = contentView();
    content->setBackgroundColor(ui::Color::clearColor());
    background_ = ui::ImageView::createWithFrame(AdaptiveRectMake(0, 0, 320, 161));
    backgroundName_ = journey_adding_cell_detail::kCalm;
    background_->setImage(ui::Image::imageNamed(backgroundName_));
    content->addSubview(background_);
    // Creates a label from design coordinates, scaling frame and font, and adds it to the content
    // view. The result is kept only for labels whose text changes; the fixed captions belong to
    // the content view alone.
    auto label = [&](double x, double y, double w, double h, double size, const char* color, ui::TextAlignment a,
                     const std::string& text) {
        auto l = UIUtils::getLabel(AdaptiveRectMake(x, y, w, h),
                                   ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(size)),
                                   qorinColor::hexColor(color), a, text);
        l->setBackgroundColor(ui::Color::clearColor());
        content->addSubview(l);
        return l;
    };
    label(35, 10, 60, 27, 13, "#a8a8a8", ui::TextAlignment::Left, "添加时间");
    dateLabel_ = label(173, 10, 130, 27, 12, "#484848", ui::TextAlignment::Left, "");
    label(33, 43, 50, 27, 13, "#888888", ui::TextAlignment::Left, "客票");
    ticketLabel_ = label(20, 65, 280, 19, 19, "#484848", ui::TextAlignment::Center, "");
    statusLabel_ = label(20, 109, 280, 44, 17, "#ffffff", ui::TextAlignment::Center, "");
    checkButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    // The button has the status label's frame and is added after it, so it lies on top and takes
    // the touches while shown.
    checkButton_->setFrame(statusLabel_->frame());
    checkButton_->addSubview(ui::ImageView::createWithFrame({260, 10, 13, 25}));
    checkButton_->setHidden(true);
    content->addSubview(checkButton_);
}

// Cells are reused, so every part that depends on the trip is written again on each call,
// including the button's visibility.
void JourneyAddingTableViewCell::updateCellWithObject(const ns::Value& object) {
    ZelTableViewModelCell::updateCellWithObject(object);
    using journey_entry::text;
    const std::string ticket = text(object["tktnum"]);
    // The text "--" stands for a trip without a ticket number. Flight number and date take its
    // place, with "-" for a missing one: flight "AB123" without a date reads "AB123 -".
    if (ticket == "--") {
        const std::string flight = object["flightno"].exists() ? text(object["flightno"]) : "-";
        const std::string date = object["flightdate"].exists() ? text(object["flightdate"]) : "-";
        ticketLabel_->setText(flight + " " + date);
    } else {
        ticketLabel_->setText(ticket);
    }
    dateLabel_->setText(text(object["createtime"]));
    checkButton_->setHidden(true);
    const long status = object["status"].intValue();
    const Look look = lookForStatus(status);
    statusLabel_->setText(look.text);
    backgroundName_ = look.background;
    background_->setImage(ui::Image::imageNamed(backgroundName_));
    // Only status 2 can be acted on; JourneyAddingViewController::openItem tests for the same
    // value, so change both together.
    checkButton_->setHidden(status != 2);
}
