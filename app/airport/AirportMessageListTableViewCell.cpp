/*
 * Lays out one notice row and fills it from a record. The fixed parts are placed when the cell is
 * made, while the title, text and bubble get their heights each time a record is set. The static
 * measuring functions are shared with the list screen, which needs the row height before a cell is
 * filled, so fonts, width and wrapping have to agree in both places.
 */
#include "app/airport/AirportMessageListTableViewCell.h"

#include "app/airport/AirportCalls.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/DateFormatter.h"
#include "ns/String.h"
#include "ui/Image.h"
#include "ui/StringDrawing.h"

ZEL_DEFINE_CLASS(AirportMessageListTableViewCell)

namespace notice_row_detail {
double s(double v) { return ZelScreenMetrics::length320(v); }
ui::FontPtr font(double size) { return ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(size)); }
}  // namespace notice_row_detail

void AirportMessageListTableViewCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    ui::TableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    using notice_row_detail::font;
    using notice_row_detail::s;
    const ui::Color green = qorinColor::hexColor("#71bf4f");
    icon_ = ui::ImageView::createWithImage(ui::Image::imageNamed("Message_paopao"));
    icon_->setFrame({s(30), s(17), s(23), s(22)});
    // The top is the icon's top, its height and a gap: 17 + 22 + 8 = 47. The time label below adds
    // 9 + 7 and starts at 63.
    dateLabel_ = ui::Label::createWithFrame({s(14), s(17 + 22 + 8), s(60), s(9)});
    dateLabel_->setFont(font(9));
    dateLabel_->setTextColor(green);
    timeLabel_ = ui::Label::createWithFrame({s(20), s(17 + 22 + 8 + 9 + 7), s(42), s(9)});
    timeLabel_->setFont(font(9));
    timeLabel_->setTextColor(green);
    timeLabel_->setTextAlignment(ui::TextAlignment::Center);
    auto image = ui::Image::imageNamed("MessageBorder.png");
    // The caps of 30 from the left and 40 from the top are kept unstretched, so the border's
    // corners hold their shape as the bubble grows. A missing picture gives a bubble without an
    // image.
    bubble_ = ui::ImageView::createWithImage(image ? image->stretchableImageWithLeftCapWidth(30, 40) : nullptr);
    // The zero height is a placeholder until setMessageData measures the text.
    messageTitleLabel_ = ui::Label::createWithFrame({s(14), 0, s(221), 0});
    messageTitleLabel_->setFont(font(12));
    messageTitleLabel_->setTextColor(qorinColor::hexColor("#7d7e80"));
    messageLabel_ = ui::Label::createWithFrame({s(14), 0, s(221), 0});
    messageLabel_->setFont(font(13));
    messageLabel_->setTextColor(ui::Color::blackColor());
    for (const auto& l : {messageTitleLabel_, messageLabel_}) {
        // Zero means no limit on lines. Together with wrapping by character it matches the way
        // textHeight measures; a different mode here could cut off the last line.
        l->setNumberOfLines(0);
        l->setLineBreakMode(ui::LineBreakMode::ByCharWrapping);
        bubble_->addSubview(l);
    }
    for (const auto& l : {dateLabel_, timeLabel_, messageTitleLabel_, messageLabel_})
        l->setBackgroundColor(ui::Color::clearColor());
    for (const ui::ViewPtr& v : {ui::ViewPtr(icon_), ui::ViewPtr(dateLabel_), ui::ViewPtr(timeLabel_), ui::ViewPtr(bubble_)})
        contentView()->addSubview(v);
}

std::string AirportMessageListTableViewCell::trimmedTitle(const ns::Value& record) {
    return ns::trimWhitespaceAndNewlines(airport::text(record["title"]));
}

double AirportMessageListTableViewCell::textHeight(const std::string& text, double fontSize) {
    using notice_row_detail::s;
    return ui::sizeWithFont(text, *notice_row_detail::font(fontSize), {s(221), 1000}, ui::LineBreakMode::ByCharWrapping)
        .height;
}

void AirportMessageListTableViewCell::setMessageData(const ns::Value& record) {
    using notice_row_detail::s;
    // Cells are reused, so a record whose time cannot be read would otherwise show the previous
    // row's date and time.
    dateLabel_->setText("");
    timeLabel_->setText("");
    const ns::DateFormatter reader("yyyy-MM-dd HH:mm:ss");
    if (auto when = reader.dateFromString(airport::text(record["time"]))) {
        dateLabel_->setText(ns::DateFormatter("yyyy-MM-dd").stringFromDate(*when));
        timeLabel_->setText(ns::DateFormatter("HH:mm").stringFromDate(*when));
    }
    const std::string title = trimmedTitle(record);
    // The 18 is padding around the title: a text measured at 15 gives a label 33 high, with the
    // title centred in it by the label.
    const double titleH = textHeight(title, 12) + 18;
    messageTitleLabel_->setText(title);
    auto f = messageTitleLabel_->frame();
    f.size.height = titleH;
    messageTitleLabel_->setFrame(f);
    const std::string body = airport::text(record["content"]);
    // An empty text takes no height, the same case the list screen makes when it computes the row.
    const double bodyH = body.empty() ? 0 : textHeight(body, 13);
    messageLabel_->setText(body);
    messageLabel_->setFrame({s(14), f.origin.y + titleH, s(221), bodyH});
    // At scale 1 the bubble ends at 12 + 12 + 18 = 42 plus both text heights, one point inside the
    // row height the list screen returns. Changing a margin here means changing the 43 there.
    bubble_->setFrame({s(57), s(12), s(256), bodyH + s(12) + titleH});
}
