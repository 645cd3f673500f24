/*
 * Builds and lays out one message row, and computes the height such a row needs. initWithStyle
 * creates the parts once, fillWithMessage sets their texts and relayoutSubviewsFrame places them
 * from the measured text sizes. heightForMessage works without a cell, measuring the text in a
 * temporary label, so its font, wrapping and margins have to agree with those of the real row. A
 * change to the vertical layout therefore needs the same change in heightForMessage.
 */
#include "app/shell/ZelMessageTableViewCell.h"

#include <algorithm>
#include <cmath>

#include "app/shell/NewMessage.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/DateFormatter.h"
#include "ui/Font.h"
#include "ui/Image.h"

ZEL_DEFINE_CLASS(ZelMessageTableViewCell)

namespace message_cell_detail {

// Lengths in the code below are given for a 375-point wide screen and pass through here.
double s(double v) { return ZelScreenMetrics::length375(v); }
double w() { return ZelScreenMetrics::screenWidth(); }

ui::LabelPtr makeLabel(const char* color, double fontSize) {
    auto label = ui::Label::createWithFrame({0, 0, 0, 0});
    label->setTextColor(qorinColor::hexColor(color));
    label->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize375(fontSize)));
    label->setBackgroundColor(ui::Color::clearColor());
    return label;
}

// The height the text needs in the content font, in a content view of that width.
double contentHeight(const std::string& text, double width) {
    // An empty text takes no height at all, as in relayoutSubviewsFrame.
    if (text.empty()) return 0;
    // Size, line count and wrapping repeat those of contentLabel_; if they differ, the row height
    // no longer fits the text shown.
    auto label = makeLabel("#858585", 15);
    label->setNumberOfLines(0);
    label->setLineBreakMode(ui::LineBreakMode::ByCharWrapping);
    label->setText(text);
    return label->sizeThatFits({width - s(110), 1e6}).height;
}

}  // namespace message_cell_detail

void ZelMessageTableViewCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    using namespace message_cell_detail;
    ui::TableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    const auto& content = contentView();

    // The band starts 80 to the left of the content and still ends at the screen's width, so it
    // reaches the left edge when edit mode moves the content to the right.
    sepView_ = ui::View::createWithFrame({s(-80), 0, w() + s(80), s(7)});
    sepView_->setBackgroundColor(qorinColor::hexColor("eeeeef"));
    content->addSubview(sepView_);

    messageTypeImageView_ = ui::ImageView::createWithImage(ui::Image::imageNamed("message_center_icon"));
    messageTypeImageView_->setFrame({0, 0, s(22), s(22)});
    content->addSubview(messageTypeImageView_);
    // The dot sits just right of the icon, which does not clip.
    iconImageView_ = ui::ImageView::createWithImage(ui::Image::imageNamed("home_message_notice"));
    iconImageView_->setFrame({0, 0, s(8), s(8)});
    messageTypeImageView_->addSubview(iconImageView_);

    titleLabel_ = makeLabel("#5e5e5e", 17);
    content->addSubview(titleLabel_);
    dateLabel_ = makeLabel("#858585", 12);
    content->addSubview(dateLabel_);

    lineView_ = ui::View::createWithFrame({s(60), s(54.5), w() - s(60), s(0.5)});
    lineView_->setBackgroundColor(qorinColor::hexColor("#eeeeef"));
    content->addSubview(lineView_);

    contentLabel_ = makeLabel("#858585", 15);
    contentLabel_->setNumberOfLines(0);
    contentLabel_->setLineBreakMode(ui::LineBreakMode::ByCharWrapping);
    content->addSubview(contentLabel_);

    arrowImageView_ = ui::ImageView::createWithImage(ui::Image::imageNamed("new_flightstatus_arrow"));
    arrowImageView_->setFrame({0, 0, s(8), s(15)});
    // Centred rather than stretched, so the arrow image keeps its own size within the frame.
    arrowImageView_->setContentMode(ui::ViewContentMode::Center);
    content->addSubview(arrowImageView_);
}

void ZelMessageTableViewCell::layoutSubviews() {
    // The base class goes first because it sizes the content view, whose width the placing reads.
    ui::TableViewCell::layoutSubviews();
    relayoutSubviewsFrame();
}

void ZelMessageTableViewCell::relayoutSubviewsFrame() {
    using namespace message_cell_detail;
    // The content's own width: the screen's, less the edit mode's circle while editing.
    const double width = contentView()->bounds().size.width > 0 ? contentView()->bounds().size.width : w();
    messageTypeImageView_->setFrame({s(20), s(23), s(22), s(22)});
    const cg::Rect icon = messageTypeImageView_->frame();
    const double iconMidY = icon.origin.y + icon.size.height / 2;
    // Right edge at the icon's right edge minus 8, in the icon's coordinates.
    const double dotRight = icon.origin.x + icon.size.width - s(8);
    // At design size dotRight is 20 + 22 - 8 = 34, so the dot runs from 26 to 34 in the icon's
    // coordinates. That is 4 past the 22-wide icon, and ends at 54 in the content, short of the
    // title at 60.
    iconImageView_->setFrame({dotRight - s(8), 0, s(8), s(8)});

    cg::Size d = dateLabel_->sizeThatFits({1e6, 1e6});
    dateLabel_->setFrame({width - s(20) - d.width, iconMidY - d.height / 2, d.width, d.height});
    // A long title ends with "…" short of the date.
    cg::Size t = titleLabel_->sizeThatFits({1e6, 1e6});
    // With a width of 375 and a date 100 wide, the date starts at 255 and the title gets 255 - 10
    // - 60 = 185. The clamp below keeps the width from going negative when the date leaves no
    // room.
    const double titleRoom = dateLabel_->frame().origin.x - s(10) - s(60);
    titleLabel_->setFrame({s(60), iconMidY - t.height / 2, std::max(0.0, std::min(t.width, titleRoom)), t.height});

    const double contentWidth = width - s(110);
    cg::Size c = contentLabel_->text().empty() ? cg::Size{0, 0} : contentLabel_->sizeThatFits({contentWidth, 1e6});
    // The rule ends at 54.5 + 0.5 = 55, so the text starts at 80 at design size.
    const double top = lineView_->frame().origin.y + lineView_->frame().size.height + s(25);
    contentLabel_->setFrame({s(60), top, std::min(c.width, contentWidth), c.height});
    const double textMidY = top + c.height / 2;
    // The text can reach width - 50 and the arrow starts at width - 28, which keeps 22 between
    // them.
    arrowImageView_->setFrame({width - s(20) - s(8), textMidY - s(15) / 2, s(8), s(15)});
}

std::string ZelMessageTableViewCell::shownTime(const std::string& msgTime) {
    ns::DateFormatter in("yyyy-MM-dd HH:mm:ss");
    auto date = in.dateFromString(msgTime);
    if (!date) return {};
    // The seconds are cut, not rounded: 08:15:42 becomes 08:15.
    return ns::DateFormatter("yyyy-MM-dd HH:mm").stringFromDate(*date);
}

void ZelMessageTableViewCell::fillWithMessage(const NewMessage& message) {
    // Every text and the dot are set each time, with "" for a missing value, so a reused cell
    // shows nothing of its former record.
    contentLabel_->setText(message.msgContent.value_or(""));
    iconImageView_->setHidden(message.clickStatus != 1);
    dateLabel_->setText(shownTime(message.msgTime.value_or("")));
    titleLabel_->setText(message.msgTitle.value_or(""));
    relayoutSubviewsFrame();
}

double ZelMessageTableViewCell::heightForMessage(const NewMessage& message, std::optional<double> contentWidth) {
    using namespace message_cell_detail;
    // The 108 is the 80 above the text plus 28 below it: a text 36 high gives a row of 144 at
    // design size. In edit mode the narrower width must be passed, as the text may then wrap into
    // more lines.
    return contentHeight(message.msgContent.value_or(""), contentWidth.value_or(w())) + s(108);
}
