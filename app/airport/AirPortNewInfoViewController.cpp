/*
 * Lists an airport's telephone numbers and offers to dial the one tapped. Each appearance settles
 * the airport code again: a stored code equal to the current one ends the check, otherwise the
 * code is renewed and a request sent. On the first appearance the stored airport comes first, then
 * the active user's city, then PEK. A good reply replaces airportTelArray_ and reloads the table;
 * a failed one keeps the rows and shows a notice.
 */
#include "app/airport/AirPortNewInfoViewController.h"

#include "ZelCore/Models/ServerReply.h"
#include "app/airport/AirportCalls.h"
#include "app/airport/AirportScale.h"
#include "app/profile/UserInfo.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIView+UIView_ZelExtend.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

ZEL_DEFINE_CLASS(AirPortNewInfoViewController)

using airport_scale::s;

namespace airport_tel_detail {
// Tags for finding a reused cell's subviews; they must be unique within the cell, or viewWithTag
// could return the wrong one.
constexpr long kIcon = 1, kName = 2, kNumber = 3, kArrow = 4;
}  // namespace airport_tel_detail

void AirPortNewInfoViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    const double w = ZelScreenMetrics::screenWidth(), h = ZelScreenMetrics::screenHeight();
    tableView_ = ui::TableView::createWithFrame({0, 0, w, h - 113}, ui::TableViewStyle::Plain);
    tableView_->setBackgroundColor(ui::Color::clearColor());
    tableView_->setBackgroundView(nullptr);
    tableView_->setClipsToBounds(false);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    auto me = self<AirPortNewInfoViewController>();
    // Weak pointers, because the controller already owns the table and strong ones would close a
    // cycle.
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(me));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(me));
    view()->addSubview(tableView_);
}

// The check hangs on appearing rather than loading, so an airport changed on another page is
// noticed on return.
void AirPortNewInfoViewController::viewDidAppear(bool animated) {
    ZelUIViewController::viewDidAppear(animated);
    airportCitycodeChanged();
}

// Accepts a code only if LocalDataManager has a name for it. Otherwise PEK is both used and
// stored, so page and store agree: an unknown stored code becomes PEK in both, and the next
// appearance finds them equal and stops.
void AirPortNewInfoViewController::takeCode(const std::string& code) {
    if (LocalDataManager::getAirportNameByCode(code)) {
        airportCode_ = code;
        return;
    }
    airportCode_ = "PEK";
    airport::storeAirport("PEK");
}

void AirPortNewInfoViewController::airportCitycodeChanged() {
    const auto stored = airport::storedAirport();
    if (airportCode_) {
        // Same airport as before: the rows stay and no request goes out.
        if (stored && *stored == *airportCode_) return;
        // Removed meanwhile: an empty code fails the check and becomes PEK.
        takeCode(stored.value_or(""));
        if (tableView_) tableView_->reloadData();
    } else if (stored) {
        // No code held yet, so this is the first settling. A stored code still goes through the
        // name check and may turn into PEK.
        takeCode(*stored);
    } else if (auto user = LocalDataManager::getActiveUser(); user && !user->city.empty()) {
        // The user's city counts only when nothing is stored, and it passes the same check; an
        // empty city falls through to PEK.
        takeCode(user->city);
    } else {
        airportCode_ = "PEK";
    }
    setTitle("机场电话");
    // Each path that gets here has given airportCode_ a value, so the guard in getAirportContact
    // lets the request through.
    getAirportContact();
}

void AirPortNewInfoViewController::getAirportContact() {
    // Needed when this is called before the first appearance: the optional is still empty then,
    // and dereferencing it would be undefined.
    if (!airportCode_) return;
    airport::invoke(airport::api(kService, "API_AIRPORT_TEL"), ns::Value::dictionary({{"rcode", *airportCode_}}),
                    self<AirPortNewInfoViewController>(), 2);
}

void AirPortNewInfoViewController::serviceDidStartLoad(const std::shared_ptr<ZelService>& service) {
    airport::startLoading(service);
}

void AirPortNewInfoViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    // A null service gives an empty value, so there is still a reply object to hand to fetchFailed
    // at the end.
    const ServerReply r(service ? service->data() : ns::Value());
    // The null test must come first, as it shields the serviceType() call. A reply of another type
    // counts as not read, just like a failed one.
    const bool read = service && service->serviceType() == kService && r.succeeded();
    if (read) {
        // Stored without checking its type; the row count treats anything but an array as zero
        // rows.
        airportTelArray_ = r.success()["parray"];
        if (tableView_) tableView_->reloadData();
    }
    airport::endLoading(service);
    // The rows stay as they were, but the page says the numbers did not come.
    if (!read) airport::fetchFailed(r);
}

void AirPortNewInfoViewController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                               const ns::ErrorPtr&) {
    // The loading state ends before the notice is raised, the same order as in
    // serviceDidFinishLoad.
    airport::endLoading(service);
    airport::fetchFailed();
}

void AirPortNewInfoViewController::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    // Unlike a failure, a cancelled load ends without a notice.
    airport::endLoading(service);
}

long AirPortNewInfoViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return airportTelArray_.isArray() ? long(airportTelArray_.asArray().size()) : 0;
}

std::optional<double> AirPortNewInfoViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                     const ui::IndexPath&) {
    // Must equal rowH in the cell method, which centres its contents on that height.
    return s(54);
}

ui::TableViewCellPtr AirPortNewInfoViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                  const ui::IndexPath& ip) {
    using namespace airport_tel_detail;
    auto cell = tableView.dequeueReusableCellWithIdentifier("airportCell12");
    const double w = ZelScreenMetrics::screenWidth(), rowH = s(54);
    if (!cell) {
        cell = ui::TableViewCell::createWithStyle(ui::TableViewCellStyle::Default, "airportCell12");
        cell->contentView()->setBackgroundColor(ui::Color::whiteColor());
        auto icon = ui::ImageView::createWithImage(ui::Image::imageNamed("telphone icon.png"));
        // (54 - 20) / 2 puts 17 units above and below the icon, before scaling.
        icon->setFrame({s(20), (rowH - s(20)) / 2, s(20), s(20)});
        icon->setTag(kIcon);
        auto name = ui::Label::create();
        name->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize375(17)));
        name->setTextColor(qorinColor::hexColor("#5e5e5e"));
        name->setTag(kName);
        auto number = ui::Label::create();
        number->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(12)));
        number->setTextColor(qorinColor::hexColor("#9f9f9f"));
        number->setTag(kNumber);
        auto arrow = ui::ImageView::createWithImage(ui::Image::imageNamed("right_arrow_gray.png"));
        // Placed from the left by length320 rather than s, while its height is centred like the
        // icon's: (54 - 14) / 2 = 20.
        arrow->setFrame({ZelScreenMetrics::length320(300), (rowH - s(14)) / 2, s(7), s(14)});
        arrow->setTag(kArrow);
        // 53.5 plus a thickness of 0.5 ends exactly at the row's 54, and the left edge lines up
        // with the name at 60.
        auto line = ui::View::createWithFrame({s(60), s(53.5), w - s(60), s(0.5)});
        line->setBackgroundColor(qorinColor::hexColor("#e5e5e5"));
        // The braced list needs a single element type, so the image views and labels are converted
        // to ViewPtr explicitly.
        for (const ui::ViewPtr& v : {ui::ViewPtr(icon), ui::ViewPtr(name), ui::ViewPtr(number), ui::ViewPtr(arrow), line})
            cell->contentView()->addSubview(v);
    }
    // The index is in range as long as the table was reloaded after the last change to the array,
    // since the row count is taken from it.
    const ns::Value& record = airportTelArray_[std::size_t(ip.row)];
    auto name = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(kName));
    auto number = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(kNumber));
    // The casts give null when a tag is absent or belongs to something other than a label; the
    // cell is then returned without new text.
    if (name && number) {
        name->setText(airport::text(record["ptelname"]) + ":");
        airport::fitLabel(*name);
        UIView_ZelExtend::setLeft(*name, s(60));
        UIView_ZelExtend::setCenterY(*name, rowH / 2);
        number->setText(airport::text(record["ptel"]));
        airport::fitLabel(*number);
        // Reads the name's right edge, so the name has to be fitted and placed first; a longer
        // name pushes the number along.
        UIView_ZelExtend::setLeft(*number, UIView_ZelExtend::right(*name) + s(10));
        UIView_ZelExtend::setCenterY(*number, rowH / 2);
    }
    return cell;
}

void AirPortNewInfoViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView,
                                                                     const ui::IndexPath& ip) {
    tableView.deselectRowAtIndexPath(ip, true);
    // Dials from the record, not the label, so the text sent is the ptel value just as the list
    // holds it.
    contactTelephone(airport::text(airportTelArray_[std::size_t(ip.row)]["ptel"]));
}

void AirPortNewInfoViewController::contactTelephone(const std::string& number) { airport::askToDial(number); }
