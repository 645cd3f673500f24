/*
 * Shows one of two lists for an airport, chosen by infoType_, in a table built inside a plain
 * container view. Opening a list marks it in clickBtn_, sends the request and builds the table,
 * which stays empty until serviceDidFinishLoad stores the rows and reloads it. Both tables share
 * this object as data source and delegate, so the methods compare the table's address to decide
 * which list and cell layout apply. A tap on a telephone row asks to dial; a tap on a traffic row
 * sends a second request, whose reply pushes the detail page.
 */
#include "app/airport/AirPortInfoVIewController.h"

#include "ZelCore/Models/ServerReply.h"
#include "app/airport/AirPortTranficInfoDetailViewController.h"
#include "app/airport/AirportCalls.h"
#include "app/airport/AirportScale.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIView+UIView_ZelExtend.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/UIViewController+qorinUIViewController.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/ZelUIStyles.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

ZEL_DEFINE_CLASS(AirPortInfoVIewController, [](auto& c) {
    using S = AirPortInfoVIewController;
    // Must be set before the view loads: viewDidLoad sends the list request with whatever code is
    // held then, and setting it later doesn't send another.
    c.property("airportCode", &S::airportCode, &S::setAirportCode).input();
})

using airport_scale::s;

namespace airport_info_detail {
// Tags by which a reused cell's labels are found again. They differ between the two layouts, so a
// lookup for one can't pick up a label of the other.
constexpr long kName = 1, kEnds = 2, kTelName = 3, kTel = 4;
}  // namespace airport_info_detail

void AirPortInfoVIewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    setTitle("机场交通");
    // The back button belongs to this controller's navigation item, so a strong capture in its
    // handler would make a cycle and keep the page alive after it is popped.
    std::weak_ptr<AirPortInfoVIewController> weak = self<AirPortInfoVIewController>();
    navigationItem()->setLeftBarButtonItem(qorinBarButton::getZelvaneDefaultBackButton([weak](ui::Control&) {
        if (auto s = weak.lock(); s && s->navigationController()) s->navigationController()->popViewControllerAnimated(true);
    }));
    // Has to exist before openTraffic or openContacts runs, since makeTable reads its subviews and
    // bounds.
    contentForTableview_ = ui::View::createWithFrame(ZelExtend::clientRect(*this));
    contentForTableview_->setBackgroundColor(ui::Color::whiteColor());
    view()->addSubview(contentForTableview_);
    // Types 0 and 1 behave alike. A type other than 0, 1 or 2 leaves the white container empty and
    // sends nothing.
    if (infoType_ == 0 || infoType_ == 1)
        openTraffic();
    else if (infoType_ == 2)
        openContacts();
}

void AirPortInfoVIewController::viewWillAppear(bool animated) {
    ZelUIViewController::viewWillAppear(animated);
    // Runs again on return from a pushed detail page, which undoes the showTabbar of
    // viewWillDisappear; keep the two calls paired.
    qorinUIViewController::hiddenTabbar(*this);
}

void AirPortInfoVIewController::viewWillDisappear(bool animated) {
    ZelUIViewController::viewWillDisappear(animated);
    qorinUIViewController::showTabbar(*this);
}

std::shared_ptr<ui::TableView> AirPortInfoVIewController::makeTable() {
    // Iterates over a copy, because removeFromSuperview changes the collection of subviews during
    // the loop. Clearing first means the container shows just the newest table.
    for (const auto& v : std::vector<ui::ViewPtr>(contentForTableview_->subviews())) v->removeFromSuperview();
    auto table = ui::TableView::createWithFrame(contentForTableview_->bounds(), ui::TableViewStyle::Plain);
    table->setAutoresizingMask(ui::ViewAutoresizingFlexibleHeight);
    table->setBackgroundColor(ui::Color::clearColor());
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    auto me = self<AirPortInfoVIewController>();
    // The controller owns the table, so the table gets weak pointers back; strong ones would keep
    // both alive.
    table->setDataSource(std::weak_ptr<ui::TableViewDataSource>(me));
    table->setDelegate(std::weak_ptr<ui::TableViewDelegate>(me));
    contentForTableview_->addSubview(table);
    return table;
}

void AirPortInfoVIewController::openTraffic() {
    // Being an array is the mark of a list already fetched. An empty result is stored as an empty
    // array and isn't asked for again, while a failed fetch leaves the value as it was, so the
    // next call sends a new request.
    if (!airporttrafficList_.isArray()) {
        // Set before the call goes out, since serviceDidFinishLoad reads it to decide where the
        // rows belong.
        clickBtn_ = 2;
        airport::invoke(airport::api(kListService, "API_AIRPORT_TRAFFICLIST"),
                        ns::Value::dictionary({{"rcode", airportCode_}}), self<AirPortInfoVIewController>(), 2);
    }
    // Building the table after sending is fine: the finish handler skips the reload while the
    // pointer is null, and a new table reads whatever the list holds by then.
    airporttrafficTableview_ = makeTable();
}

void AirPortInfoVIewController::openContacts() {
    if (!airportcontactList_.isArray()) {
        // The counterpart of the 2 in openTraffic: 4 sends the rows to airportcontactList_.
        clickBtn_ = 4;
        airport::invoke(airport::api(kTelService, "API_AIRPORT_TEL"), ns::Value::dictionary({{"rcode", airportCode_}}),
                        self<AirPortInfoVIewController>(), 2);
    }
    airportcontactTableview_ = makeTable();
}

void AirPortInfoVIewController::serviceDidStartLoad(const std::shared_ptr<ZelService>& service) {
    airport::startLoading(service);
}

void AirPortInfoVIewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    // Comes before the null check and the early returns below, so the loading state ends on each
    // path, failed replies included.
    airport::endLoading(service);
    if (!service) return;
    const ns::Value& reply = service->data();
    const long type = service->serviceType();
    const ServerReply r(reply);
    if (type == kListService || type == kTelService) {
        // Returns before the lists are touched, so rows already on show stay.
        if (!r.succeeded()) return airport::alert("", r.message(airport::kFetchFailedNotice));
        const ns::Value& list = r.success()["parray"];
        // A successful reply without an array becomes an empty array: zero rows, but counted as
        // fetched.
        const ns::Value rows = list.isArray() ? list : ns::Value::emptyArray();
        // The rows are dropped if clickBtn_ is neither 2 nor 4, as it is before a list has been
        // requested.
        if (clickBtn_ == 2) {
            airporttrafficList_ = rows;
            if (airporttrafficTableview_) airporttrafficTableview_->reloadData();
        } else if (clickBtn_ == 4) {
            airportcontactList_ = rows;
            if (airportcontactTableview_) airportcontactTableview_->reloadData();
        }
    } else if (type == kDetailService) {
        if (!r.succeeded()) return airport::alert("", r.message("目前没有该线路信息"));
        // Each detail reply gets its own page, and the member keeps the latest one. The info and
        // title are set before the push, so they are in place when the page comes on screen.
        airporttrafficVC_ = AirPortTranficInfoDetailViewController::create();
        airporttrafficVC_->setAirportInfo(r.success());
        airporttrafficVC_->setTitle(airport::text(r.success()["plinename"]));
        airport::push(*this, airporttrafficVC_);
    }
}

void AirPortInfoVIewController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                            const ns::ErrorPtr&) {
    // Ends the loading state without a notice. The list isn't set, so opening it again would
    // repeat the request.
    airport::endLoading(service);
}

void AirPortInfoVIewController::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    airport::endLoading(service);
}

long AirPortInfoVIewController::tableViewNumberOfRowsInSection(ui::TableView& tableView, long) {
    // A null airportcontactTableview_ equals no table's address, so traffic is the default for any
    // table not known to be the contact one.
    const ns::Value& list = &tableView == airportcontactTableview_.get() ? airportcontactList_ : airporttrafficList_;
    return list.isArray() ? long(list.asArray().size()) : 0;
}

std::optional<double> AirPortInfoVIewController::tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                                                  const ui::IndexPath&) {
    // These heights are tied to the cell layouts below, whose separators sit at 53.5 and 66.5 with
    // a thickness of 0.5, ending at 54 and 67 before scaling.
    return &tableView == airportcontactTableview_.get() ? s(54) : s(67);
}

ui::TableViewCellPtr AirPortInfoVIewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                               const ui::IndexPath& ip) {
    using namespace airport_info_detail;
    const double w = ZelScreenMetrics::screenWidth();
    if (&tableView == airportcontactTableview_.get()) {
        // Fonts, colours and the separator are set once when the cell is made. Texts and positions
        // are set on each pass, because a reused cell still carries those of another row.
        auto cell = tableView.dequeueReusableCellWithIdentifier("airportCell12");
        if (!cell) {
            cell = ui::TableViewCell::createWithStyle(ui::TableViewCellStyle::Default, "airportCell12");
            auto name = ui::Label::create();
            name->setTag(kTelName);
            name->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize375(17)));
            name->setTextColor(qorinColor::hexColor("#5e5e5e"));
            auto tel = ui::Label::create();
            tel->setTag(kTel);
            tel->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(12)));
            tel->setTextColor(qorinColor::hexColor("#9f9f9f"));
            cell->contentView()->addSubview(name);
            cell->contentView()->addSubview(tel);
            cell->contentView()->addSubview(ZelUIStyles::separatorLineWithFrame({s(60), s(53.5), w - s(60), s(0.5)}));
        }
        // No range check here: the row count comes from the same list, so each change to the list
        // must be followed by a reload.
        const ns::Value& r = airportcontactList_[std::size_t(ip.row)];
        auto name = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(kTelName));
        auto tel = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(kTel));
        name->setText(airport::text(r["ptelname"]) + ":");
        // Fit first, then place: the centring and the telephone label's left edge both depend on
        // the fitted size.
        airport::fitLabel(*name);
        UIView_ZelExtend::setLeft(*name, s(60));
        UIView_ZelExtend::setCenterY(*name, s(27));
        tel->setText(airport::text(r["ptel"]));
        airport::fitLabel(*tel);
        // Starts 10 units after the name's right edge, so the name must already be fitted and
        // placed.
        UIView_ZelExtend::setLeft(*tel, UIView_ZelExtend::right(*name) + s(10));
        UIView_ZelExtend::setCenterY(*tel, s(27));
        return cell;
    }
    auto cell = tableView.dequeueReusableCellWithIdentifier("airport");
    if (!cell) {
        cell = ui::TableViewCell::createWithStyle(ui::TableViewCellStyle::Default, "airport");
        auto icon = ui::ImageView::createWithImage(ui::Image::imageNamed("airport_icon_bus"));
        // Centres the icon in the row: (67 - 31) / 2 leaves 18 units above and below, before
        // scaling.
        icon->setFrame({s(20), (s(67) - s(31)) / 2, s(31), s(31)});
        auto name = ui::Label::create();
        name->setTag(kName);
        name->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize375(17)));
        name->setTextColor(qorinColor::hexColor("#5e5e5e"));
        auto ends = ui::Label::create();
        ends->setTag(kEnds);
        ends->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize375(14)));
        ends->setTextColor(qorinColor::hexColor("#9f9f9f"));
        cell->contentView()->addSubview(icon);
        cell->contentView()->addSubview(name);
        cell->contentView()->addSubview(ends);
        cell->contentView()->addSubview(ZelUIStyles::separatorLineWithFrame({s(60), s(66.5), w - s(60), s(0.5)}));
        cell->setAccessoryView(ui::ImageView::createWithImage(ui::Image::imageNamed("right_arrow_gray.png")));
    }
    const ns::Value& r = airporttrafficList_[std::size_t(ip.row)];
    auto name = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(kName));
    auto ends = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(kEnds));
    name->setText(airport::text(r["plinename"]));
    airport::fitLabel(*name);
    UIView_ZelExtend::setOrigin(*name, {s(60), s(15)});
    ends->setText(airport::text(r["pbeg1"]) + " - " + airport::text(r["pend1"]));
    airport::fitLabel(*ends);
    // Hangs 7 units below the name's bottom edge, so it has to come after the name has been fitted
    // and moved to 15.
    UIView_ZelExtend::setOrigin(*ends, {s(60), UIView_ZelExtend::bottom(*name) + s(7)});
    return cell;
}

void AirPortInfoVIewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& ip) {
    // Done ahead of the branch, so the highlight clears for both kinds of row.
    tableView.deselectRowAtIndexPath(ip, true);
    if (&tableView == airportcontactTableview_.get()) {
        airport::askToDial(airport::text(airportcontactList_[std::size_t(ip.row)]["ptel"]));
        return;
    }
    // The name sent is the one the row shows.
    std::string name;
    if (auto cell = tableView.cellForRowAtIndexPath(ip))
        if (auto label = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(airport_info_detail::kName)))
            name = label->text();
    // Reached when the table returns no cell for the row or its label is empty; the list record
    // then supplies the name.
    if (name.empty()) name = airport::text(airporttrafficList_[std::size_t(ip.row)]["plinename"]);
    // The reply arrives in serviceDidFinishLoad under kDetailService, where the push happens.
    // clickBtn_ is left alone because that branch doesn't read it.
    airport::invoke(airport::api(kDetailService, "API_AIRPORT_TRAFFICDETAIL"),
                    ns::Value::dictionary({{"rcode", airportCode_}, {"rlinename", name}}),
                    self<AirPortInfoVIewController>(), 2);
}
