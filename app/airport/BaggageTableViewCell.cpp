/*
 * Builds and fills the row for one special-baggage charge. The labels and the dividing line are
 * created once when the cell is initialised, and setCharge then only replaces their texts, so
 * initWithStyle has to run first. Each value passes through formatString, which keeps blanks out
 * of the row.
 */
#include "app/airport/BaggageTableViewCell.h"

#include "app/airport/AirportCalls.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"

ZEL_DEFINE_CLASS(BaggageTableViewCell)

void BaggageTableViewCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    ui::TableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    auto s = [](double v) { return ZelScreenMetrics::length375(v); };
    const double w = ZelScreenMetrics::screenWidth();
    setBackgroundColor(ui::Color::clearColor());
    contentView()->setBackgroundColor(ui::Color::clearColor());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // The three labels differ only in top edge and colour; each starts at s(60) and runs to the
    // right edge of the screen.
    auto label = [&](double y, const char* color) {
        auto l = ui::Label::createWithFrame({s(60), y, w - s(60), s(15)});
        l->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(13), ui::FontWeight::Thin));
        l->setTextColor(qorinColor::hexColor(color));
        l->setBackgroundColor(ui::Color::clearColor());
        contentView()->addSubview(l);
        return l;
    };
    // Each line is 15 high with a gap of 12, so the tops are 20, 47 and 74 before scaling.
    namelabel_ = label(s(20), "#858585");
    xingli_ = label(s(20 + 15 + 12), "#FC6120");
    feiyong_ = label(s(20 + 2 * (15 + 12)), "#FC6120");
    lineImageView_ = ui::View::createWithFrame({s(60), s(107), w - s(60), s(1)});
    lineImageView_->setBackgroundColor(qorinColor::hexColor("#f3f3f3"));
    contentView()->addSubview(lineImageView_);
}

std::string BaggageTableViewCell::formatString(const ns::Value& value) {
    std::string t = airport::text(value);
    const auto first = t.find_first_not_of(" \t");
    // An empty or all-blank text has no first character to keep. Otherwise " 23 kg " gives first 1
    // and last 5, so five characters, "23 kg", with the inner space kept.
    if (first == std::string::npos) return "--";
    const auto last = t.find_last_not_of(" \t");
    return t.substr(first, last - first + 1);
}

// Sets all three texts on every call, so a reused cell shows nothing of its former charge. Amount
// and currency are formatted separately, so two blank values read "-- --".
void BaggageTableViewCell::setCharge(const ns::Value& charge) {
    namelabel_->setText(formatString(charge["commercialNameCN"]));
    xingli_->setText("超重行李:  " + formatString(charge["firstExcessOccurrence"]));
    feiyong_->setText("费        用:  " + formatString(charge["feeAmount"]) + " " + formatString(charge["currencyCode"]));
}
