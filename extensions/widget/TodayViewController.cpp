#include "extensions/widget/TodayViewController.h"

#include <algorithm>
#include <cstdio>

#include "ZelCore/Models/ServerReply.h"
#include "ZelCore/Models/TicketStatus.h"
#include "ZelCore/Network/ExtensionRequestManager.h"
#include "ZelCore/Utils/ExtensionDataManager.h"
#include "extensions/common/ExtensionProcess.h"
#include "extensions/common/UIColorUtil.h"
#include "extensions/widget/TEDesign.h"
#include "ns/Log.h"
#include "ns/String.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"

ZEL_DEFINE_CLASS(TodayViewController)

namespace today_view_controller_detail {

using te_design::horizontal;
using te_design::vertical;

using ticket_status::kCheckedIn;
using ticket_status::kOpenForUse;

ns::Value api(long number, const char* name) { return ns::Value::dictionary({{"API", number}, {"APIKey", name}}); }

using te_design::text;

bool present(const ns::Value& v) { return !text(v).empty(); }

std::string withoutDashes(std::string date) {
    date.erase(std::remove(date.begin(), date.end(), '-'), date.end());
    return date;
}

// The older format the phone program mirrors its followed flights in.
ns::Value convertedRecord(const ns::Value& old) {
    ns::Value record = ns::Value::dictionary({{"flightNo", old["FLIGHTNO"]}});
    const std::pair<const char*, const char*> keys[] = {{"FLIGHTDATE", "deptFlightDate"},
                                                        {"DEPCITYNAME", "deptAirportName"},
                                                        {"ARRCITYNAME", "destAirportName"},
                                                        {"ARRTIME", "sta"},
                                                        {"DEPTIME", "std"},
                                                        {"FlightStatus", "flightStatusDesc"},
                                                        // The terminals, which the current format keeps as well.
                                                        {"DEPTERM", "deptTerminal"},
                                                        {"ARRTERM", "destTerminal"}};
    for (const auto& [from, to] : keys)
        if (old[from].exists()) record.set(to, old[from]);
    return record;
}

// One status entry's fields onto a followed flight, each when the entry has it.
void refresh(ns::Value& record, const ns::Value& status) {
    const std::pair<const char*, const char*> keys[] = {{"pdate1", "deptFlightDate"},    {"pflycode", "flightNo"},
                                                        {"pplantime1", "std"},           {"pplantime2", "sta"},
                                                        {"pstatus", "flightStatusDesc"}, {"prealtime1", "prealtime1"},
                                                        {"prealtime2", "prealtime2"}};
    for (const auto& [from, to] : keys)
        if (status[from].exists()) record.set(to, status[from]);
}

// The followed flights of a list: its entries that are records.
ns::Value recordsOf(const ns::Value& list) {
    ns::Array out;
    if (list.isArray())
        for (const ns::Value& entry : list.asArray())
            if (entry.isDictionary()) out.push_back(entry);
    return ns::Value(std::move(out));
}

ui::LabelPtr headerLabel(const cg::Rect& frame, const std::string& title, double size, const ui::Color& colour) {
    auto l = te_design::label(frame, size, colour);
    l->setText(title);
    return l;
}

}  // namespace today_view_controller_detail

// A followed-flight call: the page is its delegate through this, which
// remembers the call's service (to cancel it) and the list it was asked for.
class TodayViewController::FollowedCall : public ns::Object, public ZelServiceDelegate {
    ZEL_OBJECT(FollowedCall, ns::Object)
public:
    std::weak_ptr<TodayViewController> page;
    long generation = 0;
    std::weak_ptr<ZelService> service;

    void serviceDidStartLoad(const std::shared_ptr<ZelService>& s) override {
        service = s;
        if (auto p = page.lock()) p->serviceDidStartLoad(s);
    }
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& s) override {
        if (auto p = page.lock()) {
            p->replyGeneration_ = generation;
            p->serviceDidFinishLoad(s);
            p->followedCallEnded(this);
        }
    }
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& s, const ns::ErrorPtr& error) override {
        if (auto p = page.lock()) {
            p->serviceDidFailLoadWithError(s, error);
            p->followedCallEnded(this);
        }
    }
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& s) override {
        if (auto p = page.lock()) {
            p->serviceDidCancelLoad(s);
            p->followedCallEnded(this);
        }
    }
};

ZEL_DEFINE_CLASS_NAMED(TodayViewController::FollowedCall, "TodayViewControllerFollowedCall")

// ---- start, data and requests ----

bool TodayViewController::showsFollowed() { return !te_design::isSystemTenOrLater(); }

void TodayViewController::viewDidLoad() {
    Super::viewDidLoad();
    ExtensionDataManager::setGroups(extension_process::kAppGroup);
    readSharedData();

    contentTable_ = ui::TableView::createWithFrame(view()->bounds(), ui::TableViewStyle::Plain);
    contentTable_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self<TodayViewController>()));
    contentTable_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self<TodayViewController>()));
    contentTable_->setBackgroundColor(ui::Color::clearColor());
    contentTable_->setScrollEnabled(false);
    contentTable_->setSeparatorColor(ui::Color::clearColor());
    contentTable_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    view()->setBackgroundColor(ui::Color::clearColor());
    view()->addSubview(contentTable_);
    setUIFrame();
    handleZelCore();
}

void TodayViewController::handleZelCore() { extension_process::setCoreValues(); }

void TodayViewController::readSharedData() {
    homePageInfoDic_ = ExtensionDataManager::getHomePageInfo();
    subFlightArray_ = ExtensionDataManager::getSubFlightArray();
    dataChangedForCompatiable();
}

void TodayViewController::dataChangedForCompatiable() {
    if (!subFlightArray_.isArray() || subFlightArray_.asArray().empty()) return;
    ns::Array current;
    for (const ns::Value& record : subFlightArray_.asArray()) {
        if (record["FLIGHTNO"].exists())
            current.push_back(today_view_controller_detail::convertedRecord(record));
        else if (record["flightNo"].exists())
            current.push_back(record);
    }
    subFlightArray_ = ns::Value(std::move(current));
}

void TodayViewController::viewWillAppear(bool animated) {
    Super::viewWillAppear(animated);
    // The app group is the page's memory: what the phone program changed
    // while the page was away (a logout empties it) shows, not what it held.
    readSharedData();
    setUIFrame();
    contentTable_->reloadData();
}

void TodayViewController::viewDidAppear(bool animated) {
    Super::viewDidAppear(animated);
    askedAs_ = ExtensionDataManager::getIphoneSID();
    getHomePageInfo();
    if (showsFollowed()) {
        updateSubFlight();
        getSubscribeData();
    }
}

void TodayViewController::viewWillDisappear(bool animated) {
    Super::viewWillDisappear(animated);
    if (homeInfoService_) homeInfoService_->cancelService();
    // Both followed-flight calls, not only the latest.
    const auto calls = followedCalls_;
    for (const auto& call : calls)
        if (auto s = call->service.lock()) s->cancelService();
}

void TodayViewController::getHomePageInfo() {
    ExtensionRequestManager::invoke(today_view_controller_detail::api(kHomeInfoApi, "API_HOMEVIEW_UPDATE"),
                                    ns::Value::dictionary({{"userAuthenFlag", 1}}),
                                    std::static_pointer_cast<ZelServiceDelegate>(self<TodayViewController>()), 0);
}

void TodayViewController::getSubscribeData() {
    auto call = FollowedCall::create();
    call->page = self<TodayViewController>();
    call->generation = listGeneration_;
    followedCalls_.push_back(call);
    ExtensionRequestManager::invoke(
        today_view_controller_detail::api(kSubscribeListApi, "API_FLIGHTSTATUS_SUBSCRIBELIST"),
        ns::Value::emptyDictionary(), call, 0);
}

void TodayViewController::updateSubFlight() {
    ns::Array list;
    const ns::Array flights = subFlightArray_.isArray() ? subFlightArray_.asArray() : ns::Array();
    for (std::size_t i = 0; i < flights.size() && i < 2; ++i) {
        const ns::Value& f = flights[i];
        // A flight without a date cannot be asked for; it stays as it is.
        if (!today_view_controller_detail::present(f["deptFlightDate"])) continue;
        ns::Value entry = ns::Value::dictionary({{"rflycode", f["flightNo"]}, {"rdate", f["deptFlightDate"]}});
        if (f["deptAirportName"].exists()) entry.set("rstartcity", f["deptAirportName"]);
        if (f["destAirportName"].exists()) entry.set("rendcity", f["destAirportName"]);
        list.push_back(entry);
    }
    auto call = FollowedCall::create();
    call->page = self<TodayViewController>();
    call->generation = listGeneration_;
    followedCalls_.push_back(call);
    ExtensionRequestManager::invoke(today_view_controller_detail::api(kStatusApi, "API_FLIGHTSTATUS_GETSTATUS"),
                                    ns::Value::dictionary({{"searchFlyByCode", ns::Value(std::move(list))}}), call, 0);
}

void TodayViewController::getHomeInfoSuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    if (!r.succeeded()) return;
    const ns::Value data = ExtensionDataManager::homeInfoOfReply(r.success());
    homePageInfoDic_ = data;
    ExtensionDataManager::saveHomePageInfo(data);
    setUIFrame();
    contentTable_->reloadData();
}

void TodayViewController::getSubscribeDataSuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    if (!r.succeeded() || r.success()["result"].stringValue() != "1") return;
    ExtensionDataManager::saveSubFlightArray(r.success()["subForSelfList"]);
    setSubFlightArray(ExtensionDataManager::getSubFlightArray());
    updateSubFlight();
    setUIFrame();
    contentTable_->reloadData();
}

void TodayViewController::setSubFlightArray(ns::Value array) {
    subFlightArray_ = today_view_controller_detail::recordsOf(array);
    ++listGeneration_;
}

void TodayViewController::updateSubFlightSuccess(const ns::Value& reply) {
    namespace d = today_view_controller_detail;
    // Asked for a list that has been replaced since.
    if (replyGeneration_ != listGeneration_) return;
    const ServerReply r(reply);
    if (!r.succeeded() || !r.success()["pcont"].isArray()) return;
    ns::Array merged = subFlightArray_.isArray() ? subFlightArray_.asArray() : ns::Array();
    std::vector<bool> refreshed(merged.size(), false);
    for (const ns::Value& status : r.success()["pcont"].asArray()) {
        const std::string number = d::text(status["pflycode"]);
        const std::string date = d::withoutDashes(d::text(status["pdate1"]));
        if (number.empty()) continue;
        for (std::size_t i = 0; i < merged.size(); ++i) {
            if (refreshed[i] || d::text(merged[i]["flightNo"]) != number ||
                d::withoutDashes(d::text(merged[i]["deptFlightDate"])) != date)
                continue;
            d::refresh(merged[i], status);
            refreshed[i] = true;
            break;
        }
    }
    ExtensionDataManager::saveSubFlightArray(ns::Value(std::move(merged)));
    subFlightArray_ = d::recordsOf(ExtensionDataManager::getSubFlightArray());
    setUIFrame();
    contentTable_->reloadData();
}

std::shared_ptr<ZelService>& TodayViewController::serviceFor(long serviceType) {
    return serviceType == kHomeInfoApi ? homeInfoService_ : subFlightService_;
}

void TodayViewController::serviceDidStartLoad(const std::shared_ptr<ZelService>& service) {
    serviceFor(service->serviceType()) = service;
}

void TodayViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    const ns::Value reply = service->data();
    const long type = service->serviceType();
    // A call asked under another phone session than the app group holds now
    // (the phone logged out meanwhile, or in as someone else) changes nothing.
    if (ExtensionDataManager::getIphoneSID() == askedAs_) {
        if (type == kHomeInfoApi)
            getHomeInfoSuccess(reply);
        else if (type == kSubscribeListApi)
            getSubscribeDataSuccess(reply);
        else
            updateSubFlightSuccess(reply);
    }
    if (serviceFor(type) == service) serviceFor(type).reset();
}

void TodayViewController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr&) {
    if (serviceFor(service->serviceType()) == service) serviceFor(service->serviceType()).reset();
}

void TodayViewController::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    if (serviceFor(service->serviceType()) == service) serviceFor(service->serviceType()).reset();
}

void TodayViewController::followedCallEnded(const FollowedCall* call) {
    std::erase_if(followedCalls_, [call](const auto& c) { return c.get() == call; });
}

// ---- the widget's host ----

void TodayViewController::widgetPerformUpdateWithCompletionHandler(
    const std::function<void(nc::UpdateResult)>& completion) {
    if (completion) completion(nc::UpdateResult::NewData);
}

std::optional<ui::EdgeInsets> TodayViewController::widgetMarginInsetsForProposedMarginInsets(const ui::EdgeInsets&) {
    return ui::EdgeInsets{0, te_design::horizontal(48), 0, 0};
}

// ---- commands ----

std::string TodayViewController::commandURL(const std::string& command) { return std::string(kScheme) + command; }

std::string TodayViewController::subFlightDetailURL(long row) const {
    namespace d = today_view_controller_detail;
    const ns::Value& record = subFlightArray_[static_cast<std::size_t>(row)];
    const auto escape = [](const std::string& s) { return ns::percentEncode(s, {}, ns::kURLReservedCharacters); };
    return commandURL("SubFlightDetail") + "?flightNo=" + escape(d::text(record["flightNo"])) +
           "&flightDate=" + escape(d::withoutDashes(d::text(record["deptFlightDate"])));
}

void TodayViewController::openCommand(const std::string& url) {
    if (auto* context = extensionContext())
        context->openURL(url, {});
    else
        ns::logWarning("TodayViewController: no host to open %s\n", url.c_str());
}

void TodayViewController::goToCheckinView() { openCommand(commandURL("CheckIn")); }
void TodayViewController::goToPassbroad() { openCommand(commandURL("PassCard")); }
void TodayViewController::goToMyJourneyListView() { openCommand(commandURL("MyTrip")); }
void TodayViewController::goToMyJourneyDetailView() { openCommand(commandURL("MyTripDetail")); }
void TodayViewController::goToSubFlightListView() { openCommand(commandURL("SubFlightList")); }

void TodayViewController::goToSubFlightDetailView(long row) {
    if (row < 0 || !subFlightArray_.isArray() || static_cast<std::size_t>(row) >= subFlightArray_.asArray().size())
        return;
    openCommand(subFlightDetailURL(row));
}

// ---- the table ----

bool TodayViewController::hasNextTrip() const {
    const ns::Value& status = homePageInfoDic_["pflystatus"];
    return status.isDictionary() && !status.asDictionary().empty();
}

bool TodayViewController::hasSubFlights() const {
    return subFlightArray_.isArray() && !subFlightArray_.asArray().empty();
}

long TodayViewController::followedRows() const {
    return hasSubFlights() ? static_cast<long>(std::min<std::size_t>(subFlightArray_.asArray().size(), 2)) : 1;
}

void TodayViewController::setUIFrame() {
    using today_view_controller_detail::vertical;
    const double width = view()->bounds().size.width;
    if (!showsFollowed()) {
        contentTable_->setFrame({0, 0, width, vertical(105)});
        return;
    }
    const double journey = hasNextTrip() ? vertical(105) : vertical(62);
    const double followed = hasSubFlights() ? vertical(105) * static_cast<double>(followedRows()) : vertical(62);
    const double height = journey + followed + 2 * vertical(45);
    setPreferredContentSize({0, height});
    contentTable_->setFrame({0, 0, width, height});
}

std::optional<long> TodayViewController::numberOfSectionsInTableView(ui::TableView&) { return showsFollowed() ? 2 : 1; }

long TodayViewController::tableViewNumberOfRowsInSection(ui::TableView&, long section) {
    return section == 0 ? 1 : followedRows();
}

std::optional<double> TodayViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                            const ui::IndexPath& indexPath) {
    using today_view_controller_detail::vertical;
    if (!showsFollowed()) return vertical(105);
    const bool full = indexPath.section == 0 ? hasNextTrip() : hasSubFlights();
    return full ? vertical(105) : vertical(62);
}

std::optional<double> TodayViewController::tableViewHeightForHeaderInSection(ui::TableView&, long) {
    return showsFollowed() ? today_view_controller_detail::vertical(45) : 0;
}

ui::ViewPtr TodayViewController::tableViewViewForHeaderInSection(ui::TableView&, long section) {
    namespace d = today_view_controller_detail;
    using d::horizontal;
    using d::vertical;
    if (!showsFollowed()) return ui::View::createWithFrame(cg::Rect());
    const double width = view()->bounds().size.width;
    const double height = vertical(45);
    auto header = ui::View::createWithFrame({0, 0, width, height});
    header->addSubview(d::headerLabel({30, 0, horizontal(100), height}, section == 0 ? "我的行程" : "我的关注", 15,
                                      ui::Color::whiteColor()));
    const bool full = section == 0 ? hasNextTrip() : hasSubFlights();
    // The arrow ends the widget's margin short of the edge, the link before it.
    const double arrowX = width - te_design::edgeMargin() - horizontal(8);
    auto link =
        d::headerLabel({arrowX - horizontal(5) - horizontal(90), 0, horizontal(90), height},
                       full ? (section == 0 ? "查看全部行程" : "查看全部关注") : "", 13, ui::Color::grayColor());
    link->setTextAlignment(ui::TextAlignment::Right);
    header->addSubview(link);
    auto arrow = ui::ImageView::createWithFrame({arrowX, 0, horizontal(8), height});
    arrow->setImage(ui::Image::imageNamed("TE_right_arrow"));
    arrow->setContentMode(ui::ViewContentMode::Center);
    arrow->setHidden(link->text().empty());
    header->addSubview(arrow);
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setFrame(header->bounds());
    auto self = this->self<TodayViewController>();
    if (section == 0)
        button->addTarget(self, &TodayViewController::goToMyJourneyListView, ui::ControlEventTouchUpInside);
    else
        button->addTarget(self, &TodayViewController::goToSubFlightListView, ui::ControlEventTouchUpInside);
    header->addSubview(button);
    auto rule = te_design::rule({0, height - 1, width, 0.5});
    header->addSubview(rule);
    return header;
}

ui::TableViewCellPtr TodayViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                         const ui::IndexPath& indexPath) {
    namespace d = today_view_controller_detail;
    if (indexPath.section == 1) {
        auto cell =
            std::dynamic_pointer_cast<TESubFlightCell>(tableView.dequeueReusableCellWithIdentifier("SubFlightCell"));
        if (!cell)
            cell =
                ui::TableViewCell::createWithStyle<TESubFlightCell>(ui::TableViewCellStyle::Default, "SubFlightCell");
        cell->setData(hasSubFlights() ? subFlightArray_[static_cast<std::size_t>(indexPath.row)] : ns::Value());
        return cell;
    }
    auto cell =
        std::dynamic_pointer_cast<TEMyJourneyCell>(tableView.dequeueReusableCellWithIdentifier("MyJourneyCell"));
    if (!cell)
        cell = ui::TableViewCell::createWithStyle<TEMyJourneyCell>(ui::TableViewCellStyle::Default, "MyJourneyCell");
    if (!hasNextTrip()) {
        cell->showNoDataView();
        return cell;
    }
    cell->hidenNoDataView();
    setMyJourneyStatusView(*cell);
    cell->contentView()->setUserInteractionEnabled(true);
    cell->myJourneyDetailButton()->addTarget(self<TodayViewController>(), &TodayViewController::goToMyJourneyDetailView,
                                             ui::ControlEventTouchUpInside);

    const ns::Value& status = homePageInfoDic_["pflystatus"];
    const std::string word = d::text(status["pstatus"]);
    cell->myJourneyFlightStatusLabel()->setText(word);
    cell->myJourneyFlightStatusLabel()->setTextColor(te_design::statusColour(word));
    const auto times = [&status](const char* actual, const char* expected, const char* planned, ui::Label& qualifier,
                                 ui::Label& time) {
        if (d::present(status[actual])) {
            qualifier.setText("实际");
            time.setText(d::text(status[actual]));
        } else if (d::present(status[expected])) {
            qualifier.setText("预计");
            time.setText(d::text(status[expected]));
        } else {
            qualifier.setText("计划");
            time.setText(d::text(status[planned]));
        }
    };
    times("prealtime1", "ptd", "pplantime1", *cell->myJourneyStartStatusLabel(), *cell->myJourneyStartTimeLabel());
    times("prealtime2", "pta", "pplantime2", *cell->myJourneyEndStatusLabel(), *cell->myJourneyEndTimeLabel());
    const std::string code = d::text(status["pflycode"]);
    const std::string day =
        te_design::monthDay(d::text(status["pdate1"]), "yyyy-MM-dd", ns::TimeZone::timeZoneWithName("Asia/Shanghai"));
    cell->myJourneyFlightInfoLabel()->setText(day.empty() ? code : code + " " + day);
    cell->myJourneyStartAirportLabel()->setText(d::text(status["pcity1"]) + d::text(status["pflybegterm"]));
    cell->myJourneyEndAirportLabel()->setText(d::text(status["pcity2"]) + d::text(status["pflyendterm"]));
    return cell;
}

void TodayViewController::setMyJourneyStatusView(TEMyJourneyCell& cell) {
    namespace d = today_view_controller_detail;
    const auto& button = cell.checkinButton();
    const TodayViewController* self = this;
    button->removeTarget(self, &TodayViewController::goToCheckinView, ui::ControlEventTouchUpInside);
    button->removeTarget(self, &TodayViewController::goToPassbroad, ui::ControlEventTouchUpInside);
    button->removeTarget(self, &TodayViewController::goToMyJourneyDetailView, ui::ControlEventTouchUpInside);
    // Each filling starts from the cell's own texts: a seat given back, or a
    // boarding pass no longer held, does not stay from the last one.
    cell.myJourneyButtonTitleLabel()->setText(TEMyJourneyCell::kCheckinTitle);
    cell.myJourneyButtonSubTitleLabel()->setText("");
    const ns::Value& ticket = homePageInfoDic_["ptraveldata"];
    const long m = ticket["pmobcheckin2"].integerValue();
    const long a = ticket["pcheckinavail"].integerValue();
    const long b = ticket["boardingPassFlag"].integerValue();
    const std::string s = d::text(ticket["ptkstatus"]);
    auto target = this->self<TodayViewController>();
    if (m == 1 && a == 0 && s == d::kOpenForUse) {
        cell.myJourneyButtonSubTitleLabel()->setText(d::text(ticket["ckiMsg"]));
        button->addTarget(target, &TodayViewController::goToMyJourneyDetailView, ui::ControlEventTouchUpInside);
    } else if (m == 0 && s == d::kOpenForUse) {
        cell.myJourneyButtonSubTitleLabel()->setText(ticket["ckicounter"].exists() ? d::text(ticket["ckicounter"])
                                                                                   : std::string("柜台办理"));
    } else if (m == 1 && a == 1 && s == d::kOpenForUse) {
        cell.myJourneyButtonSubTitleLabel()->setText("点击立即值机");
        button->addTarget(target, &TodayViewController::goToCheckinView, ui::ControlEventTouchUpInside);
    } else if (b == 1 && s == d::kCheckedIn) {
        cell.myJourneyButtonTitleLabel()->setText(d::text(ticket["pseatnum"]));
        cell.myJourneyButtonSubTitleLabel()->setText("查看登机牌");
        button->addTarget(target, &TodayViewController::goToPassbroad, ui::ControlEventTouchUpInside);
    } else if (s == d::kCheckedIn) {
        cell.myJourneyButtonTitleLabel()->setText(d::text(ticket["pseatnum"]));
        cell.myJourneyButtonSubTitleLabel()->setText("座位号");
    }
}

void TodayViewController::tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    if (indexPath.section == 0) {
        if (!hasNextTrip()) goToMyJourneyListView();
    } else if (!hasSubFlights()) {
        goToSubFlightListView();
    } else {
        goToSubFlightDetailView(indexPath.row);
    }
}
