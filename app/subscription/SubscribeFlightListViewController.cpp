#include "app/subscription/SubscribeFlightListViewController.h"

#include <algorithm>

#include "ZelCore/Categories/NSString+private.h"
#include "ZelCore/Models/BaseResponse.h"
#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "ZelCore/Models/SearchFlightByNoResponse.h"
#include "ZelCore/Models/SearchFlightResponse.h"
#include "ZelCore/Models/ServerReply.h"
#include "app/flightsearch/FlightFollowHelper.h"
#include "app/flightsearch/FlightSearchCalls.h"
#include "app/flightsearch/SearchFlightDataSource.h"
#include "app/services/ZelUtil.h"
#include "app/storage/City.h"
#include "app/storage/SubFlightStatus.h"
#include "app/subscription/SubscribeFlightListDataSource.h"
#include "app/subscription/SubscriptionCalls.h"
#include "app/uifoundation/CustomAlertView.h"
#include "app/uifoundation/LoadingView.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIUtils.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/DateFormatter.h"
#include "ns/Dispatch.h"
#include "ui/BarButtonItem.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

ZEL_DEFINE_CLASS(SubscribeFlightListViewController, [](auto& c) {
    using S = SubscribeFlightListViewController;
    c.property("subscribeType", &S::subscribeType, &S::setSubscribeType).input();
    c.property("flightArray", &S::flightArrayValue, &S::setFlightArrayValue).input();
    c.property("flightInfoArray", &S::flightInfoArray, &S::setFlightInfoArray).input();
    c.property("flightModel", &S::flightModelValue, &S::setFlightModelValue).input();
    c.field("flightNo", &S::flightNo).input();
    c.field("searchTimeStr", &S::searchTimeStr).input();
    c.property("deptCity", &S::deptCityValue, &S::setDeptCityValue).input();
    c.property("destCity", &S::destCityValue, &S::setDestCityValue).input();
    c.property("page", &S::pageInput, &S::setPageInput).input();
    c.property("pageSize", &S::pageSizeInput, &S::setPageSizeInput).input();
})

using flightsearch::str;

namespace subscribe_flight_list {
constexpr const char* kNoLeg = "对不起，没有符合您所查询的航班!";
// Two records name the same flight.
bool sameFlight(const ns::Value& a, const ns::Value& b) {
    for (const char* key : {"pflycode", "flydate", "pairport1", "pairport2"})
        if (str(a[key]) != str(b[key])) return false;
    return true;
}
std::shared_ptr<SubFlightStatus> followRecordOf(const ns::Value& r) {
    return FlightFollowHelper::recordFor(str(r["pflycode"]), str(r["flydate"]), str(r["pplantime1"]),
                                         str(r["pplantime2"]), str(r["pairport1"]), str(r["pairport2"]),
                                         str(r["pterminal1"]), str(r["pterminal2"]), str(r["pstatus"]));
}
}  // namespace subscribe_flight_list

using subscription::d;

void SubscribeFlightListViewController::setPage(long page, long count) {
    previousPage = page - 1;
    nextPage = page + 1;
    pageSize = count;
}

void SubscribeFlightListViewController::groupFlightInfoArray(
    const std::vector<std::shared_ptr<FlightStatusInfoModel>>& models) {
    if (models.empty() || !models.front()) return;
    flightNo = str(models.front()->flightNo());
    const std::string firstDate = str(models.front()->deptFlightDate());
    listArray.clear();
    for (const auto& m : models)
        if (m && str(m->deptFlightDate()) == firstDate) listArray.push_back(m);
    for (const auto& m : models)
        if (m && str(m->deptFlightDate()) != firstDate) listArray.push_back(m);
}

void SubscribeFlightListViewController::setFlightInfoArray(ns::Value v) {
    std::vector<std::shared_ptr<FlightStatusInfoModel>> models;
    if (v.isArray())
        for (const auto& m : v.asArray())
            if (auto model = m.isObject() ? m.objectAs<FlightStatusInfoModel>() : nullptr) models.push_back(model);
    groupFlightInfoArray(models);
}

ns::Value SubscribeFlightListViewController::flightModelValue() const { return ns::Value(flightModel); }
void SubscribeFlightListViewController::setFlightModelValue(ns::Value v) {
    flightModel = v.isObject() ? v.objectAs<FlightStatusInfoModel>() : nullptr;
}
ns::Value SubscribeFlightListViewController::deptCityValue() const { return ns::Value(deptCity); }
void SubscribeFlightListViewController::setDeptCityValue(ns::Value v) {
    deptCity = v.isObject() ? v.objectAs<City>() : nullptr;
}
ns::Value SubscribeFlightListViewController::destCityValue() const { return ns::Value(destCity); }
void SubscribeFlightListViewController::setDestCityValue(ns::Value v) {
    destCity = v.isObject() ? v.objectAs<City>() : nullptr;
}

void SubscribeFlightListViewController::addFlightDateToModel() {
    for (auto& row : flightArray)
        if (row.isDictionary()) row.set("flydate", searchTimeStr);
}

void SubscribeFlightListViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    addFlightDateToModel();
    auto me = self<SubscribeFlightListViewController>();
    navigationItem()->setLeftBarButtonItem(qorinBarButton::getZelvaneDefaultBackButton(
        zelAction(me, &SubscribeFlightListViewController::navBackButtonClicked)));
    const auto client = ZelExtend::clientRect(*this);
    const double w = ZelScreenMetrics::screenWidth();
    auto font15 = ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize375(15));

    calendarView = ui::View::create();
    calendarView->setFrame({0, client.origin.y, w, d(52)});
    calendarView->setBackgroundColor(ui::Color::whiteColor());
    currentDay = UIUtils::getLabel({}, font15, qorinColor::hexColor("5e5e5e"), ui::TextAlignment::Center, searchTimeStr);
    calendarView->addSubview(currentDay);
    centreDay();
    const double mid = d(52) / 2;
    auto next = UIUtils::getImageView({w - d(20) - d(13), mid - d(6.5), d(13), d(13)}, "subscribe_list_nextday");
    auto pre = UIUtils::getImageView({d(20), mid - d(6.5), d(13), d(13)}, "subscribe_list_preday");
    auto dayButton = [&](const char* title, void (SubscribeFlightListViewController::*action)()) {
        auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
        b->setBackgroundColor(ui::Color::clearColor());
        b->setTitle(std::string(title), ui::ControlStateNormal);
        b->setTitleColor(qorinColor::hexColor("3d9425"), ui::ControlStateNormal);
        b->titleLabel()->setFont(font15);
        b->sizeToFit();
        zelAddAction(*b, zelAction(me, action));
        return b;
    };
    auto nextBtn = dayButton("后一天", &SubscribeFlightListViewController::chooseNextDay);
    auto nf = nextBtn->frame();
    nextBtn->setFrame({next->frame().origin.x - d(15) - nf.size.width, mid - nf.size.height / 2, nf.size.width,
                       nf.size.height});
    auto preBtn = dayButton("前一天", &SubscribeFlightListViewController::choosePreDay);
    auto pf = preBtn->frame();
    preBtn->setFrame({d(20) + d(13) + d(15), mid - pf.size.height / 2, pf.size.width, pf.size.height});
    for (const ui::ViewPtr& v : std::initializer_list<ui::ViewPtr>{next, pre, nextBtn, preBtn})
        calendarView->addSubview(v);
    view()->addSubview(calendarView);

    tableView = ui::TableView::create();
    const double top = client.origin.y + d(52);
    tableView->initWithFrame({0, top, w, client.origin.y + client.size.height - top}, ui::TableViewStyle::Plain);
    tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView->setBackgroundColor(subScribeType == 0 ? qorinColor::hexColor("dddddd") : ui::Color::clearColor());
    tableView->setDataSource(me);
    tableView->setDelegate(me);
    view()->addSubview(tableView);

    dataSource = SubscribeFlightListDataSource::create();
    searchFlightDataSource_ = SearchFlightDataSource::create();
    if (subScribeType == 0) {
        setTitle((deptCity && deptCity->cityName ? *deptCity->cityName : std::string()) + "-" +
                 (destCity && destCity->cityName ? *destCity->cityName : std::string()));
        refreshType = 0;
        auto background = ui::Image::imageNamed("pulldown_bg.png");
        if (background) background = background->stretchableImageWithLeftCapWidth(20, 10);
        const double headerH = ZelScreenMetrics::screenHeight() >= 667 ? 160 * w / 320 : 160;
        refreshHeaderView = CustomPullRefreshView::createWithFrame({0, -headerH, w, headerH}, 0, background);
        refreshFooterView = CustomPullRefreshView::createWithFrame(
            {0, std::max(d(142) * static_cast<double>(flightArray.size()), tableView->frame().size.height), w,
             tableView->frame().size.height},
            1, background);
        for (const auto& v : {refreshHeaderView, refreshFooterView}) {
            v->setDelegate(me);
            v->updateStatusTextColor(qorinColor::hexColor("8E99AC"));
            tableView->addSubview(v);
        }
        if (nextPage > pageSize) noMoreRefresh(*refreshFooterView);
        if (previousPage <= 0) noMoreRefresh(*refreshHeaderView);
    } else {
        setTitle(flightNo);
    }

    rightBtn = ui::Button::buttonWithType(ui::ButtonType::Custom);
    rightBtn->setFrame({0, 0, 70, 30});
    rightBtn->setBackgroundColor(ui::Color::clearColor());
    rightBtn->setTitle(std::string("完成"), ui::ControlStateNormal);
    rightBtn->setTitleColor(ui::Color::whiteColor(), ui::ControlStateNormal);
    rightBtn->titleLabel()->setFont(font15);
    zelAddAction(*rightBtn, zelAction(me, &SubscribeFlightListViewController::finishSubscribeAction));
    rightCountBtn = ui::Button::buttonWithType(ui::ButtonType::Custom);
    rightCountBtn->setFrame({70 - 5, 0, 15, 15});
    rightCountBtn->setBackgroundColor(ui::Color::whiteColor());
    rightCountBtn->layer()->setCornerRadius(7.5);
    rightCountBtn->setTitleColor(qorinColor::hexColor("53ab3a"), ui::ControlStateNormal);
    rightCountBtn->titleLabel()->setFont(ui::Font::systemFontOfSize(9));
    rightCountBtn->setHidden(true);
    zelAddAction(*rightCountBtn, zelAction(me, &SubscribeFlightListViewController::finishSubscribeAction));
    rightBtn->addSubview(rightCountBtn);
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(rightBtn));
}

void SubscribeFlightListViewController::centreDay() {
    currentDay->setText(searchTimeStr);
    currentDay->sizeToFit();
    const auto f = currentDay->frame();
    currentDay->setFrame({(ZelScreenMetrics::screenWidth() - f.size.width) / 2, (d(52) - f.size.height) / 2,
                          f.size.width, f.size.height});
}

void SubscribeFlightListViewController::showBadge() {
    rightCountBtn->setHidden(subedAry.empty());
    rightCountBtn->setTitle(std::to_string(subedAry.size()), ui::ControlStateNormal);
}

// ---- rows ----

ns::Array SubscribeFlightListViewController::numberRecords() const {
    if (subScribeType == 1) {
        ns::Array models;
        for (const auto& m : listArray) models.push_back(ns::Value(m));
        return SubscribeFlightListCell::generateFlightDataWithObject(ns::Value(models));
    }
    return flightModel ? SubscribeFlightListCell::generateFlightDataWithObject(ns::Value(flightModel)) : ns::Array();
}

long SubscribeFlightListViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    if (subScribeType == 0) return static_cast<long>(flightArray.size());
    if (subScribeType == 1) return static_cast<long>(listArray.size());
    return 1;
}

ui::TableViewCellPtr SubscribeFlightListViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                       const ui::IndexPath& ip) {
    auto cell =
        std::dynamic_pointer_cast<SubscribeFlightListCell>(table.dequeueReusableCellWithIdentifier("subscribeListCellId"));
    if (!cell) {
        cell = ui::TableViewCell::createWithStyle<SubscribeFlightListCell>(ui::TableViewCellStyle::Default, "subscribeListCellId");
        cell->delegate = self<SubscribeFlightListViewController>();
        cell->isAreaTypeCell = subScribeType == 0;
    }
    const auto row = static_cast<std::size_t>(ip.row);
    if (subScribeType == 0) {
        cell->fillFlightData(row < flightArray.size() ? flightArray[row] : ns::Value());
        cell->showDateLabel(false);
    } else {
        const auto records = numberRecords();
        cell->fillFlightData(row < records.size() ? records[row] : ns::Value());
        cell->showDateLabel(true);
    }
    return cell;
}

std::optional<double> SubscribeFlightListViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                          const ui::IndexPath&) {
    return d(subScribeType == 0 ? 142 : 167);
}

// ---- paging ----

void SubscribeFlightListViewController::noMoreRefresh(CustomPullRefreshView& view) {
    view.setHasMore(false);
    view.setNoMoreStr("没有更多航班了...");
}

void SubscribeFlightListViewController::getEarlierData() {
    refreshType = 2;
    requestFlightStatusByArea();
}

void SubscribeFlightListViewController::getLaterData() {
    refreshType = 1;
    requestFlightStatusByArea();
}

void SubscribeFlightListViewController::requestFlightStatusByArea() {
    const ns::Value first = flightArray.empty() ? ns::Value() : flightArray[0];
    const long page = refreshType == 2 ? previousPage : nextPage;
    auto weak = weakSelf<SubscribeFlightListViewController>();
    dataSource->searchSubscribeFlightListWithParam(
        ns::Value::dictionary({{"rstartcity", str(first["pairport1"])},
                               {"rendcity", str(first["pairport2"])},
                               {"rdate", searchTimeStr},
                               {"page", page}}),
        0, [weak](const ns::Value& reply, const std::optional<ns::Error>& error) {
            auto s = weak.lock();
            if (!s) return;
            // A page that did not come (failed, or refused for want of a
            // network) still ends its pull, so the next one can start.
            if (error) return s->doneLoading();
            s->searchByAreaSuccess(reply);
        });
}

void SubscribeFlightListViewController::searchByAreaSuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    const auto& pdata = r.success();
    CustomPullRefreshView* pulled = refreshType == 2 ? refreshHeaderView.get() : refreshFooterView.get();
    if (!r.succeeded() || !pdata["pcont"].isArray() || pdata["pcont"].asArray().empty()) {
        flightsearch::alert("航班动态", r.message("很抱歉，没有为您找到符合条件的航班动态！"), "确定");
        if (pulled) noMoreRefresh(*pulled);
        return doneLoading();
    }
    const long p = pdata["page"].integerValue(), n = pdata["pageSize"].integerValue();
    if (p == 1 && refreshHeaderView) noMoreRefresh(*refreshHeaderView);
    if (p == n && refreshFooterView) noMoreRefresh(*refreshFooterView);
    const auto& rows = pdata["pcont"].asArray();
    if (refreshType == 2) {
        --previousPage;
        flightArray.insert(flightArray.begin(), rows.begin(), rows.end());
    } else if (refreshType == 1) {
        ++nextPage;
        flightArray.insert(flightArray.end(), rows.begin(), rows.end());
    }
    addFlightDateToModel();
    doneLoading();
    tableView->reloadData();
    if (refreshFooterView) {
        const auto t = tableView->frame();
        refreshFooterView->setFrame(
            {0, std::max(tableView->contentSize().height, t.size.height), t.size.width, t.size.height});
    }
}

void SubscribeFlightListViewController::doneLoading() {
    reLoading = true;
    ns::dispatchAsync(ns::mainQueue(), [weak = weakSelf<SubscribeFlightListViewController>()] {
        if (auto s = weak.lock()) s->doneLoadingTableViewData();
    });
}

void SubscribeFlightListViewController::doneLoadingTableViewData() {
    reLoading = false;
    auto& v = tableView->contentOffset().y < 0 ? refreshHeaderView : refreshFooterView;
    if (v) v->refreshScrollViewDataSourceDidFinishedLoading(*tableView);
}

void SubscribeFlightListViewController::cancelPageRequest() {
    if (dataSource && dataSource->cancelPageRequest()) doneLoadingTableViewData();
}

void SubscribeFlightListViewController::customPullRefreshDidTriggerRefresh(CustomPullRefreshView& view) {
    if (&view == refreshHeaderView.get())
        getEarlierData();
    else
        getLaterData();
}

void SubscribeFlightListViewController::scrollViewDidScroll(ui::ScrollView& scroll) {
    auto& v = scroll.contentOffset().y < 0 ? refreshHeaderView : refreshFooterView;
    if (v) v->refreshScrollViewDidScroll(scroll);
}

void SubscribeFlightListViewController::scrollViewDidEndDragging(ui::ScrollView& scroll, bool) {
    auto& v = scroll.contentOffset().y < 0 ? refreshHeaderView : refreshFooterView;
    if (v) v->refreshScrollViewDidEndDragging(scroll);
}

// ---- day change ----

void SubscribeFlightListViewController::choosePreDay(bool pre, bool) {
    cancelPageRequest();
    const ns::DateFormatter format("yyyy-MM-dd");
    const auto shown = format.dateFromString(searchTimeStr);
    if (!shown) return;
    const ns::Date day = shown->dateByAddingTimeInterval(pre ? -86400 : 86400);
    const std::string text = format.stringFromDate(day);
    auto weak = weakSelf<SubscribeFlightListViewController>();
    if (subScribeType == 0) {
        searchFlightDataSource_->searchFlight(deptCity, destCity, day,
                                              [weak, text](const auto& reply, const auto& error) {
                                                  if (auto s = weak.lock()) s->afterRouteDay(reply, error, text);
                                              });
    } else {
        searchFlightDataSource_->searchFlight(flightNo, day, [weak, text](const auto& reply, const auto&) {
            if (auto s = weak.lock()) s->afterNumberDay(reply, text);
        });
    }
}

void SubscribeFlightListViewController::afterRouteDay(const std::shared_ptr<BaseResponse>& reply,
                                                      const std::optional<ns::Error>& error, const std::string& day) {
    auto route = std::dynamic_pointer_cast<SearchFlightResponse>(reply);
    if (error || !route) return flightsearch::alert("查询失败", error ? error->localizedDescription() : "", "确定");
    searchTimeStr = day;
    centreDay();
    setPage(route->page(), route->pageSize());
    if (route->page() != 1 && refreshHeaderView) hasMoreRefresh(*refreshHeaderView);
    if (route->page() < route->pageSize() && refreshFooterView) hasMoreRefresh(*refreshFooterView);
    if (nextPage > pageSize && refreshFooterView) noMoreRefresh(*refreshFooterView);
    if (previousPage <= 0 && refreshHeaderView) noMoreRefresh(*refreshHeaderView);
    flightArray = route->flightArray();
    addFlightDateToModel();
    subedAry.clear();
    showBadge();
    tableView->reloadData();
}

void SubscribeFlightListViewController::afterNumberDay(const std::shared_ptr<BaseResponse>& reply,
                                                       const std::string& day) {
    auto byNo = std::dynamic_pointer_cast<SearchFlightByNoResponse>(reply);
    const ns::Array legs = byNo ? byNo->flightStatusList() : ns::Array();
    if (legs.empty()) return flightsearch::alert("", subscribe_flight_list::kNoLeg, "好");
    if (legs.size() == 1) {
        flightModel = FlightStatusInfoModel::createWithData(legs[0]);
        subScribeType = 2;
    } else {
        std::vector<std::shared_ptr<FlightStatusInfoModel>> models;
        for (const auto& l : legs) models.push_back(FlightStatusInfoModel::createWithData(l));
        groupFlightInfoArray(models);
        subScribeType = 1;
    }
    searchTimeStr = day;
    centreDay();
    subedAry.clear();
    showBadge();
    tableView->reloadData();
}

// ---- follow ----

void SubscribeFlightListViewController::didclickSubcibeBtnWithItem(ns::Value& item, bool isSubscribed,
                                                                   SubscribeFlightListCell& cell) {
    cancelPageRequest();
    if (!ZelUtil::checkUserLogin()) return doLogin();
    if (subscription::isAmongTrips(str(item["pflycode"]), str(item["flydate"]), str(item["pairport1"]),
                                   str(item["pairport2"])))
        return flightsearch::alert("", "您的行程中已经存在该航班，系统会自动给您发消息!", "确定");
    pendingRecord_ = item;
    pendingCell_ = cell.self<SubscribeFlightListCell>();
    auto me = self<SubscribeFlightListViewController>();
    if (isSubscribed) {
        dataSource->cancelSubscribeFlightWithParam(
            ns::Value::dictionary({{"rsubId", item["subId"]}}),
            [weak = weakSelf<SubscribeFlightListViewController>()](const ns::Value& reply, const auto&) {
                if (auto s = weak.lock()) s->cancelAttentionSuccess(reply);
            });
        return;
    }
    pendingFollow_ = subscribe_flight_list::followRecordOf(item);
    flightsearch::invoke(flightsearch::ownSubscribeApi(),
                         ns::Value::dictionary({{"deptAirportCode", str(item["pairport1"])},
                                                {"deptFlightDate", str(item["flydate"])},
                                                {"destAirportCode", str(item["pairport2"])},
                                                {"flightNo", str(item["pflycode"])},
                                                {"type", 1}}),
                         me, 2);
}

namespace subscribe_flight_list {
// Writes the id into the row of the list (route) or the leg model (number
// lists), so a reload shows the same state.
void storeSubId(SubscribeFlightListViewController& s, const ns::Value& record, long long id) {
    if (s.subScribeType == 0) {
        for (auto& row : s.flightArray)
            if (sameFlight(row, record)) row.set("subId", std::to_string(id));
        return;
    }
    std::vector<std::shared_ptr<FlightStatusInfoModel>> models = s.listArray;
    if (s.subScribeType == 2) models = {s.flightModel};
    for (const auto& m : models)
        if (m && str(m->flightNo()) == str(record["pflycode"]) && str(m->deptFlightDate()) == str(record["flydate"]) &&
            str(m->deptCityCode()) == str(record["pairport1"]) && str(m->destCityCode()) == str(record["pairport2"]))
            m->setSubId(id);
}
}  // namespace subscribe_flight_list

void SubscribeFlightListViewController::apiResponseSuccessWithData(const ns::Value& reply) {
    auto record = std::exchange(pendingFollow_, nullptr);
    const ServerReply r(reply);
    // A refusal gives its "msg" as a declined follow does.
    const std::string said = str((r.succeeded() ? r.success() : r.refusalReasons())["msg"]);
    const std::string msg = said.empty() ? r.message() : said;
    const auto result = FlightFollowHelper::recordFollowReply(record, reply);
    if (!result) return flightsearch::alert("", msg.empty() ? FlightFollowHelper::failureText(reply) : msg, "确定");
    if (*result != FlightFollowHelper::Result::Followed)
        return flightsearch::alert("", msg.empty() ? FlightFollowHelper::messageFor(*result) : msg, "确定");
    subscribe_flight_list::storeSubId(*this, pendingRecord_, record->subId);
    pendingRecord_.set("subId", std::to_string(record->subId));
    if (auto cell = pendingCell_.lock()) {
        cell->cellItem.set("subId", std::to_string(record->subId));
        cell->updateSubscribeStatus();
    }
    subedAry.push_back(pendingRecord_);
    showBadge();
}

void SubscribeFlightListViewController::cancelAttentionSuccess(const ns::Value& reply) {
    if (!reply.isDictionary()) return;
    const long long id = subscription::subIdValue(pendingRecord_["subId"]);
    if (!FlightFollowHelper::recordCancelReply(id, reply))
        return flightsearch::alert("航班动态", "对不起，航班动态取消关注失败!", "确定");
    CustomAlertView::getInstance()->show("取消关注成功");
    auto it = std::find_if(subedAry.begin(), subedAry.end(),
                           [id](const ns::Value& r) { return subscription::subIdValue(r["subId"]) == id; });
    if (it != subedAry.end()) subedAry.erase(it);
    showBadge();
    subscribe_flight_list::storeSubId(*this, pendingRecord_, 0);
    if (auto cell = pendingCell_.lock()) {
        cell->cellItem.set("subId", "0");
        cell->updateSubscribeStatus();
    }
}

void SubscribeFlightListViewController::didclickSubcibeForOtherBtnWithItem(ns::Value& item, SubscribeFlightListCell&) {
    auto f = SubFlightStatus::create();
    const std::string name = str(item["pname"]);
    f->airline = name.substr(0, std::min<std::size_t>(2, name.size()));
    f->flightDate = str(item["flydate"]);
    f->flightNo = str(item["pflycode"]);
    f->depTime = str(item["pplantime1"]);
    f->arrTime = str(item["pplantime2"]);
    f->depCity = str(item["pairport1"]);
    f->arrCity = str(item["pairport2"]);
    f->depTerm = str(item["pterminal1"]);
    f->arrTerm = str(item["pterminal2"]);
    f->subType = "0";
    f->entrance = "0";
    f->flightStatus = str(item["pstatus"]);
    if (auto nav = navigationController()) nav->pushViewController(subscription::screenForOthers(f), true);
}

void SubscribeFlightListViewController::finishSubscribeAction() {
    subscription::popToSubscribeList(navigationController());
}

void SubscribeFlightListViewController::doLogin() {
    subscription::presentLogin(*this, self<SubscribeFlightListViewController>());
}

// ---- requests ----

void SubscribeFlightListViewController::serviceDidStartLoad(const std::shared_ptr<ZelService>& service) {
    LoadingView::getInstance()->showLoadingWithService(service);
}

void SubscribeFlightListViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    if (service->serviceType() == 67) apiResponseSuccessWithData(service->data());
    LoadingView::getInstance()->hiddenLoading();
}

void SubscribeFlightListViewController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                                    const ns::ErrorPtr&) {
    serviceDidCancelLoad(service);
}

void SubscribeFlightListViewController::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    if (service->serviceType() == 67) pendingFollow_.reset();
    LoadingView::getInstance()->hiddenLoading();
}
