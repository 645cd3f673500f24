/*
 * Draws one trip row of a table and picks the cell to draw it in. initWithStyle builds the
 * subviews once; fillWithActivity then runs for each use of the cell, unpacking the trip record
 * stored in the activity and setting logo, texts and colours from it. cellForTrip joins the two:
 * it finds the trip for an index path, reuses or creates a cell and fills it. The helpers at the
 * top turn record members into display text.
 */
#include "app/journeyentry/flightCell.h"

#include "app/journey/Activity.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIImage+grayscale.h"
#include "app/uifoundation/UIUtils.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/KeyedArchiver.h"
#include "ns/String.h"
#include "ui/TableView.h"

ZEL_DEFINE_CLASS(flightCell)

namespace flight_cell_detail {

// A nil member reads as empty text, so the callers can join strings without testing for it.
std::string member(const ns::Value& trip, const char* key) {
    const ns::Value& v = trip[key];
    return v.isNil() ? std::string() : v.stringValue();
}

// Strips blanks and tabs at both ends: " MU5183 " has its first kept character at 1 and its last
// at 6, so 6 characters stay. Text of blanks alone finds no position and gives the empty string.
std::string trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

std::string line(const char* word, const ns::Value& trip, const char* time, const char* airport, const char* term) {
    std::string t = member(trip, time);
    // Only a member that is absent altogether shows "--"; one that is there keeps its own text.
    if (!trip[time].exists()) t = "--";
    const std::string name = LocalDataManager::getAirportNameByCode(member(trip, airport)).value_or("");
    std::string terminal = member(trip, term);
    // A terminal of "--" is dropped, so the line ends after the airport name and a blank.
    if (terminal == "--") terminal.clear();
    return std::string(word) + " " + t + " " + name + " " + terminal;
}

}  // namespace flight_cell_detail

std::shared_ptr<flightCell> flightCell::createWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier,
                                                        int cellTypeInfo) {
    auto c = std::make_shared<flightCell>();
    c->cellType_ = cellTypeInfo;
    c->initWithStyle(style, std::move(reuseIdentifier));
    return c;
}

void flightCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    ZelTableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    setBackgroundColor(ui::Color::clearColor());
    auto content = contentView();
    content->setBackgroundColor(ui::Color::clearColor());
    // A tag of 0 means none is set, as for the date label.
    auto label = [&](double x, double y, double w, double h, ui::FontPtr font, ui::Color color, long tag) {
        auto l = UIUtils::getLabel(AdaptiveRectMake(x, y, w, h), std::move(font), color, ui::TextAlignment::Left, "");
        if (tag) l->setTag(tag);
        content->addSubview(l);
        return l;
    };
    titleImageView_ = ui::ImageView::createWithFrame(AdaptiveRectMake(20, 16, 25, 25));
    content->addSubview(titleImageView_);
    flightNoLabel_ = label(65, 10, 180, 18, ui::Font::boldSystemFontOfSize(13), ui::Color::blackColor(), 100);
    flightDate_ = label(230, 10, 100, 18, ui::Font::systemFontOfSize(12), ui::Color::darkGrayColor(), 0);
    flightStatusLabel_ =
        label(230, 25, 83, 27, ui::Font::boldSystemFontOfSize(15), qorinColor::hexColor("#ff520f"), 101);
    beginLabel_ = label(68, 30, 200, 18, ui::Font::systemFontOfSize(11), qorinColor::hexColor("#737373"), 102);
    arriveLabel_ = label(68, 46, 200, 18, ui::Font::systemFontOfSize(11), qorinColor::hexColor("#737373"), 103);
    beginLabel_->setHighlightedTextColor(ui::Color::whiteColor());
    arriveLabel_->setHighlightedTextColor(ui::Color::whiteColor());
    noticIconImageView_ = ui::ImageView::createWithFrame(AdaptiveRectMake(278, 34, 8, 8));
    noticIconImageView_->setImage(ui::Image::imageNamed("home_message_notice"));
    noticIconImageView_->setHidden(true);
    content->addSubview(noticIconImageView_);
    auto arrow = ui::ImageView::createWithFrame(AdaptiveRectMake(295, 31, 7, 14));
    arrow->setImage(ui::Image::imageNamed("right_gray_arrow.png"));
    arrow->setTag(104);
    content->addSubview(arrow);
}

void flightCell::layoutSubviews() {
    ZelTableViewCell::layoutSubviews();
    setNeedsDisplay();
}

void flightCell::fillWithActivity(const Activity& a, long section) {
    using namespace flight_cell_detail;
    // A reused cell still holds its last trip, so the dot, logo and texts are cleared before the
    // early return for other activity types.
    noticIconImageView_->setHidden(true);
    titleImageView_->setImage(nullptr);
    for (const auto& l : {flightNoLabel_, flightDate_, flightStatusLabel_, beginLabel_, arriveLabel_}) l->setText("");
    if (a.actType != 1) return;
    const ns::Value trip = ns::KeyedUnarchiver::unarchiveObjectWithData(a.contData).value_or(ns::Value());
    const std::string number = member(trip, "pflynum");
    // The logo is looked up by the number as stored; only the text below uses the trimmed one.
    auto logo = UIUtils::getFlightIncWithName(number);
    if (!logo) logo = ui::Image::imageNamed("morenairline.png");
    const bool ended = section != 0;
    // convertToGrayscale takes the image itself, so the null test must come before the pointer is
    // followed; with no image at all the view is left empty.
    titleImageView_->setImage(ended && logo ? grayscale::convertToGrayscale(*logo) : logo);
    const ui::Color grey = ui::Color::grayColor();
    flightNoLabel_->setTextColor(ended ? grey : ui::Color::blackColor());
    flightDate_->setTextColor(ended ? grey : qorinColor::hexColor("#53ab3a"));
    beginLabel_->setTextColor(ended ? grey : qorinColor::hexColor("#737373"));
    arriveLabel_->setTextColor(ended ? grey : qorinColor::hexColor("#737373"));
    // The ended test comes first, so a checked-in trip in an ended section is dark grey too.
    flightStatusLabel_->setTextColor(ended                                       ? ui::Color::darkGrayColor()
                                     : member(trip, "ptkstatus") == "CHECKED IN" ? qorinColor::hexColor("#ff520f")
                                                                                 : qorinColor::hexColor("#52971f"));
    const std::string no = trimmed(number);
    // Without a number the airline name is left out as well; otherwise the text is name(number).
    flightNoLabel_->setText(no.empty() ? std::string() : member(trip, "pflyname") + "(" + no + ")");
    flightDate_->setText(member(trip, "pflydate"));
    beginLabel_->setText(line("出发", trip, "pflybegtime", "pbegaddress", "pflybegterm"));
    arriveLabel_->setText(line("到达", trip, "pflyendtime", "pendaddress", "pflyendterm"));
    flightStatusLabel_->setText(member(trip, "statInfo"));
}

ui::TableViewCellPtr flightCell::cellForTrip(ui::TableView& tableView, const ui::IndexPath& ip,
                                             const std::vector<std::shared_ptr<Activity>>& future,
                                             const std::vector<std::shared_ptr<Activity>>& ended) {
    static constexpr const char* kIdentifier = "flight";
    const auto& list = ip.section == 0 ? future : ended;
    if (ip.row < 0 || std::size_t(ip.row) >= list.size())
        return ui::TableViewCell::createWithStyle(ui::TableViewCellStyle::Default, kIdentifier);
    const auto& a = list[ip.row];
    // The plain row above has the same identifier, so the table may return a cell that is not a
    // flightCell; the cast then gives null, as it does when nothing is reusable, and a new cell is
    // made.
    auto cell = std::dynamic_pointer_cast<flightCell>(tableView.dequeueReusableCellWithIdentifier(kIdentifier));
    if (!cell) cell = flightCell::createWithStyle(ui::TableViewCellStyle::Default, kIdentifier, int(a->actType));
    cell->fillWithActivity(*a, ip.section);
    return cell;
}
