/*
 * Runs the page of one flight: it keeps the flight in flightStatusData_, queries the server for
 * it, shows it in a table and starts the follow, map, punctuality and sharing actions. Callers
 * hand over either a flight or only its keys, in which case needRequestData makes viewDidAppear
 * query it. Replies return through serviceDidFinishLoad, which sorts them by service type.
 * getCellTypeWith decides what a row is, for drawing, height and taps alike. subId and isAttend
 * carry the follow state shared by the button, the requests and the summary row.
 */
#include "app/flightstatus/FlightStatusInfoViewController.h"

#include <cstdio>

#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "ZelCore/Models/ServerReply.h"
#include "app/flightsearch/FlightFollowHelper.h"
#include "app/flightsearch/FlightListCell.h"
#include "app/flightsearch/FlightSearchCalls.h"
#include "app/flightstatus/FlightStatusAirportLinks.h"
#include "app/flightstatus/FlightStatusInfoTableViewCell.h"
#include "app/flightstatus/FlightStatusLayout.h"
#include "app/flightstatus/FlightStatusNoticeTableViewCell.h"
#include "app/flightstatus/FlightStatusShare.h"
#include "app/flightstatus/FlightStatusSummaryTableViewCell.h"
#include "app/flightstatus/FlightStopInfoTableViewCell.h"
#include "app/flightstatus/FlightStopTitleTableViewCell.h"
#include "app/flightstatus/PreFlightStatusInfoTableViewCell.h"
#include "app/services/ProductHosts.h"
#include "app/services/ZelUtil.h"
#include "app/shell/NewMessage.h"
#include "app/shell/ViewControllerManager.h"
#include "app/storage/City.h"
#include "app/storage/CityHelper.h"
#include "app/storage/MyJourneyDBHelper.h"
#include "app/storage/SubFlightStatus.h"
#include "app/subscription/SubscriptionCalls.h"
#include "app/uifoundation/CustomAlertView.h"
#include "app/uifoundation/LoadingView.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelToolBar.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "app/uifoundation/uiutil/UIImageUtil.h"
#include "app/widgets/PopView.h"
#include "app/widgets/UILabel+Scroll.h"
#include "ns/Device.h"
#include "ns/Dispatch.h"
#include "ns/Log.h"
#include "ui/BarButtonItem.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

// Registers the properties through which a flight can be handed in by name. The last two are
// inputs only: reading them gives an empty value, and writing them runs a setter that turns the
// argument into flightStatusData_.
ZEL_DEFINE_CLASS(FlightStatusInfoViewController, [](auto& c) {
    using S = FlightStatusInfoViewController;
    c.property("flightStatusData", &S::flightStatusData, &S::setFlightStatusData);
    c.property(
        "notificationData", [](const S&) { return ns::Value(); },
        [](S& s, const ns::Value& v) { s.setNotificationData(v); });
    c.property(
        "summaryMessageData", [](const S&) { return std::shared_ptr<NewMessage>(); },
        [](S& s, const std::shared_ptr<NewMessage>& m) { s.setSummaryMessageData(m); });
})

namespace flight_status_page {
using namespace flightstatus;

// The number identifies the service. The 73 below is the value that serviceDidFinishLoad and
// serviceDidFailLoadWithError switch on, so a change here needs the same change there.
ns::Value descriptor(long number, const char* key) { return ns::Value::dictionary({{"API", number}, {"APIKey", key}}); }
ns::Value flyRouteApi() { return descriptor(73, "API_FLIGHTSTATUS_GETFLYROUTE"); }

void alert(const std::string& title, const std::string& message, const std::string& button) {
    flightsearch::alert(title, message, button);
}
// The route and punctuality errors: an alert with "取消" and "好的".
void errorAlert(const std::string& message) {
    UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, message, {}, std::string("取消"), {"好的"});
}

ui::ViewControllerPtr screen(const std::string& className, const ns::Value& inputs, const std::string& title) {
    return flightsearch::makeScreen(className, inputs, title);
}
// A null pointer becomes a nil Value, so that the receiving page gets a missing input rather than
// a Value wrapped around null.
ns::Value object(const std::shared_ptr<ns::Object>& o) { return o ? ns::Value(o) : ns::Value(); }

// A menu entry of the pop-up: white when highlighted, grey otherwise.
ui::ButtonPtr menuButton(const cg::Rect& frame, const std::string& title, const std::string& image) {
    auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
    b->setFrame(frame);
    b->setTitleColor(ui::Color::whiteColor(), ui::ControlStateHighlighted);
    b->setTitleColor(qorinColor::hexColor("#848484"), ui::ControlStateNormal);
    b->setImage(ui::Image::imageNamed(image), ui::ControlStateNormal);
    b->setImage(ui::Image::imageNamed(image + "_down"), ui::ControlStateHighlighted);
    b->setBackgroundImage(ui::Image::imageNamed("new_flightstatus_button"), ui::ControlStateNormal);
    b->setBackgroundImage(ui::Image::imageNamed("new_flightstatus_button_down"), ui::ControlStateHighlighted);
    b->titleLabel()->setFont(ui::Font::systemFontOfSize(wsFont(13)));
    b->setTitle(title, ui::ControlStateNormal);
    b->setContentHorizontalAlignment(ui::ControlContentHorizontalAlignment::Left);
    const double h = frame.size.height, w = frame.size.width;
    // The title follows the icon, which the image insets move ws(19) in: it
    // moves as far and a gap more, so that the icon does not cover it.
    b->setTitleEdgeInsets({h / 2 - ts(14), ws(19) + ws(8), h / 2 - ts(14), 0});
    // The insets leave the icon a box of 28 by 28 units. For an entry of 132 by 43, the right
    // inset is 132 - 47 = 85, so 132 - 19 - 85 = 28 remain across, and 43 - 2 * (21.5 - 14) = 28
    // remain down.
    b->setImageEdgeInsets({h / 2 - ts(14), ws(19), h / 2 - ts(14), w - ws(47)});
    return b;
}
}  // namespace flight_status_page

using namespace flightstatus;
namespace fsp = flight_status_page;

// Ways in.

void FlightStatusInfoViewController::setFlightStatusData(std::shared_ptr<FlightStatusInfoModel> flight) {
    // Leaves needRequestData as it is: a flight handed in this way causes no query by itself, and
    // viewDidAppear then only dresses the navigation bar.
    flightStatusData_ = std::move(flight);
}

// The data gives a flight to show at once, and the flag makes viewDidAppear fetch the current
// state from the server.
void FlightStatusInfoViewController::setInputData(const ns::Value& input) {
    flightStatusData_ = FlightStatusInfoModel::createWithData(input);
    needRequestData = true;
}

// Builds a flight that holds just the four values flightParams sends in the status query. The
// notification uses its own key names: flightDate becomes the departure date, deptCode and
// destCode the two airport codes. Until the reply arrives, the table is drawn from this nearly
// empty flight.
void FlightStatusInfoViewController::setNotificationData(const ns::Value& params) {
    auto f = FlightStatusInfoModel::createWithData(ns::Value());
    f->setFlightNo(ns::Value(text(params["flightNo"])));
    f->setDeptFlightDate(ns::Value(text(params["flightDate"])));
    f->setDeptCityCode(ns::Value(text(params["deptCode"])));
    f->setDestCityCode(ns::Value(text(params["destCode"])));
    flightStatusData_ = f;
    needRequestData = true;
}

void FlightStatusInfoViewController::setSummaryMessageData(const ns::ObjectPtr& message) {
    // The argument is only known to be some object, so its type is checked here. A field the
    // message lacks becomes an empty string, which flightParams later leaves out of the query.
    auto m = std::dynamic_pointer_cast<NewMessage>(message);
    auto f = FlightStatusInfoModel::createWithData(ns::Value());
    if (m) {
        f->setFlightNo(ns::Value(m->flightNo.value_or("")));
        f->setDeptFlightDate(ns::Value(m->flightDate.value_or("")));
        f->setDeptCityCode(ns::Value(m->startCode.value_or("")));
        f->setDestCityCode(ns::Value(m->endCode.value_or("")));
    }
    flightStatusData_ = f;
    needRequestData = true;
}

// Life cycle.

void FlightStatusInfoViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    auto me = self<FlightStatusInfoViewController>();
    const double W = screenW(), H = screenH();
    const double clientHeight = ZelExtend::clientRect(*this).size.height;

    flightStatusInfoTableView = ui::TableView::create();
    // The table stops ts(49) short of the client area's height, which is the height of the tool
    // bar below.
    flightStatusInfoTableView->initWithFrame({0, 0, W, clientHeight - ts(49)}, ui::TableViewStyle::Plain);
    flightStatusInfoTableView->setDataSource(me);
    flightStatusInfoTableView->setDelegate(me);
    flightStatusInfoTableView->setBackgroundColor(qorinColor::hexColor("#eeeeef"));
    flightStatusInfoTableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    flightStatusInfoTableView->setSeparatorColor(ui::Color::clearColor());
    view()->addSubview(flightStatusInfoTableView);

    toolBar = ZelToolBar::create();
    toolBar->initWithFrame({0, H - 64 - ts(49), W, ts(49)});
    toolBar->setImageWidth(26);
    toolBar->setImageHieght(26);
    // The position in these lists is the index that toolBarClicked receives: 0 for punctuality, 1
    // for the route map, 2 for more. Adding or moving an entry means changing all three lists and
    // that switch together.
    toolBar->setAryTitle({"准点分析", "飞行图", "更多"});
    toolBar->setAryImage({"tab_ontime.png", "tab_flymap.png", "tab_more_new"});
    toolBar->setAryHighlightImage({"tab_ontime_h", "tab_flymap_h", "tab_more_new"});
    toolBar->setTarget(me, &FlightStatusInfoViewController::toolBarClicked);
    view()->addSubview(toolBar);

    // No image is set here, because it depends on whether the flight is followed; setNavUI chooses
    // it.
    attentionButton = ui::Button::buttonWithType(ui::ButtonType::Custom);
    attentionButton->setFrame({0, 0, ws(39), ts(50)});
    attentionButton->addTarget(me, &FlightStatusInfoViewController::attention, ui::ControlEventTouchUpInside);
    menuButton = ui::Button::buttonWithType(ui::ButtonType::Custom);
    menuButton->setFrame({0, 0, ws(30), ts(50)});
    menuButton->setImage(ui::Image::imageNamed("new_preflightstatus_more"), ui::ControlStateNormal);
    menuButton->addTarget(me, &FlightStatusInfoViewController::showMenu, ui::ControlEventTouchUpInside);
    // Right bar items are laid out from the screen edge inwards, so the menu button is outermost
    // and the follow button stands to its left.
    navigationItem()->setRightBarButtonItems({ui::BarButtonItem::createWithCustomView(menuButton),
                                              ui::BarButtonItem::createWithCustomView(attentionButton)});

    // The header is as tall as its offset above the table's origin, from -160 to 0, so it stays
    // out of sight until the table is pulled down past its top. It sees scrolling only because the
    // scroll view callbacks below pass it on.
    refreshHeaderView = CustomPullRefreshView::createWithFrame(
        {0, -ts(160), flightStatusInfoTableView->frame().size.width, ts(160)}, CustomPullRefreshView::kHeader);
    refreshHeaderView->setDelegate(me);
    flightStatusInfoTableView->addSubview(refreshHeaderView);
}

void FlightStatusInfoViewController::viewWillAppear(bool animated) {
    ZelUIViewController::viewWillAppear(animated);
    // Puts the notice text back at the start of its box and scrolls it again each time the page
    // comes back. msgCell is null until a notice row has been created, for example when the flight
    // has no message.
    if (msgCell) {
        const auto box = msgCell->flightMessageSubView->frame().size;
        msgCell->flightMessageSubLabel->setFrame({0, 0, box.width, box.height});
        Scroll::startScrollWithMaxWidth(*msgCell->flightMessageSubLabel, static_cast<float>(m(280)));
    }
}

void FlightStatusInfoViewController::viewDidAppear(bool animated) {
    ZelUIViewController::viewDidAppear(animated);
    // A page that was given only keys has to query, while one that was given a flight just needs
    // its navigation bar. None of the methods here clears the flag, so coming back from a pushed
    // page queries again.
    if (needRequestData)
        refreshData();
    else
        setNavUI();
}

// The navigation bar is shared by all pages of the navigation controller, so labels left on it
// would cover the next page's title. The pointers are reset too, because setNavUI makes new labels
// only when they are null.
void FlightStatusInfoViewController::viewWillDisappear(bool animated) {
    ZelUIViewController::viewWillDisappear(animated);
    if (titleLabel) titleLabel->removeFromSuperview();
    if (subTitleLabel) subTitleLabel->removeFromSuperview();
    titleLabel.reset();
    subTitleLabel.reset();
}

// Derives the follow state from subId, the page's own copy, and writes a nonzero id into the
// flight, which a reply may just have replaced. It can run repeatedly: the labels are created when
// absent and otherwise only get new text.
void FlightStatusInfoViewController::setNavUI() {
    isAttend = subId != 0;
    if (isAttend && flightStatusData_) flightStatusData_->setSubId(subId);
    if (!attentionButton) return;  // the view is not loaded yet
    attentionButton->setImage(
        ui::Image::imageNamed(isAttend ? "flightstatus_info_attention_added" : "flightstatus_info_attention_cancled"),
        ui::ControlStateNormal);
    auto nav = navigationController();
    if (!nav) return;
    const auto& bar = nav->navigationBar();
    const double W = screenW();
    if (!titleLabel) {
        titleLabel =
            makeLabel({W * 0.5 - ws(60), ts(3), ws(120), ts(17)}, ws(17), "#ffffff", ui::TextAlignment::Center);
        bar->addSubview(titleLabel);
    }
    titleLabel->setText(flightStatusData_ ? text(flightStatusData_->flightNo()) : std::string());
    if (!subTitleLabel) {
        // The airline line starts where the flight number ends, at 3 + 17 = 20 units from the top
        // of the bar.
        const auto t = titleLabel->frame();
        subTitleLabel = makeLabel({W * 0.5 - ws(60), t.origin.y + t.size.height, ws(120), ts(13)}, ws(12), "#ffffff",
                                  ui::TextAlignment::Center);
        bar->addSubview(subTitleLabel);
    }
    subTitleLabel->setText(flightStatusData_ ? text(flightStatusData_->airlineName()) : std::string());
}

// Requests.

ns::Value FlightStatusInfoViewController::flightParams(bool routeKeys) const {
    // Collects the request keys from the current flight. The route service names the airports
    // differently from the status and punctuality services and gets no date, hence routeKeys. Nil
    // values and empty strings are left out instead of being sent blank: a flight without a
    // destination code gives a status query without destAirportCode. With no flight the dictionary
    // is empty.
    ns::Value p = ns::Value::emptyDictionary();
    if (!flightStatusData_) return p;
    const auto& f = *flightStatusData_;
    auto put = [&p](const char* key, const ns::Value& v) {
        if (!v.isNil() && !(v.isString() && v.stringValue().empty())) p.set(key, v);
    };
    put("flightNo", f.flightNo());
    if (routeKeys) {
        put("depAirport", f.deptCityCode());
        put("arrAirport", f.destCityCode());
    } else {
        put("deptFlightDate", f.deptFlightDate());
        put("deptAirportCode", f.deptCityCode());
        put("destAirportCode", f.destCityCode());
    }
    return p;
}

void FlightStatusInfoViewController::refreshData() { requestFlightStatus(); }

void FlightStatusInfoViewController::requestFlightStatus() {
    // Set before the call, so that a pull made while the query runs is ignored. Once the query has
    // been sent, the finish, failure or cancel callback ends the loading state through
    // doneLoadingTableViewData.
    reloading = true;
    if (flightsearch::invoke(flightsearch::byNumberApi(), flightParams(false), self<FlightStatusInfoViewController>(),
                             2))
        return;
    // Refused unsent (no network): no ending will come. The pull view turns to
    // loading only after it told its delegate, so it is ended on the next turn.
    std::weak_ptr<FlightStatusInfoViewController> weak = self<FlightStatusInfoViewController>();
    ns::dispatchAsync(ns::mainQueue(), [weak] {
        if (auto me = weak.lock()) me->doneLoadingTableViewData();
    });
}

// The answer comes back as type 73 and goes to getFlyRouteSuccess, which opens the map page.
void FlightStatusInfoViewController::getFlyRoute() {
    flightsearch::invoke(fsp::flyRouteApi(), flightParams(true), self<FlightStatusInfoViewController>(), 2);
}

// Started by the tool bar and by a tap on the summary row. It sends the same parameters as the
// status query, and the answer, type 72, goes to getNewPunctualitySuccess.
void FlightStatusInfoViewController::getPunctuality() {
    flightsearch::invoke(flightsearch::punctualityApi(), flightParams(false), self<FlightStatusInfoViewController>(),
                         2);
}

void FlightStatusInfoViewController::goToMore() {
    auto nav = navigationController();
    if (!nav) return;
    auto inputs = ns::Value::dictionary({{"flightStatus", fsp::object(flightStatusData_)}});
    nav->pushViewController(fsp::screen("FlightStatusMoreViewController", inputs, "更多"), true);
}

void FlightStatusInfoViewController::toolBarClicked(const ns::Value& index) {
    switch (index.integerValue()) {
        case 0:
            getPunctuality();
            break;
        case 1:
            getFlyRoute();
            break;
        case 2:
            goToMore();
            break;
        default:
            break;
    }
}

// Clears the loading mark and lets the pull header close. Every way a status query can end has to
// come through here; if reloading stayed true, customPullRefreshDidTriggerRefresh would drop all
// later pulls.
void FlightStatusInfoViewController::doneLoadingTableViewData() {
    reloading = false;
    if (refreshHeaderView && flightStatusInfoTableView)
        refreshHeaderView->refreshScrollViewDataSourceDidFinishedLoading(*flightStatusInfoTableView);
}

void FlightStatusInfoViewController::getFlightStatusSuccess(const ns::Value& reply) {
    // Queued before the reply is judged, so that the pull header also closes after a refused
    // reply. The weak pointer allows the page to go away before the queued block runs.
    std::weak_ptr<FlightStatusInfoViewController> weak = self<FlightStatusInfoViewController>();
    ns::dispatchAsync(ns::mainQueue(), [weak] {
        if (auto me = weak.lock()) me->doneLoadingTableViewData();
    });
    const ServerReply r(reply);
    if (!r.succeeded()) {
        fsp::alert("航班动态", r.message("航班动态获取失败"), "确定");
        return;
    }
    const ns::Value& list = r.success()["flightStatusList"];
    if (list.isArray() && list.asArray().size() == 1) {
        // A single entry is taken as it is, without comparing its airports.
        flightStatusData_ = FlightStatusInfoModel::createWithData(list.asArray()[0]);
    } else if (list.isArray() && flightStatusData_) {
        const std::string dep = text(flightStatusData_->deptCityCode()), dest = text(flightStatusData_->destCityCode());
        std::shared_ptr<FlightStatusInfoModel> chosen;
        // A flight number with stops can yield several legs, so the one with this page's two
        // airport codes is picked. With legs A-B, B-C and A-C, a page opened for B-C takes the
        // second. If several match, the last one wins; if none does, or the list is empty, the
        // earlier flight stays.
        for (const auto& leg : list.asArray())
            if (text(leg["deptCityCode"]) == dep && text(leg["destCityCode"]) == dest)
                chosen = FlightStatusInfoModel::createWithData(leg);
        if (chosen) flightStatusData_ = chosen;
    }
    setNavUI();
    flightStatusInfoTableView->reloadData();
}

void FlightStatusInfoViewController::getFlyRouteSuccess(const ns::Value& reply) {
    // The map page opens only after a chain of checks: a flight to show, a successful reply, both
    // airport codes, both cities with coordinates, and two domestic ends. Those with something to
    // tell the user raise an alert, the others return silently.
    if (!flightStatusData_) return;
    const ServerReply r(reply);
    if (!r.succeeded()) return fsp::alert("", r.message("飞行图获取失败"), "确定");
    const ns::Value& data = r.success();
    // A reply that counts as successful can still carry an error text in its data; that text is
    // then shown in place of the map.
    if (!text(data["error"]).empty()) return fsp::errorAlert(text(data["error"]));
    const std::string dep = text(flightStatusData_->deptCityCode()), dest = text(flightStatusData_->destCityCode());
    if (dep.empty() || dest.empty()) return;
    CityHelper helper;
    auto start = helper.findCityByCode(dep), end = helper.findCityByCode(dest);
    // A city counts as located only if both coordinates are present and not empty, since the route
    // needs its two end points.
    auto located = [](const std::shared_ptr<City>& c) { return c && c->x && !c->x->empty() && c->y && !c->y->empty(); };
    if (!located(start) || !located(end)) return;
    // Both cities must have iscivil set; one without it is enough to refuse, with the message that
    // international flights are not supported on the map.
    if (!start->iscivil || !end->iscivil) return fsp::alert("", "飞行图暂不支持国际航班!", "确定");
    auto nav = navigationController();
    if (!nav) return;
    // A negative ratio is passed on as 0: -1 becomes 0, while 0.4 stays 0.4.
    const double progress = flightStatusData_->flyRatio() < 0 ? 0 : flightStatusData_->flyRatio();
    auto inputs = ns::Value::dictionary({{"pointsArray", data["posList"]},
                                         {"startCity", fsp::object(start)},
                                         {"endCity", fsp::object(end)},
                                         {"flightStatusData", fsp::object(flightStatusData_)},
                                         {"flyProgress", progress}});
    nav->pushViewController(fsp::screen("NewFlightLinesController", inputs, "飞行图"), true);
}

void FlightStatusInfoViewController::getNewPunctualitySuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    if (!r.succeeded()) return fsp::alert("", r.message("准点率获取失败"), "确定");
    const ns::Value& data = r.success();
    if (!text(data["error"]).empty()) return fsp::errorAlert(text(data["error"]));
    auto nav = navigationController();
    if (!nav) return;
    // The page gets one dictionary that holds the flight and all the reply's entries side by side.
    // The reply is copied in second, so a reply key named flightStatusData would replace the
    // flight.
    ns::Value dataDic = ns::Value::dictionary({{"flightStatusData", fsp::object(flightStatusData_)}});
    if (data.isDictionary())
        for (const auto& [key, value] : data.asDictionary()) dataDic.set(key, value);
    nav->pushViewController(
        fsp::screen("PunctualViewController", ns::Value::dictionary({{"dataDic", dataDic}}), "准点分析"), true);
}

// Replies of all requests arrive here and are told apart only by their service type. The loading
// indicator is hidden first for every type, including one that has no case below.
void FlightStatusInfoViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    LoadingView::getInstance()->hiddenLoading(service);
    const ns::Value& reply = service->data();
    switch (service->serviceType()) {
        case 67:
            subscribeSuccess(reply);
            break;
        case 68:
            cancelAttentionSuccess(reply);
            break;
        case 59:
            getFlightStatusSuccess(reply);
            break;
        case 72:
            getNewPunctualitySuccess(reply);
            break;
        case 73:
            getFlyRouteSuccess(reply);
            break;
        default:
            break;
    }
}

// A failed status query (59) must also end the pull, or the page would go on ignoring pulls. The
// other failures leave the page's data as it was.
void FlightStatusInfoViewController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                                 const ns::ErrorPtr&) {
    LoadingView::getInstance()->hiddenLoading(service);
    switch (service->serviceType()) {
        case 67:
            ns::logDebug("subscribe failture\n");
            break;
        case 59:
            doneLoadingTableViewData();
            ns::logDebug("get flight status failture\n");
            break;
        case 73:
            ns::logDebug("API_FLIGHTSTATUS_GETFLYROUTE failure\n");
            break;
        default:
            break;
    }
}

void FlightStatusInfoViewController::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    LoadingView::getInstance()->hiddenLoading(service);
    doneLoadingTableViewData();
}

// Pull-to-refresh.

void FlightStatusInfoViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (refreshHeaderView) refreshHeaderView->refreshScrollViewDidScroll(scrollView);
}

void FlightStatusInfoViewController::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
    if (refreshHeaderView) refreshHeaderView->refreshScrollViewDidEndDragging(scrollView);
}

void FlightStatusInfoViewController::customPullRefreshDidTriggerRefresh(CustomPullRefreshView&) {
    // The header reports a pull even while a query is running. Dropping it here keeps a second
    // status query from being started by pulling.
    if (reloading) return;
    refreshData();
}

// Table.

std::shared_ptr<FlightStatusInfoModel> FlightStatusInfoViewController::stopEntry(long section) const {
    // Maps a table section to its stop. Section 0 is the departure, so section 1 is stop index 0.
    // With two stops, sections 1 and 2 give an entry, while 0 and the arrival section 3 give null,
    // as does a flight without a stop list. Callers rely on that null instead of checking the
    // range themselves.
    if (!flightStatusData_ || !flightStatusData_->flightStopInfoList() || section < 1) return nullptr;
    const auto& stops = *flightStatusData_->flightStopInfoList();
    return static_cast<std::size_t>(section) <= stops.size() ? stops[static_cast<std::size_t>(section - 1)] : nullptr;
}

std::optional<long> FlightStatusInfoViewController::numberOfSectionsInTableView(ui::TableView&) {
    const auto& stops = flightStatusData_ ? flightStatusData_->flightStopInfoList() : std::nullopt;
    // One section per stop, plus the departure before and the arrival after them: two stops give
    // four sections, and no stops or no flight give two.
    return static_cast<long>(stops ? stops->size() : 0) + 2;
}

long FlightStatusInfoViewController::tableViewNumberOfRowsInSection(ui::TableView& table, long section) {
    const long last = numberOfSectionsInTableView(table).value_or(2) - 1;
    // The first section has seven rows whatever the flight offers. An optional row that does not
    // apply stays in place as kEmpty with height 0, so row numbers keep their meaning in
    // getCellTypeWith.
    if (section == 0) return 7;
    if (section == last) return 2;
    auto entry = stopEntry(section);
    if (!entry) return 0;
    const std::string kind = text(entry->airportStatus());
    // A return ("返航") or a diversion ("备降") shows its title and one row of times. Otherwise the
    // title stands alone until it is expanded, and then the arrival and departure rows follow.
    if (kind == "返航" || kind == "备降") return 2;
    return entry->isExpand() ? 3 : 1;
}

// The single place that says what a row shows; cells, heights and taps all ask it, so they cannot
// disagree. In section 0 the rows are summary, codeshare, gap, notice, prediction, gap and
// departure, numbered 0 to 6. The last section holds the arrival and the previous leg, and those
// between belong to the stops. The value of last must match the section count in
// numberOfSectionsInTableView.
int FlightStatusInfoViewController::getCellTypeWith(const ui::IndexPath& ip) const {
    const long s = ip.section, r = ip.row;
    const auto& stops = flightStatusData_ ? flightStatusData_->flightStopInfoList() : std::nullopt;
    const long last = static_cast<long>(stops ? stops->size() : 0) + 1;
    const bool canPredict = flightStatusData_ && flightStatusData_->canPredict();
    const bool hasMessage = flightStatusData_ && !text(flightStatusData_->msgContent()).empty();
    if (s == 0 && r == 0) return kSummary;
    if (s == 0 && r == 4) return canPredict ? kPredict : kEmpty;
    if ((s == 0 && r == 6) || (s == last && r == 0)) return kEndpoint;
    if (s != 0 && s != last) {
        auto entry = stopEntry(s);
        // Only "经停", a stop on the way, gets the expandable title and the two leg rows; every
        // other status is drawn with the return layout.
        const bool stopOver = entry && text(entry->airportStatus()) == "经停";
        if (r == 0) return stopOver ? kStopTitle : kReturnTitle;
        return stopOver ? kStopLeg : kReturnLeg;
    }
    if (s == last && r == 1) return kPreviousLeg;
    if (s == 0 && r == 5) return kSpacer;
    if (s == 0 && r == 3) return hasMessage ? kNotice : kEmpty;
    if (s == 0 && r == 1)
        return flightStatusData_ && !text(flightStatusData_->hostFlightDesc()).empty() ? kCodeshare : kEmpty;
    // This gap sets off the prediction row when no notice stands between. With canPredict and no
    // message, rows 2 and 4 are 6 and 44 high; with a message, row 2 shrinks to 0 and the notice
    // in row 3, 50 high, takes its place.
    if (s == 0 && r == 2) return canPredict && !hasMessage ? kSpacer : kEmpty;
    return kEmpty;
}

namespace flight_status_page {
// Returns a reusable cell of the wanted class or creates one. A cell of another class under the
// same identifier fails the cast and is replaced by a new one. isNew tells the caller to do setup
// that must happen once per cell, such as adding subviews.
template <class Cell>
std::shared_ptr<Cell> dequeue(ui::TableView& table, const char* identifier, bool& isNew) {
    auto cell = std::dynamic_pointer_cast<Cell>(table.dequeueReusableCellWithIdentifier(identifier));
    isNew = !cell;
    if (!cell) {
        cell = Cell::create();
        cell->initWithStyle(ui::TableViewCellStyle::Default, identifier);
    }
    return cell;
}
// Serves the gap and zero-height rows, which have no content: the colour matches the table's
// background, so a gap looks like empty space.
ui::TableViewCellPtr plainCell(ui::TableView& table, const char* identifier) {
    bool isNew = false;
    auto cell = dequeue<ui::TableViewCell>(table, identifier, isNew);
    if (isNew) {
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->contentView()->setBackgroundColor(qorinColor::hexColor("#eeeeef"));
    }
    return cell;
}
}  // namespace flight_status_page

ui::TableViewCellPtr FlightStatusInfoViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                    const ui::IndexPath& ip) {
    using fsp::dequeue;
    auto me = self<FlightStatusInfoViewController>();
    const auto& f = flightStatusData_;
    const long section = ip.section, row = ip.row;
    auto entry = stopEntry(section);
    bool isNew = false;
    switch (getCellTypeWith(ip)) {
        case kEndpoint: {
            auto cell =
                dequeue<FlightStatusInfoTableViewCell>(table, FlightStatusInfoTableViewCell::kReuseIdentifier, isNew);
            const bool departure = section == 0;
            cell->setFlightStatusForType(f, departure ? 0 : 1);
            // Departure and arrival rows share one identifier, so an arrival may reuse a cell that
            // already carries the map action. setFlightStatusForType disables the gate button for
            // an arrival, which keeps that action from firing.
            if (departure)
                cell->gateButton->addTarget(me, &FlightStatusInfoViewController::pushToAirportMap,
                                            ui::ControlEventTouchUpInside);
            // The row number tells pushToAirport which end was tapped: the departure is row 6 of
            // its section and the arrival is row 0 of its own. Moving either row therefore affects
            // that method.
            cell->airportButton->setTag(row);
            cell->airportButton->addTarget(me, &FlightStatusInfoViewController::pushToAirport,
                                           ui::ControlEventTouchUpInside);
            return cell;
        }
        case kSummary: {
            auto cell = dequeue<FlightStatusSummaryTableViewCell>(
                table, FlightStatusSummaryTableViewCell::kReuseIdentifier, isNew);
            cell->setFlightStatus(f);
            // The page's follow id is taken from the flight when the summary row is filled.
            // setNavUI, attention and cancelAttentionSuccess then work with this copy.
            if (f) subId = f->subId();
            return cell;
        }
        case kPreviousLeg: {
            auto cell = dequeue<PreFlightStatusInfoTableViewCell>(
                table, PreFlightStatusInfoTableViewCell::kReuseIdentifier, isNew);
            cell->setFlightStatusData(f);
            return cell;
        }
        case kStopLeg: {
            auto cell =
                dequeue<FlightStopInfoTableViewCell>(table, FlightStopInfoTableViewCell::kReuseIdentifier, isNew);
            // An expanded stop reads in order of time: row 1 is the arrival there (kind 1) and row
            // 2 the departure from it (kind 0).
            if (row == 1) {
                cell->setFlightStatusForType(entry, 1);
            } else {
                cell->setFlightStatusForType(entry, 0);
                if (entry && checkHaveAirportMap(text(entry->destCityCode()), text(entry->destTerminal()))) {
                    cell->gateBtn->titleLabel()->setText("");
                    // The section goes along as the tag, so that pushToStopAirportMap can find the
                    // stop again through stopEntry.
                    cell->gateBtn->setTag(section);
                    cell->gateBtn->addTarget(me, &FlightStatusInfoViewController::pushToStopAirportMap,
                                             ui::ControlEventTouchUpInside);
                } else {
                    // A reused row must not keep the map of another stop's airport.
                    cell->gateBtn->removeTarget(me.get(), &FlightStatusInfoViewController::pushToStopAirportMap,
                                                ui::ControlEventTouchUpInside);
                }
            }
            return cell;
        }
        case kReturnLeg: {
            auto cell = dequeue<FlightReturnTableViewCell>(table, "FlightReturnTableViewCellIdentifier", isNew);
            if (isNew) cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
            cell->realArriveTitleLabel->setText("实际到达");
            cell->realArriveLabel->setText(entry ? text(entry->ata()) : std::string());
            const std::string atd = entry ? text(entry->atd()) : std::string();
            // The server may send "--" for a departure that has not happened, so both that and an
            // empty time fall back to the estimate with its own title.
            const bool departed = !atd.empty() && atd != "--";
            cell->realLaunchTitleLabel->setText(departed ? "实际起飞" : "预计起飞");
            cell->realLaunchLabel->setText(departed ? atd : (entry ? text(entry->etd()) : std::string()));
            return cell;
        }
        case kNotice: {
            auto cell = dequeue<FlightStatusNoticeTableViewCell>(
                table, FlightStatusNoticeTableViewCell::kNoticeIdentifier, isNew);
            // The notice cell is remembered when it is created, so that viewWillAppear can restart
            // its scrolling text.
            if (isNew) {
                cell->configureAsNotice();
                msgCell = cell;
            }
            cell->fillNotice(f ? text(f->msgContent()) : std::string());
            return cell;
        }
        case kCodeshare: {
            auto cell = dequeue<FlightStatusNoticeTableViewCell>(
                table, FlightStatusNoticeTableViewCell::kCodeshareIdentifier, isNew);
            if (isNew) cell->configureAsCodeshare();
            cell->flightMessageSubLabel->setText(f ? text(f->hostFlightDesc()) : std::string());
            return cell;
        }
        case kStopTitle:
        case kReturnTitle: {
            // Both titles use the same class under two identifiers. The cover button gets its
            // action only when a cell is new, so a shared identifier would let a reused stop title
            // open an airport instead of expanding, or the reverse.
            const bool stopOver = getCellTypeWith(ip) == kStopTitle;
            auto cell =
                dequeue<FlightStopTitleTableViewCell>(table,
                                                      stopOver ? FlightStopTitleTableViewCell::kStopIdentifier
                                                               : FlightStopTitleTableViewCell::kReturnIdentifier,
                                                      isNew);
            if (isNew)
                cell->coverBtn->addTarget(me,
                                          stopOver ? &FlightStatusInfoViewController::tapCoverBtn
                                                   : &FlightStatusInfoViewController::pushToAirport,
                                          ui::ControlEventTouchUpInside);
            if (!entry) return cell;
            cell->stopTitleLabel->setText(text(entry->airportStatus()));
            cell->weatherImageView->setImage(getWeatherImage(text(entry->destWeather())));
            cell->weatherLabel->setText(text(entry->destTemp()));
            // Set on every fill, since a reused title may have belonged to another section;
            // tapCoverBtn finds the stop to expand by this number.
            cell->coverBtn->setTag(section);
            if (stopOver) {
                cell->airportLabel->setText(text(entry->destAirportName()) + " " + text(entry->destTerminal()));
                cell->airportBtn->setTag(section);
                cell->airportBtn->addTarget(me, &FlightStatusInfoViewController::pushToStopAirport,
                                            ui::ControlEventTouchUpInside);
                // The arrow is turned by 90 degrees when collapsed and by 270 when expanded, so
                // the two states point in opposite directions.
                cell->arrImageView->setTransform(
                    cg::AffineTransform::makeRotation(entry->isExpand() ? 3 * M_PI / 2 : M_PI / 2));
            } else {
                cell->airportLabel->setText(text(entry->destAirportName()));
            }
            return cell;
        }
        case kPredict: {
            auto cell = dequeue<ui::TableViewCell>(table, "DelayViewEntranceCellIdentifier", isNew);
            // The row's content is the same for every flight. A reused cell is complete already,
            // and going on would add the arrow, icon and label a second time.
            if (!isNew) return cell;
            cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
            auto arrow = makeArrow({screenW() - m(26), m(18), m(9), m(16)});
            auto icon = ui::ImageView::create();
            icon->setFrame({m(20), m(9), m(24), m(24)});
            icon->setBackgroundColor(ui::Color::clearColor());
            icon->setImage(ui::Image::imageNamed("flightstatus_predic.png"));
            const auto i = icon->frame();
            auto label = makeLabel({i.origin.x + i.size.width + m(16), m(6) + m(11), m(300), m(15)}, mFont(15),
                                   "#5e5e5e", ui::TextAlignment::Left, "预测航班延误，赚取丰厚旅豆");
            for (const ui::ViewPtr& v : std::initializer_list<ui::ViewPtr>{arrow, icon, label})
                cell->contentView()->addSubview(v);
            return cell;
        }
        case kSpacer:
            return fsp::plainCell(table, "SpaceCellIdentifier");
        default:
            return fsp::plainCell(table, "ZeroCellIdentifier");
    }
}

std::optional<double> FlightStatusInfoViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                       const ui::IndexPath& ip) {
    switch (getCellTypeWith(ip)) {
        case kEndpoint: {
            // The departure row needs the extra height only for the hint, so this test mirrors
            // fillDeparture. With no actual time and an estimate of 10:25 the hint is shown and
            // the row is 158 high, enough for the hint's lower edge at 152. With an actual time,
            // or an estimate of "--", it is 137, as is the arrival.
            if (ip.section != 0 || !flightStatusData_) return ts(137);
            const bool short_ = !text(flightStatusData_->atd()).empty() || text(flightStatusData_->etd()) == "--";
            return ts(short_ ? 137 : 158);
        }
        case kSummary:
            return ts(70);
        case kPreviousLeg:
            return ts(46);
        case kStopLeg:
            return ts(95);
        case kReturnLeg:
            return ts(75);
        case kNotice:
            return m(50);
        case kCodeshare:
            return m(60);
        case kStopTitle:
        case kReturnTitle:
            return ts(45);
        case kSpacer:
            return m(6);
        case kPredict:
            return m(44);
        // Covers kEmpty: the height of zero is what hides an optional row that does not apply.
        default:
            return 0.0;
    }
}

std::optional<double> FlightStatusInfoViewController::tableViewHeightForHeaderInSection(ui::TableView&, long) {
    // Separates the sections with a narrow band, above the first one too. The view returned below
    // uses the same height and the table's background colour.
    return m(6);
}

ui::ViewPtr FlightStatusInfoViewController::tableViewViewForHeaderInSection(ui::TableView&, long) {
    auto v = ui::View::create();
    v->setFrame({0, 0, screenW(), m(6)});
    v->setBackgroundColor(qorinColor::hexColor("#eeeeef"));
    return v;
}

void FlightStatusInfoViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    auto nav = navigationController();
    const auto& f = flightStatusData_;
    switch (getCellTypeWith(ip)) {
        case kSummary: {
            auto cell = std::dynamic_pointer_cast<FlightStatusSummaryTableViewCell>(table.cellForRowAtIndexPath(ip));
            // The summary leads to the punctuality page only while its arrow is visible, so the
            // tap follows what the cell shows. The lookup can give null for a row that is not on
            // screen, hence the check.
            if (cell && !cell->arrowImageView->isHidden()) getPunctuality();
            break;
        }
        case kPreviousLeg:
            // The row exists for every flight, but without a previous flight number there is
            // nothing to open and the tap only deselects.
            if (f && nav && !text(f->preFlightNo()).empty()) {
                auto inputs = ns::Value::dictionary({{"regNo", text(f->planeRegNo())},
                                                     {"currentFlightNo", text(f->flightNo())},
                                                     {"deptFlightDate", text(f->deptFlightDate())},
                                                     {"preFlightNo", text(f->preFlightNo())},
                                                     {"deptAirportCode", text(f->deptCityCode())},
                                                     {"destAirportCode", text(f->destCityCode())},
                                                     {"preDeptAirportCode", text(f->preDeptCity())},
                                                     {"preDestAirportCode", text(f->preDestCity())},
                                                     {"deptPlaneTime", text(f->std())}});
                nav->pushViewController(fsp::screen("PreFlightInfoViewController", inputs, "前序航班"), true);
            }
            break;
        case kNotice: {
            // The address is the server's: only an allowed one opens in the web page.
            const std::string url = f ? text(f->msgUrl()) : std::string();
            if (nav && productHosts::isAllowedWebURL(url))
                nav->pushViewController(
                    fsp::screen("ActivitiesWebViewController",
                                ns::Value::dictionary({{"url", url}, {"title", "消息列表"}}), "消息列表"),
                    true);
            break;
        }
        case kPredict:
            if (f && nav) {
                // The model is created by its class name and filled by key, so this code does not
                // depend on its header. The keys must match the model's property names. The
                // flight's city codes go in as destAirportCode and deptAirportCode.
                if (const ns::Class* cls = ns::Class::named("FlightInfoModel")) {
                    flightInfoModel = cls->createInstance();
                    if (flightInfoModel) {
                        const std::pair<const char*, ns::Value> fields[] = {{"flightNo", f->flightNo()},
                                                                            {"deptCity", f->deptCity()},
                                                                            {"destCity", f->destCity()},
                                                                            {"destAirportCode", f->destCityCode()},
                                                                            {"deptAirportCode", f->deptCityCode()},
                                                                            {"deptFlightDate", f->deptFlightDate()},
                                                                            {"sta", f->sta()},
                                                                            {"std", f->std()}};
                        for (const auto& [key, value] : fields) flightInfoModel->setValueForKey(key, value);
                    }
                }
                nav->pushViewController(
                    fsp::screen("PredictViewController",
                                ns::Value::dictionary({{"flightModel", fsp::object(flightInfoModel)}}), "延误预测"),
                    true);
            }
            break;
        default:
            break;
    }
    // Each case ends in a break instead of a return, so that every tap gets here and the row does
    // not stay highlighted.
    table.deselectRowAtIndexPath(ip, true);
}

// The expanded state lives in the stop entry itself. Flipping it changes the section between one
// row and three, and the reload makes the table ask for the row count and the arrow again.
void FlightStatusInfoViewController::tapCoverBtn(ui::Control& sender) {
    if (auto entry = stopEntry(sender.tag())) {
        entry->setIsExpand(!entry->isExpand());
        flightStatusInfoTableView->reloadData();
    }
}

// Airports and terminal maps.

namespace flight_status_page {
// The airport overview shows the airport stored under "historyAirport".
void openAirport(ui::NavigationController* nav, const std::string& code) {
    // Stored before the page is made, because the page receives no input and reads the airport
    // from there.
    rememberAirport(code);
    if (!nav) return;
    auto page = screen("AirPortBriefInfoViewController", ns::Value(), "机场");
    nav->pushViewController(page, true);
    // Checked first, since the page is made by name and its class may not have this property.
    if (page->getClass().property("isFromHome")) page->setValueForKey("isFromHome", ns::Value(false));
}
}  // namespace flight_status_page

// Tag 0 means the arrival row and anything else the departure airport. The departure row sends 6,
// and a return title sends its section number, which is 1 or more.
void FlightStatusInfoViewController::pushToAirport(ui::Control& sender) {
    if (!flightStatusData_) return;
    const auto& f = *flightStatusData_;
    fsp::openAirport(navigationController(), text(sender.tag() == 0 ? f.destCityCode() : f.deptCityCode()));
}

void FlightStatusInfoViewController::pushToStopAirport(ui::Control& sender) {
    if (auto entry = stopEntry(sender.tag())) fsp::openAirport(navigationController(), text(entry->destCityCode()));
}

// Reached from the gate button, which fillDeparture enables only if a map exists for the airport.
// The airport code, terminal and gate together give the map to open and the place to show on it.
void FlightStatusInfoViewController::pushToAirportMap() {
    if (!flightStatusData_) return;
    const auto keys = terminalMapKeys(text(flightStatusData_->deptCityCode()), text(flightStatusData_->deptTerminal()),
                                      text(flightStatusData_->deptGate()));
    pushToAirportMapFeatureCode(keys.mapCode, keys.featureCode);
}

// In a stop entry the destination fields describe the stop airport itself, while the gate is the
// one the flight leaves from there. That is why destination code and terminal go together with the
// departure gate.
void FlightStatusInfoViewController::pushToStopAirportMap(ui::Control& sender) {
    auto entry = stopEntry(sender.tag());
    if (!entry) return;
    const auto keys =
        terminalMapKeys(text(entry->destCityCode()), text(entry->destTerminal()), text(entry->deptGate()));
    pushToAirportMapFeatureCode(keys.mapCode, keys.featureCode);
}

void FlightStatusInfoViewController::pushToAirportMapFeatureCode(const std::string& mapCode,
                                                                 const std::string& featureCode) {
    auto nav = navigationController();
    if (!nav) return;
    auto inputs = ns::Value::dictionary({{"mapCode", mapCode}, {"featureCode", featureCode}});
    nav->pushViewController(fsp::screen("ZELTerminalMapViewController", inputs, "航站楼地图"), true);
}

// Following.

void FlightStatusInfoViewController::doLogin() {
    // Opens the login page only. The tap that led here is not repeated afterwards, so the user has
    // to press the follow button again.
    if (auto manager = controllerManager()) manager->showLoginViewControllerFrom(*this);
}

void FlightStatusInfoViewController::attention() {
    if (!flightStatusData_) return;
    // Following belongs to an account, so a user who is not logged in is sent to the login page
    // before anything is looked up or sent.
    if (!ZelUtil::checkUserLogin()) return doLogin();
    const auto& f = *flightStatusData_;
    // A flight in the user's own journeys gets messages anyway, so it is not followed as well. A
    // journey matches only if both airport codes, the date and the flight number are all equal;
    // the same flight on another day does not count.
    if (auto journeys = MyJourneyDBHelper().queryAllRows())
        for (const auto& j : *journeys)
            if (text(j["deptcitycode"]) == text(f.deptCityCode()) &&
                text(j["destcitycode"]) == text(f.destCityCode()) &&
                text(j["deptflightdate"]) == text(f.deptFlightDate()) && text(j["flightno"]) == text(f.flightNo())) {
                fsp::alert("", "您的行程中已经存在该航班，系统会自动给您发消息!", "确定");
                return;
            }
    auto me = self<FlightStatusInfoViewController>();
    // The one button serves both ways: a followed flight is unfollowed through the id the server
    // gave it. Neither branch changes the state here; the button changes only when the reply
    // confirms it.
    if (isAttend) {
        if (subId != 0)
            flightsearch::invoke(flightsearch::cancelSubscribeApi(),
                                 ns::Value::dictionary({{"rsubId", std::to_string(subId)}}), me, 2);
        return;
    }
    // The record is kept in a member because subscribeSuccess needs it when the reply arrives, to
    // store it and to read the new id from it.
    subFlightStatus = FlightFollowHelper::recordFor(f);
    subFlightStatus->subId = f.subId();
    auto params = ns::Value::dictionary({{"deptAirportCode", text(f.deptCityCode())},
                                         {"deptFlightDate", text(f.deptFlightDate())},
                                         {"destAirportCode", text(f.destCityCode())},
                                         {"flightNo", text(f.flightNo())},
                                         {"type", 1}});
    flightsearch::invoke(flightsearch::ownSubscribeApi(), params, me, 2);
}

void FlightStatusInfoViewController::subscribeSuccess(const ns::Value& reply) {
    // The helper stores the followed row and gives the record the server's id,
    // only when the follow succeeded: a failed reply's id would make the
    // button show a follow that does not exist.
    auto result = FlightFollowHelper::recordFollowReply(subFlightStatus, reply);
    // There are three outcomes: no result means that the follow failed, Followed updates the page,
    // and any other result only shows its message and leaves the button alone.
    if (!result) return fsp::alert("航班动态", FlightFollowHelper::failureText(reply), "确定");
    if (*result == FlightFollowHelper::Result::Followed) {
        // The id is copied to the page and to the flight, since setNavUI reads the page's copy and
        // the summary row takes it back from the flight. Setting only one of them would let the
        // next fill undo the change.
        subId = subFlightStatus->subId;
        if (flightStatusData_) flightStatusData_->setSubId(subId);
        isAttend = true;
        attentionButton->setImage(ui::Image::imageNamed("flightstatus_info_attention_added"), ui::ControlStateNormal);
        CustomAlertView::getInstance()->show(FlightFollowHelper::messageFor(*result));
    } else {
        fsp::alert("航班动态", FlightFollowHelper::messageFor(*result), "确定");
    }
}

void FlightStatusInfoViewController::cancelAttentionSuccess(const ns::Value& reply) {
    if (!reply.isDictionary()) return;
    // Uses subId while it still names the follow being cancelled; it is cleared only further down,
    // after the helper has accepted the reply. A refused cancel leaves the follow state untouched.
    if (!FlightFollowHelper::recordCancelReply(subId, reply)) {
        fsp::alert("航班动态", "对不起，航班动态取消关注失败!", "确定");
        return;
    }
    CustomAlertView::getInstance()->show("取消关注成功");
    // Cleared, so that the next setNavUI and summary fill show the flight as not followed.
    subId = 0;
    if (flightStatusData_) flightStatusData_->setSubId(0);
    if (subFlightStatus) subFlightStatus->subId = 0;
    isAttend = false;
    attentionButton->setImage(ui::Image::imageNamed("flightstatus_info_attention_cancled"), ui::ControlStateNormal);
}

// Menu and sharing.

void FlightStatusInfoViewController::showMenu() {
    if (!popView) {
        auto me = self<FlightStatusInfoViewController>();
        // Three entries of 43 are stacked from 10 down and end at 10 + 3 * 43 = 139, inside the
        // pop-up's height of 146. Each line is drawn on the last point of the entry above it, so
        // the positions all follow from this first frame.
        auto share = fsp::menuButton({0, ts(10), ws(132), ts(43)}, "分享", "new_flightstatus_share");
        share->addTarget(me, &FlightStatusInfoViewController::showShare, ui::ControlEventTouchUpInside);
        const auto s = share->frame();
        auto line = ui::View::create();
        line->setFrame({ws(6), s.origin.y + s.size.height - 1, s.size.width - ws(12), 1});
        line->setBackgroundColor(qorinColor::hexColor("#848484"));
        auto others = fsp::menuButton({0, s.origin.y + s.size.height, s.size.width, s.size.height}, "为他人订阅",
                                      "new_flightstatus_sub");
        others->addTarget(me, &FlightStatusInfoViewController::pushToNewSubscribe, ui::ControlEventTouchUpInside);
        auto line2 = ui::View::create();
        line2->setFrame({ws(6), s.origin.y + 2 * s.size.height - 1, s.size.width - ws(12), 1});
        line2->setBackgroundColor(qorinColor::hexColor("#848484"));
        auto messages = fsp::menuButton({0, s.origin.y + 2 * s.size.height, s.size.width, s.size.height}, "航班消息",
                                        "Message_paopao");
        messages->addTarget(me, &FlightStatusInfoViewController::pushToMessages, ui::ControlEventTouchUpInside);
        // Made with its frame once: a second initWithFrame would add a second
        // backdrop and a second tap recogniser.
        popView = ui::View::createWithFrame<PopView>({screenW() - ws(140), ts(72), s.size.width, ts(146)});
        popView->setBackgroundColor(ui::Color::blackColor().colorWithAlphaComponent(0.3));
        popView->contentView()->setBackgroundColor(ui::Color::whiteColor());
        for (const ui::ViewPtr& v : std::initializer_list<ui::ViewPtr>{share, line, others, line2, messages})
            popView->contentView()->addSubview(v);
        popView->setArrowPosition({ws(109), 0});
    }
    popView->showPopView();
}

// Dropping the view after hiding it makes the next showMenu build a new one. Every menu action
// calls this first, so the menu does not stay over the page that it opens.
void FlightStatusInfoViewController::hideMenu() {
    if (popView) popView->hidePopView();
    popView.reset();
}

void FlightStatusInfoViewController::showShare() {
    hideMenu();
    if (!flightStatusData_) return;
    const auto& f = *flightStatusData_;
    // Taken after hideMenu, so that the picture is meant to show the flight and not the menu. It
    // is also kept in a member besides going into the request.
    screenImage = UIImageUtil::currentScreenImage();
    ShareRequest request;
    request.image = screenImage;
    request.wxTitle = getShareTitle(f);
    request.wxContent = getWeiChatContent(f);
    request.shareString = getShareData(f);
    request.data = shareDictionary(f);
    // The system version decides how the share is set up. Below 10 enableMessage keeps the default
    // of ShareRequest, while from 10 on it is switched on and enableEdit off; model changes along
    // with them.
    if (ns::Device::current()->systemVersionFloat() < 10) {
        request.enableEdit = true;
        request.model = 101;
    } else {
        request.enableEdit = false;
        request.model = 100;
        request.enableMessage = true;
    }
    share(request, *this);
}

void FlightStatusInfoViewController::pushToNewSubscribe() {
    hideMenu();
    auto nav = navigationController();
    if (!flightStatusData_ || !nav) return;
    // The record for another person is a local one, so subFlightStatus, which belongs to the
    // user's own follow, is left alone. recvrole is emptied before the record is passed to the
    // subscription page.
    auto record = FlightFollowHelper::recordFor(*flightStatusData_);
    record->subType = "0";
    record->entrance = "0";
    record->recvrole.reset();
    nav->pushViewController(subscription::screenForOthers(record), true);
}

void FlightStatusInfoViewController::pushToMessages() {
    hideMenu();
    auto nav = navigationController();
    if (!flightStatusData_ || !nav) return;
    nav->pushViewController(fsp::screen("FlightStatusMessageViewController",
                                        ns::Value::dictionary({{"flightStatus", fsp::object(flightStatusData_)}}),
                                        "航班消息"),
                            true);
}
