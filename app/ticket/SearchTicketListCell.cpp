/*
 * Fills one result row from a domestic fare or an international route and computes the height such
 * a row needs. An update runs from top to bottom: setHeaderView places the header lines and leaves
 * their lower edge in originY_, setIconImage puts the signs under it, the caller moves originY_
 * past them, and setContentView stacks the leg blocks from there. These steps share originY_ and
 * must keep that order. Whether ticketInfoModel_ is set decides if headers and blocks show on-time
 * rate and price or only each leg's cabin. getCellHeight works without a cell, from its own
 * numbers, which have to follow the layout.
 */
#include "app/ticket/SearchTicketListCell.h"

#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "ZelCore/Models/TicketInfoForInternationalModel.h"
#include "ZelCore/Models/TicketInfoModel.h"
#include "app/storage/LocalDataManager.h"
#include "app/ticket/SearchTicketListContentView.h"
#include "app/ticket/SearchTicketListHeaderView.h"
#include "app/ticket/TicketCalls.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIUtils.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/widgets/TTTableImageItem.h"
#include "ui/Font.h"
#include "ui/StringDrawing.h"

ZEL_DEFINE_CLASS(SearchTicketListCell)

using ticket::str;

namespace ticket_list_cell {
double s(double v) { return ZelScreenMetrics::length375(v); }
double W() { return ZelScreenMetrics::screenWidth(); }
// A day value counts as another day only when its text holds a plus sign, such as "+1".
bool hasPlus(const ns::Value& v) { return str(v).find('+') != std::string::npos; }
// The stop count is compared as text, so exactly "0" means a leg without stops; a null leg has
// none either.
bool stops(const std::shared_ptr<TicketInfoModel>& leg) { return leg && str(leg->stop()) != "0"; }
// A value the record lacks shows as "--".
std::string orDashes(std::string text) { return text.empty() ? "--" : text; }
// The leg's airport name, else the city table's for its code, then the
// terminal; "--" without a name (a terminal alone names no place).
std::string airport(const ns::Value& name, const ns::Value& code, const ns::Value& terminal) {
    // The city table is asked only when the name is nil. A name that is present but empty is not
    // looked up and ends as "--".
    std::string n = name.isNil() ? LocalDataManager::getAirportNameByCode(str(code)).value_or("") : str(name);
    return n.empty() ? "--" : n + str(terminal);
}
// "%@%@ %@" of airline, flight number and aircraft type, the type small and grey.
ui::AttributedString headerText(const std::string& airline, const std::string& number, const std::string& type) {
    const std::string lead = airline + number + " ";
    ui::AttributedString text(lead + type);
    text.addFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(16)), ns::Range{0, text.length()});
    text.addForegroundColor(qorinColor::hexColor("5e5e5e"), ns::Range{0, text.length()});
    // Ranges count UTF-16 units, not the bytes of the std::string. Two Chinese characters,
    // "AB1234" and a space make 9 units but 13 bytes in UTF-8, so lead.size() would start the grey
    // part too late. The whole text is styled first, and the aircraft type then overrides its own
    // part.
    const std::size_t from = ns::utf16Length(lead);
    text.addFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(13)), ns::Range{from, text.length() - from});
    text.addForegroundColor(qorinColor::hexColor("737373"), ns::Range{from, text.length() - from});
    return text;
}
}  // namespace ticket_list_cell


void SearchTicketListCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    ui::TableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    const double W = ticket_list_cell::W();
    contentView()->setBackgroundColor(ui::Color::whiteColor());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    airlineImageView_ = TTTableImageItem::create();
    airlineImageView_->setFrame({ticket_list_cell::s(20), ticket_list_cell::s(15), ticket_list_cell::s(20), ticket_list_cell::s(20)});
    contentView()->addSubview(airlineImageView_);
    arrowImageView_ = ui::ImageView::create();
    arrowImageView_->setFrame({W - ticket_list_cell::s(19), 0, ticket_list_cell::s(9), frame().size.height});
    arrowImageView_->setImage(ui::Image::imageNamed("new_flightstatus_arrow"));
    // Center draws the image unscaled in the middle, so stretching the frame to the row's height
    // in layoutSubviews centres the arrow vertically instead of distorting it.
    arrowImageView_->setContentMode(ui::ViewContentMode::Center);
    contentView()->addSubview(arrowImageView_);
    lineView_ = ui::View::create();
    lineView_->setFrame({0, frame().size.height - 1, W, 1});
    lineView_->setBackgroundColor(qorinColor::hexColor("#eeeeef"));
    contentView()->addSubview(lineView_);
}

// The frame at creation need not have the row's final height, so the parts that depend on it, the
// bottom line and the arrow, are fitted again at each layout.
void SearchTicketListCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double h = frame().size.height;
    auto line = lineView_->frame();
    line.origin.y = h - 1;
    lineView_->setFrame(line);
    auto arrow = arrowImageView_->frame();
    arrow.size.height = h;
    arrowImageView_->setFrame(arrow);
}

// Tries three sources in turn: the icon address the table has for the code, the picture UIUtils
// has for the fallback name, and the default airline picture.
void SearchTicketListCell::showLogo(const std::string& code, const std::string& fallbackName) {
    auto url = LocalDataManager::flightIconUrlqueryByCode(code);
    if (url && !url->empty()) {
        airlineImageView_->loadURL(*url, ui::Image::imageNamed("morenairline.png"));
        return;
    }
    auto own = UIUtils::getFlightIncWithName(fallbackName);
    airlineImageView_->setImage(own ? own : ui::Image::imageNamed("morenairline.png"));
}

void SearchTicketListCell::updateCellUIWith(const std::shared_ptr<BaseModel>& fare) {
    if (auto route = std::dynamic_pointer_cast<TicketInfoForInternationalModel>(fare)) {
        updateTicketInfoForInternationalModel(route);
        return;
    }
    auto f = std::dynamic_pointer_cast<TicketInfoModel>(fare);
    // Null or another kind of model leaves the row as it was.
    if (!f) return;
    // Must be set before setHeaderView and setContentView, which read it to choose the domestic
    // texts.
    ticketInfoModel_ = f;
    const std::string code = str(ticket::statusOf(f)->airlineCode());
    showLogo(code, code);
    setHeaderView({f});
    auto signs = getIconImageArray(f);
    setIconImage(signs);
    // In design units the header ends at 17 + 16 = 33, so the block starts at 56 without signs and
    // at 72 with them. Signs begin 13 below the header and are 15 high, ending at 61, which leaves
    // 11 free above the block.
    originY_ += ticket_list_cell::s(signs.empty() ? 23 : 39);
    setContentView({f}, false);
}

void SearchTicketListCell::updateTicketInfoForInternationalModel(
    const std::shared_ptr<TicketInfoForInternationalModel>& fare) {
    ticketInfoForInternationalModel_ = fare;
    // The conditional yields a temporary list, whose life the reference extends to the end of the
    // method. A null fare gives an empty list, and the header lines and blocks are then all
    // removed.
    const auto& legs = fare ? fare->legInfos() : Legs{};
    if (!legs.empty()) {
        // The airline code is taken from the first leg's flight number: "AB123" gives "AB". A
        // number shorter than two characters holds no code, so the default picture is shown.
        const std::string number = str(ticket::statusOf(legs.front())->flightNo());
        if (number.size() < 2)
            airlineImageView_->setImage(ui::Image::imageNamed("morenairline.png"));
        else
            showLogo(number.substr(0, 2), number);
    }
    setHeaderView(legs);
    auto signs = getIconImageArrayForInternational(fare);
    setIconImage(signs);
    originY_ += ticket_list_cell::s(signs.empty() ? 23 : 39);
    setContentView(legs, true);
}

// Keeps exactly one header line per leg: surplus ones leave both the view and the array, lacking
// ones are created. A line's place depends only on its index (17, 44, 71 and so on before
// scaling), so reused lines keep their frames.
void SearchTicketListCell::setHeaderView(const Legs& legs) {
    const double W = ticket_list_cell::W();
    while (headerViewArray_.size() > legs.size()) {
        headerViewArray_.back()->removeFromSuperview();
        headerViewArray_.pop_back();
    }
    originY_ = 0;
    for (std::size_t i = 0; i < legs.size(); ++i) {
        if (i >= headerViewArray_.size()) {
            auto h = SearchTicketListHeaderView::create();
            h->initWithFrame({ticket_list_cell::s(46), ticket_list_cell::s(17 + double(i) * 27), W - ticket_list_cell::s(46), ticket_list_cell::s(16)});
            contentView()->addSubview(h);
            headerViewArray_.push_back(h);
        }
        // Taken only after the push_back above, which may reallocate the array and would leave an
        // earlier reference dangling.
        const auto& header = headerViewArray_[i];
        auto m = ticket::statusOf(legs[i]);
        const auto& label = *header->flightNoLabel();
        // The label shrinks the line down to its minimum scale; an airline name
        // still too long is cut, so that the aircraft type at the end shows.
        const double room = label.bounds().width() / label.minimumScaleFactor();
        std::string airline = str(m->airlineName());
        ui::AttributedString text = ticket_list_cell::headerText(airline, str(m->flightNo()), str(m->planeType()));
        // Drops one UTF-16 unit per pass: a name of 6 units is tried as 5 and "…", then 4 and "…".
        // The next cut ends before the "…" of the last one, so the marks do not pile up. The loop
        // ends when the line fits or only "…" is left; an empty name is not touched.
        for (std::size_t keep = ns::utf16Length(airline); keep > 0 && ui::measureText(text, 0).size.width > room;) {
            airline = ns::utf16Substring(airline, 0, --keep) + "…";
            text = ticket_list_cell::headerText(airline, str(m->flightNo()), str(m->planeType()));
        }
        header->flightNoLabel()->setAttributedText(text);
        // The else branch clears the label, since a reused line may still show an earlier rate.
        if (ticketInfoModel_)
            header->onTimeLabel()->setAttributedText(getOntimeString(legs[i]));
        else
            header->onTimeLabel()->setText("");
        // After the loop this is the lower edge of the last header line, from which signs and
        // blocks are placed. Without legs it stays 0.
        originY_ = header->frame().origin.y + header->frame().size.height;
    }
}

ui::AttributedString SearchTicketListCell::getOntimeString(const std::shared_ptr<TicketInfoModel>& leg) const {
    ui::AttributedString text("准点率:" + ticket_list_cell::orDashes(str(ticket::statusOf(leg)->punctualityRate())));
    text.addFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(13)), ns::Range{0, text.length()});
    text.addForegroundColor(qorinColor::hexColor("46aa41"), ns::Range{0, text.length()});
    // The first 4 units are the caption with its colon. They turn grey after the whole text was
    // made green, so only the rate stays green.
    text.addForegroundColor(qorinColor::hexColor("737373"), ns::Range{0, 4});
    return text;
}

std::vector<std::string> SearchTicketListCell::iconNames(const std::shared_ptr<TicketInfoModel>& f) {
    std::vector<std::string> names;
    if (!f) return names;
    if (f->canCheckin()) names.push_back("searchticket_checkin");
    if (ticket_list_cell::stops(f)) names.push_back("searchticket_stop");
    // One sign covers both ends, even when departure and arrival each carry a plus.
    if (ticket_list_cell::hasPlus(f->arrad()) || ticket_list_cell::hasPlus(f->depad()))
        names.push_back("searchticket_day");
    return names;
}

std::vector<std::string> SearchTicketListCell::iconNamesForInternational(
    const std::shared_ptr<TicketInfoForInternationalModel>& fare) {
    std::vector<std::string> names;
    // Adds a sign only once however many legs call for it. The order is that of first need: a
    // next-day first leg and a second leg with a stop give day, then stop. Check-in is not offered
    // for routes.
    auto add = [&names](const char* n) {
        if (std::find(names.begin(), names.end(), n) == names.end()) names.push_back(n);
    };
    if (!fare) return names;
    for (const auto& leg : fare->legInfos()) {
        if (!leg) continue;
        if (ticket_list_cell::stops(leg)) add("searchticket_stop");
        if (ticket_list_cell::hasPlus(leg->arrad()) || ticket_list_cell::hasPlus(leg->depad())) add("searchticket_day");
    }
    return names;
}

namespace ticket_list_cell {
// Gives one entry per name in the same order, so an empty image list means an empty name list. The
// update tests the images and getCellHeight the names, and both must agree on whether there is a
// row of signs.
std::vector<ui::ImagePtr> images(const std::vector<std::string>& names) {
    std::vector<ui::ImagePtr> out;
    for (const auto& n : names) out.push_back(ui::Image::imageNamed(n));
    return out;
}
}  // namespace ticket_list_cell

std::vector<ui::ImagePtr> SearchTicketListCell::getIconImageArray(const std::shared_ptr<TicketInfoModel>& f) {
    return ticket_list_cell::images(iconNames(f));
}

std::vector<ui::ImagePtr> SearchTicketListCell::getIconImageArrayForInternational(
    const std::shared_ptr<TicketInfoForInternationalModel>& fare) {
    return ticket_list_cell::images(iconNamesForInternational(fare));
}

void SearchTicketListCell::setIconImage(const std::vector<ui::ImagePtr>& images) {
    // A reused row may have shown more signs before, so all four tags are emptied first; the views
    // themselves stay for later use. The name lists give at most three signs. With more than four,
    // this range would have to grow.
    for (long tag = 100; tag <= 103; ++tag)
        if (auto v = std::dynamic_pointer_cast<ui::ImageView>(contentView()->viewWithTag(tag))) v->setImage(nullptr);
    for (std::size_t i = 0; i < images.size(); ++i) {
        // Tag and place both follow the index: the third sign has tag 102 and stands at 46 + 2 *
        // 24 = 94 before scaling.
        const long tag = 100 + long(i);
        auto v = std::dynamic_pointer_cast<ui::ImageView>(contentView()->viewWithTag(tag));
        if (!v) {
            v = ui::ImageView::create();
            v->setFrame({ticket_list_cell::s(46 + double(i) * 24), originY_ + ticket_list_cell::s(13), ticket_list_cell::s(15), ticket_list_cell::s(15)});
            v->setContentMode(ui::ViewContentMode::Center);
            v->setTag(tag);
            contentView()->addSubview(v);
        }
        v->setImage(images[i]);
    }
}

void SearchTicketListCell::setContentView(const Legs& legs, bool) {
    const double W = ticket_list_cell::W();
    while (contentViewArray_.size() > legs.size()) {
        contentViewArray_.back()->removeFromSuperview();
        contentViewArray_.pop_back();
    }
    for (std::size_t i = 0; i < legs.size(); ++i) {
        const cg::Rect frame{ticket_list_cell::s(46), originY_ + ticket_list_cell::s(double(i) * 55), W - ticket_list_cell::s(46), ticket_list_cell::s(35)};
        if (i >= contentViewArray_.size()) {
            auto c = SearchTicketListContentView::create();
            c->initWithFrame(frame);
            contentView()->addSubview(c);
            contentViewArray_.push_back(c);
        }
        const auto& block = contentViewArray_[i];
        // Reused blocks are moved too, because originY_ changes with the number of header lines
        // and with the signs.
        block->setFrame(frame);
        const auto& leg = legs[i];
        auto m = ticket::statusOf(leg);
        block->deptTimeLabel()->setText(ticket_list_cell::orDashes(str(m->std())));
        block->destTimeLabel()->setText(ticket_list_cell::orDashes(str(m->sta())));
        // The number, counted from 1, only helps to tell several legs apart, so a single leg hides
        // it.
        block->indexLabel()->setHidden(legs.size() < 2);
        if (legs.size() >= 2) block->indexLabel()->setText(std::to_string(i + 1));
        block->deptAirportLabel()->setText(
            ticket_list_cell::airport(m->deptAirportName(), m->deptCityCode(), m->deptTerminal()));
        block->destAirportLabel()->setText(
            ticket_list_cell::airport(m->destAirportName(), m->destCityCode(), m->destTerminal()));
        // Each day mark sits by the time it belongs to: the departure's by
        // the departure, the arrival's by the arrival.
        block->deptDayLabel()->setText("");
        block->destDayLabel()->setText("");
        // Both marks were emptied just above, so a reused block does not keep the day mark of an
        // earlier fare.
        if (leg && ticket_list_cell::hasPlus(leg->depad())) block->deptDayLabel()->setText(str(leg->depad()));
        if (leg && ticket_list_cell::hasPlus(leg->arrad())) block->destDayLabel()->setText(str(leg->arrad()));
        if (ticketInfoModel_) {
            block->priceLabel()->setAttributedText(getPriceString());
            block->ticketCountLabel()->setText(leg ? str(leg->minipriceCabinCode()) : "");
        } else {
            // The price is emptied as well, since the block may have shown a domestic fare before.
            block->priceLabel()->setText("");
            block->ticketCountLabel()->setText(leg ? str(leg->selectedCabinDesc()) : "");
        }
    }
}

ui::AttributedString SearchTicketListCell::getPriceString() const {
    const auto& f = ticketInfoModel_;
    std::string p = ticket::shownPrice(f ? str(f->price()) : "");
    if (p.empty()) p = "--";
    const std::string base = f ? str(f->baseprice()) : "";
    const std::string discount = f ? str(f->discount()) : "";
    // The fare counts as full price when it equals the base price as text, or when the discount is
    // missing, zero or 10 and above. A discount of "8.5" shows as "8.5折", while "10" shows as
    // "全价".
    const bool full = (!base.empty() && base == p) || discount.empty() || discount == "0" || discount == "0.0" ||
                      ns::Value(discount).intValue() > 9;
    const std::string word = full ? "全价" : discount + "折";
    const auto priceFont = ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize375(18));
    // Without a price the dashes stand alone, as a discount word would have nothing to refer to.
    if (p == "--") {
        ui::AttributedString text("--");
        text.addFont(priceFont, ns::Range{0, text.length()});
        text.addForegroundColor(qorinColor::hexColor("f9622f"), ns::Range{0, text.length()});
        return text;
    }
    ui::AttributedString text("¥" + p + " " + word);
    text.addFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(13)), ns::Range{0, text.length()});
    text.addForegroundColor(qorinColor::hexColor("737373"), ns::Range{0, text.length()});
    // The currency sign is one unit, so for "800" the first 4 units become large and orange, while
    // the discount word keeps the small grey style set for the whole text.
    const std::size_t amount = 1 + ns::utf16Length(p);
    text.addFont(priceFont, ns::Range{0, amount});
    text.addForegroundColor(qorinColor::hexColor("f9622f"), ns::Range{0, amount});
    return text;
}

// Repeats the layout's sums without a cell, so a changed offset above needs a change here. A
// domestic block ends at 56 + 35 = 91, or 107 with signs, within the 102 and 120 given here.
double SearchTicketListCell::getCellHeight(const std::shared_ptr<BaseModel>& fare) {
    if (auto d = std::dynamic_pointer_cast<TicketInfoModel>(fare)) return ticket_list_cell::s(iconNames(d).empty() ? 102 : 120);
    auto route = std::dynamic_pointer_cast<TicketInfoForInternationalModel>(fare);
    const double n = route ? double(route->legInfos().size()) : 0;
    // A route without legs has neither leg term.
    double h = n == 0 ? 17 + 40 : 17 + 51 * n + 33 * (n - 1) + 40;
    // Two legs give 17 + 102 + 33 + 40 = 192, and 221 with signs. A null route has no signs and
    // stays at 57.
    if (!iconNamesForInternational(route).empty()) h += 29;
    return ticket_list_cell::s(h);
}
