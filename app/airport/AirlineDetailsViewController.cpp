/*
 * Presents one airline under three segments: introduction, telephone numbers and aircraft types. A
 * segment change empties the shared content view and builds the chosen pane anew, while lists
 * already fetched stay in members. Requests go out through commitToServiceForNext() and their
 * replies end in serviceSuccess(); both branch on clickBtn_, where 2 means telephones, 4 aircraft
 * types and 5 a seat map, so it must be set before a request. A tap on a telephone row offers to
 * dial, and one on an aircraft row fetches a seat map and pushes a page with it.
 */
#include "app/airport/AirlineDetailsViewController.h"

#include <cstdio>

#include "ZelCore/Models/ServerReply.h"
#include "app/airport/AirportCalls.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIViewController+qorinUIViewController.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/widgets/TTTableImageItem.h"
#include "ns/Log.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/StringDrawing.h"
#include "ui/TextView.h"

ZEL_DEFINE_CLASS(AirlineDetailsViewController, [](auto& c) {
    using S = AirlineDetailsViewController;
    c.property("airlineList", &S::airlineList, &S::setAirlineList).input();
})

namespace airline_detail {
ui::FontPtr font(double size) { return ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(size)); }
cg::Rect r(double x, double y, double w, double h) { return AdaptiveRectMake(x, y, w, h); }
ui::LabelPtr label(const cg::Rect& frame, double size, const char* color) {
    auto l = ui::Label::createWithFrame(frame);
    l->setFont(font(size));
    l->setTextColor(qorinColor::hexColor(color));
    l->setBackgroundColor(ui::Color::clearColor());
    return l;
}
}  // namespace airline_detail

using airline_detail::r;

// Read from the record at each call and not cached. The same value serves as the request
// parameter, the key for the logo and the IATA caption.
std::string AirlineDetailsViewController::code() const { return airport::text(airlineList_["pcode"]); }

void AirlineDetailsViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    // The order of the titles must match the cases in segmentAction().
    segment_ = ui::SegmentedControl::createWithItems({"简介", "服务电话", "公司机型"});
    segment_->setFrame(r(30, 15, 260, 35));
    segment_->setSelectedSegmentIndex(0);
    segment_->setTintColor(qorinColor::hexColor("#53ab3a"));
    airport::onSegmentChange(*segment_, self<AirlineDetailsViewController>(), &AirlineDetailsViewController::segmentAction);
    view()->addSubview(segment_);
    const double w = ZelScreenMetrics::screenWidth(), h = ZelScreenMetrics::screenHeight();
    // A screen height of 568 leaves 568 - 20 - 44 - 60 = 444 for the content.
    contentForTableview_ = ui::View::createWithFrame({0, 60, w, h - 20 - 44 - 60});
    contentForTableview_->setBackgroundColor(ui::Color::clearColor());
    view()->addSubview(contentForTableview_);
    // Has to be an array before the first telephone reply, which appends its rows to it.
    // openAirline() comes last because it needs the content view to exist.
    telarray_ = ns::Value::emptyArray();
    openAirline();
}

void AirlineDetailsViewController::viewDidUnload() {
    contentForTableview_.reset();
    bookphoneTableview_.reset();
    modelTableview_.reset();
    // Back to a value that is not an array, which makes openModel() request the list again.
    modelList_ = ns::Value();
    showmodelVC_.reset();
}

void AirlineDetailsViewController::segmentAction(ui::SegmentedControl& control) {
    switch (control.selectedSegmentIndex()) {
        case 0: openAirline(); break;
        case 1: openTel(); break;
        case 2: openModel(); break;
        default: break;
    }
}

void AirlineDetailsViewController::clearContent() {
    // Walks over a copy, because removing a view changes the list of subviews that the loop would
    // otherwise be iterating.
    for (const auto& v : std::vector<ui::ViewPtr>(contentForTableview_->subviews())) v->removeFromSuperview();
}

void AirlineDetailsViewController::openAirline() {
    using airline_detail::label;
    clearContent();
    const double w = ZelScreenMetrics::screenWidth();
    auto pane = ui::View::createWithFrame(contentForTableview_->bounds());
    pane->setBackgroundColor(ui::Color::clearColor());
    auto logo = TTTableImageItem::createWithFrame({(w - 32) / 2, 30, 32, 32});
    const auto url = LocalDataManager::flightIconUrlqueryByCode(code());
    auto fallback = ui::Image::imageNamed("morenairline.png");
    // The logo is chosen in three steps: the address stored for the airline code, else an image
    // found under that code, else the default picture.
    if (url && !url->empty()) {
        logo->loadURL(*url, fallback);
    } else {
        auto own = qorinUIViewController::getFlightIncWithName(code());
        logo->setImage(own ? own : fallback);
    }
    pane->addSubview(logo);
    auto shortName = ui::Label::createWithFrame({0, 30 + 32 + 10, w, 20});
    shortName->setFont(ui::Font::boldSystemFontOfSize(ZelScreenMetrics::fontSize320(15)));
    shortName->setTextColor(qorinColor::hexColor("#454545"));
    shortName->setTextAlignment(ui::TextAlignment::Center);
    shortName->setText(airport::text(airlineList_["psmpname"]));
    pane->addSubview(shortName);
    // Adds up the logo's top and height, a gap, the name's height and another gap: 117.
    const double y = 30 + 32 + 10 + 20 + 25;
    const std::string english = airport::text(airlineList_["pengname"]);
    // Only the scaled x and width are used from this rectangle; its height is 0 because the text
    // is measured with that width on the next line.
    const cg::Rect engFrame = r(73, y, 130, 0);
    const double engH = ui::sizeWithFont(english, *airline_detail::font(11), {engFrame.size.width, 1000}).height;
    auto eng = label({engFrame.origin.x, y, engFrame.size.width, engH}, 11, "#454545");
    eng->setNumberOfLines(0);
    eng->setLineBreakMode(ui::LineBreakMode::ByWordWrapping);
    eng->setText(english);
    pane->addSubview(eng);
    auto iata = label(r(210, y, 70, 16), 11, "#454545");
    iata->setText("IATA:" + code());
    pane->addSubview(iata);
    // The introduction takes whatever the English name leaves over. With a name 26 high it starts
    // at 117 + 26 + 15 = 158, and in a pane 444 high it gets 444 - 15 - 158 = 271. A very long
    // name could make the remainder negative, hence the lower limit of 0.
    const double introTop = y + engH + 15;
    auto intro = ui::TextView::createWithFrame(
        {r(14, 0, 292, 0).origin.x, introTop, r(14, 0, 292, 0).size.width,
         std::max(0.0, pane->bounds().size.height - 15 - introTop)});
    intro->setEditable(false);
    intro->setBackgroundColor(ui::Color::clearColor());
    intro->setFont(airline_detail::font(12));
    intro->setTextColor(qorinColor::hexColor("#454545"));
    intro->setText("       " + airport::text(airlineList_["pintro"]));
    pane->addSubview(intro);
    contentForTableview_->addSubview(pane);
}

// Makes the table for either list and puts it on display. The caller must keep the result in its
// member, since the row callbacks tell the tables apart by address and take any table other than
// modelTableview_ for the telephone list.
std::shared_ptr<ui::TableView> AirlineDetailsViewController::makeTable() {
    auto table = ui::TableView::createWithFrame(contentForTableview_->bounds(), ui::TableViewStyle::Plain);
    table->setBackgroundColor(ui::Color::clearColor());
    table->setBackgroundView(nullptr);
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    auto me = self<AirlineDetailsViewController>();
    table->setDataSource(std::weak_ptr<ui::TableViewDataSource>(me));
    table->setDelegate(std::weak_ptr<ui::TableViewDelegate>(me));
    contentForTableview_->addSubview(table);
    return table;
}

void AirlineDetailsViewController::openTel() {
    clearContent();
    // An array, even an empty one, counts as fetched and is not requested again. The table is
    // shown at once and stays without rows until serviceSuccess() reloads it.
    if (!bookphoneList_.isArray()) {
        clickBtn_ = 2;
        commitToServiceForNext(code());
    }
    bookphoneTableview_ = makeTable();
}

void AirlineDetailsViewController::openModel() {
    clearContent();
    // After a failed request the list is still not an array, so the next visit to this segment
    // asks again.
    if (!modelList_.isArray()) {
        clickBtn_ = 4;
        commitToServiceForNext(code());
    }
    modelTableview_ = makeTable();
}

// What the parameter means depends on clickBtn_: the airline code for 2 and 4, but the aircraft
// type for 5, where the airline code is added separately. With any other number nothing is sent.
void AirlineDetailsViewController::commitToServiceForNext(const std::string& value) {
    auto me = self<AirlineDetailsViewController>();
    if (clickBtn_ == 2)
        airport::invoke(airport::api(kTelService, "API_AIRLINE_TKTEL"), ns::Value::dictionary({{"rcode", value}}), me, 2);
    else if (clickBtn_ == 4)
        airport::invoke(airport::api(kFleetService, "API_AIRLINE_AIRCRAFTLIST"),
                        ns::Value::dictionary({{"rcode", value}}), me, 2);
    else if (clickBtn_ == 5)
        airport::invoke(airport::api(kSeatService, "API_AIRLINE_SEATIMAGE"),
                        ns::Value::dictionary({{"airline", code()}, {"type", value}}), me, 2);
}

// Expects the caller to have set clickBtn_ to 5 and created showmodelVC_. The type is remembered
// because the reply handler uses it as the title of the page. If the airline code or the type is
// empty, the user gets the alert and no request is made.
void AirlineDetailsViewController::requestSeatImage(const std::string& type) {
    selectAirType_ = type;
    if (code().empty() || type.empty()) {
        airport::alert("", kNoSeatMap);
        return;
    }
    commitToServiceForNext(type);
}

void AirlineDetailsViewController::serviceSuccess(const ns::Value& reply) {
    // Within this function r is the reply and hides the rectangle helper of the same name.
    const ServerReply r(reply);
    // A failed seat map request raises its own alert, while the two list requests share the
    // general failure handling.
    if (!r.succeeded()) return clickBtn_ == 5 ? airport::alert("", r.message(kNoSeatMap)) : airport::fetchFailed(r);
    const ns::Value& list = r.success()["parray"];
    if (clickBtn_ == 2) {
        // bookphoneList_ is what openTel() checks, whereas the rows on display are read from
        // telarray_, so a reply fills both. Anything but an array is stored as an empty value and
        // so does not count as fetched.
        bookphoneList_ = list.isArray() ? list : ns::Value();
        if (list.isArray())
            for (const auto& r : list.asArray()) telarray_.append(r);
        if (bookphoneTableview_) bookphoneTableview_->reloadData();
    } else if (clickBtn_ == 4) {
        modelList_ = list.isArray() ? list : ns::Value();
        if (modelTableview_) modelTableview_->reloadData();
    } else if (clickBtn_ == 5) {
        const std::string html = airport::text(r.success()["html"]);
        if (html.empty()) {
            airport::alert("", kNoSeatMap);
            return;
        }
        showmodelVC_->setValueForKey("htmlStr", ns::Value(html));
        // Has to be set before the push, since the navigation controller looks at it while
        // pushing.
        showmodelVC_->setHidesBottomBarWhenPushed(true);
        showmodelVC_->setTitle(selectAirType_);
        airport::push(*this, showmodelVC_);
    }
}

// Uses the list the telephone cells are built from, so the number offered is the one shown in that
// row. The row must lie within telarray_.
void AirlineDetailsViewController::contactTelephone(long row) {
    airport::askToDial(airport::text(telarray_[std::size_t(row)]["ptel"]));
}

void AirlineDetailsViewController::serviceDidStartLoad(const std::shared_ptr<ZelService>& service) {
    airport::startLoading(service);
}

void AirlineDetailsViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    // Comes before the null check so that loading is ended on each path through this method.
    airport::endLoading(service);
    if (!service) return;
    const long type = service->serviceType();
    // Replies of other service types are ignored.
    if (type == kTelService || type == kFleetService || type == kSeatService) serviceSuccess(service->data());
}

void AirlineDetailsViewController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                               const ns::ErrorPtr&) {
    airport::endLoading(service);
    // The 0L gives both branches the type long that %ld expects.
    ns::logDebug("airline details: request %ld failed\n", service ? service->serviceType() : 0L);
}

void AirlineDetailsViewController::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    airport::endLoading(service);
}

long AirlineDetailsViewController::tableViewNumberOfRowsInSection(ui::TableView& tableView, long) {
    // Before a reply has come the model list is not an array, which gives a table with no rows.
    const ns::Value& list = &tableView == modelTableview_.get() ? modelList_ : telarray_;
    return list.isArray() ? long(list.count()) : 0;
}

std::optional<double> AirlineDetailsViewController::tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                                                     const ui::IndexPath&) {
    // These heights must agree with rowH in the cell method, which places the arrow and the
    // separator by it.
    return &tableView == modelTableview_.get() ? 50 : 65;
}

ui::TableViewCellPtr AirlineDetailsViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                 const ui::IndexPath& ip) {
    using airline_detail::label;
    const double w = ZelScreenMetrics::screenWidth();
    auto cell = ui::TableViewCell::createWithStyle(ui::TableViewCellStyle::Default, "");
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // Rows alternate, beginning with white for row 0 and clear for row 1.
    const ui::Color back = ip.row % 2 == 1 ? ui::Color::clearColor() : ui::Color::whiteColor();
    cell->setBackgroundColor(back);
    cell->contentView()->setBackgroundColor(back);
    auto backView = ui::View::create();
    backView->setBackgroundColor(back);
    cell->setBackgroundView(backView);
    const bool fleet = &tableView == modelTableview_.get();
    const double rowH = fleet ? 50 : 65;
    auto arrow = ui::ImageView::createWithImage(ui::Image::imageNamed("right_gray_arrow.png"));
    // Centres the arrow vertically: (50 - 14) / 2 = 18 in an aircraft row and 25.5 in a telephone
    // row.
    arrow->setFrame({w - 30 - 7, (rowH - 14) / 2, 7, 14});
    if (fleet) {
        const ns::Value& record = modelList_[std::size_t(ip.row)];
        auto icon = ui::ImageView::createWithImage(ui::Image::imageNamed("airline_plan.png"));
        icon->setFrame({15, 13, 23, 23});
        auto word = label({48, 12, 200, 28}, 10, "#7a7f83");
        word->setText("机型");
        auto name = label({85, 12, 200, 28}, 16, "#454545");
        name->setText(airport::text(record["ptypename"]));
        for (const ui::ViewPtr& v : {ui::ViewPtr(icon), ui::ViewPtr(word), ui::ViewPtr(name), ui::ViewPtr(arrow)})
            cell->contentView()->addSubview(v);
        return cell;
    }
    const ns::Value& record = telarray_[std::size_t(ip.row)];
    // The image name is the airline code plus the extension, so code "XX" looks for "XX.png".
    auto logo = ui::ImageView::createWithImage(ui::Image::imageNamed(code() + ".png"));
    logo->setFrame({19, 16, 32, 32});
    auto name = label({70, 10, 125, 15}, 12, "#7a7f83");
    name->setText(airport::text(record["ptelname"]));
    auto tel = label({70, 30, 125, 25}, 15, "#454545");
    tel->setText(airport::text(record["ptel"]));
    // Lies inside the bottom edge of the row, from 64.5 to 65.
    auto line = ui::View::createWithFrame({0, rowH - 0.5, w, 0.5});
    line->setBackgroundColor(qorinColor::hexColor("#898e91"));
    for (const ui::ViewPtr& v : {ui::ViewPtr(logo), ui::ViewPtr(name), ui::ViewPtr(tel), ui::ViewPtr(arrow), line})
        cell->contentView()->addSubview(v);
    return cell;
}

void AirlineDetailsViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView,
                                                                    const ui::IndexPath& ip) {
    if (&tableView == modelTableview_.get()) {
        // The page and clickBtn_ must be in place before the request, because the reply handler
        // branches on the one and fills and pushes the other. Each tap gets a new page.
        showmodelVC_ = airport::makeScreen("ShowAirModelViewController", {}, "机型");
        clickBtn_ = 5;
        requestSeatImage(airport::text(modelList_[std::size_t(ip.row)]["ptypename"]));
        return;
    }
    contactTelephone(ip.row);
}
