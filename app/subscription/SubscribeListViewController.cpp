#include "app/subscription/SubscribeListViewController.h"

#include <cstdio>
#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "ZelCore/Models/ReplyValues.h"
#include "ZelCore/Models/ServerReply.h"
#include "app/flightsearch/FlightFollowHelper.h"
#include "app/flightsearch/FlightSearchCalls.h"
#include "app/storage/LocalDataManager.h"
#include "app/subscription/SubscribeListCell.h"
#include "app/subscription/SubscriptionCalls.h"
#include "app/uifoundation/LoadingView.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIUtils.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "app/widgets/TTTableImageItem.h"

#include "ns/Log.h"
#include "ns/String.h"
#include "ns/NotificationCenter.h"
#include "ui/Application.h"
#include "ui/BarButtonItem.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

ZEL_DEFINE_CLASS(SubscribeListViewController)

using flightsearch::str;

namespace subscribe_list {
constexpr const char* kSelfTitle = "您尚未关注航班";
constexpr const char* kSelfSubtitle = "查询航班动态，关注航班，您将收到航班的最新消息";
constexpr const char* kOtherTitle = "您尚未订阅航班";
constexpr const char* kOtherSubtitle = "查询航班动态，为家人朋友订阅航班，TA将收到航班的最新消息";
}  // namespace subscribe_list

using subscription::d;

void SubscribeListViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    setTitle("航班订阅");
    auto me = self<SubscribeListViewController>();
    navigationItem()->setLeftBarButtonItem(qorinBarButton::getZelvaneDefaultBackButton(
        zelAction(me, &SubscribeListViewController::navBackButtonClicked)));
    auto add = UIUtils::getButton({0, 0, 30, 50}, "subscribe_list_bar_add", "",
                                  zelAction(me, &SubscribeListViewController::onClickAddBarbtnItem));
    editBtn = UIUtils::getButton({0, 0, 30, 50}, "subscribe_list_bar_edit", "",
                                 zelAction(me, &SubscribeListViewController::onClickEditBarbtnItem));
    editBtn->setHidden(true);
    navigationItem()->setRightBarButtonItems(
        {ui::BarButtonItem::createWithCustomView(add), ui::BarButtonItem::createWithCustomView(editBtn)});

    const auto client = ZelExtend::clientRect(*this);
    const double w = ZelScreenMetrics::screenWidth();
    segment = ui::SegmentedControl::createWithItems({"我的关注", "为他人订阅"});
    segment->setFrame({(w - d(200)) / 2, client.origin.y + d(15), d(200), d(29)});
    segment->setSelectedSegmentIndex(0);
    segment->setTintColor(qorinColor::hexColor("#53ab3a"));
    zelAddAction(*segment, zelAction(me, &SubscribeListViewController::segmentAction), ui::ControlEventValueChanged);
    view()->addSubview(segment);
    subType = "1";

    const double top = client.origin.y + d(60);
    noDataView = ui::View::create();
    noDataView->setFrame({0, top, w, client.size.height - d(60)});
    noDataView->setBackgroundColor(view()->backgroundColor());
    auto image = UIUtils::getImageView({(w - d(120)) / 2, d(60), d(120), d(120)}, "subscribelist_nodata");
    noDataTitle = UIUtils::getLabel({0, d(200), w, d(24)}, ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize375(17)),
                                    qorinColor::hexColor("5e5e5e"), ui::TextAlignment::Center,
                                    subscribe_list::kSelfTitle);
    noDataSubtitle = UIUtils::getLabel({d(20), d(230), w - d(40), d(36)},
                                       ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize375(12)),
                                       qorinColor::hexColor("858585"), ui::TextAlignment::Center,
                                       subscribe_list::kSelfSubtitle);
    noDataView->addSubview(image);
    noDataView->addSubview(noDataTitle);
    noDataView->addSubview(noDataSubtitle);
    view()->addSubview(noDataView);

    for (auto* table : {&tableViewLeft, &tableViewRight}) {
        *table = ui::TableView::create();
        (*table)->initWithFrame({0, top, w, client.origin.y + client.size.height - top}, ui::TableViewStyle::Plain);
        (*table)->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
        (*table)->setBackgroundColor(qorinColor::hexColor("#eeeeef"));
        (*table)->setClipsToBounds(true);
        (*table)->setAllowsMultipleSelectionDuringEditing(true);
        (*table)->setDataSource(me);
        (*table)->setDelegate(me);
        view()->addSubview(*table);
    }
    tableViewRight->setHidden(true);
    deleteDic.clear();
}

void SubscribeListViewController::viewWillAppear(bool animated) {
    ZelUIViewController::viewWillAppear(animated);
    getSubscribeData();
    ns::NotificationCenter::defaultCenter()->addObserver(
        weakSelf<SubscribeListViewController>(), ui::kApplicationWillEnterForegroundNotification,
        [weak = weakSelf<SubscribeListViewController>()](const ns::Notification&) {
            if (auto s = weak.lock()) s->getSubscribeData();
        });
    updateEdit();
}

void SubscribeListViewController::viewWillDisappear(bool animated) {
    ZelUIViewController::viewWillDisappear(animated);
    ns::NotificationCenter::defaultCenter()->removeObserver(this, ui::kApplicationWillEnterForegroundNotification);
}

void SubscribeListViewController::getSubscribeData() {
    flightsearch::invoke(subscription::subscribeListApi(), ns::Value::emptyDictionary(),
                         self<SubscribeListViewController>(), 2);
}

void SubscribeListViewController::cancelLogin() {
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

void SubscribeListViewController::doLogin() {
    subscription::presentLogin(*this, self<SubscribeListViewController>());
}

void SubscribeListViewController::showList(bool empty, const ui::TableViewPtr& table, const ui::TableViewPtr& other) {
    noDataView->setHidden(!empty);
    table->setHidden(empty);
    other->setHidden(true);
}

void SubscribeListViewController::getSubscribeDataSuccess(const ns::Value& reply) {
    // A list that did not come keeps the lists shown, and says so.
    const ServerReply r(reply);
    const auto& pdata = r.success();
    const auto result = reply_values::code(pdata["result"]);
    if (r.succeeded() && result == -1) return doLogin();
    if (!r.succeeded() || result != 1) {
        UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, r.message("列表获取失败"), {}, "知道了");
        return;
    }
    auto listOf = [&pdata](const char* key) { return pdata[key].isArray() ? pdata[key].asArray() : ns::Array(); };
    if (subType == "1") {
        subscribeDataArray = listOf("subForSelfList");
        showList(subscribeDataArray.empty(), tableViewLeft, tableViewRight);
    } else {
        subscribeForOtherDataArray = listOf("subForOtherList");
        showList(subscribeForOtherDataArray.empty(), tableViewRight, tableViewLeft);
    }
    updateEdit();
    visibleTable()->reloadData();
    if (isEdit) onClickEditBarbtnItem();
}

void SubscribeListViewController::updateEdit() {
    if (editBtn) editBtn->setHidden(currentList().empty());
}

void SubscribeListViewController::segmentAction() {
    if (isEdit) setEditing(false);
    if (segment->selectedSegmentIndex() == 0) {
        noDataTitle->setText(subscribe_list::kSelfTitle);
        noDataSubtitle->setText(subscribe_list::kSelfSubtitle);
        subType = "1";
    } else {
        noDataTitle->setText(subscribe_list::kOtherTitle);
        noDataSubtitle->setText(subscribe_list::kOtherSubtitle);
        subType = "0";
    }
    visibleTable()->setHidden(false);
    (subType == "1" ? tableViewRight : tableViewLeft)->setHidden(true);
    visibleTable()->reloadData();
    updateEdit();
    getSubscribeData();
}

void SubscribeListViewController::onClickAddBarbtnItem() {
    auto search = flightsearch::makeScreen("SearchFlightViewController",
                                           ns::Value::dictionary({{"isFromSubscribe", true}}), "航班查询");
    if (auto nav = navigationController()) nav->pushViewController(search, true);
}

void SubscribeListViewController::setEditing(bool on) {
    isEdit = on;
    if (on) {
        showBottomView();
        editBtn->setImage(ui::Image::imageNamed("subscribe_list_edit_complete"), ui::ControlStateNormal);
        visibleTable()->setEditing(true, true);
    } else {
        hiddenBottomView();
        editBtn->setImage(ui::Image::imageNamed("subscribe_list_bar_edit"), ui::ControlStateNormal);
        tableViewLeft->setEditing(false, true);
        tableViewRight->setEditing(false, true);
    }
}

void SubscribeListViewController::onClickEditBarbtnItem() {
    deleteDic.clear();
    if (!isEdit) {
        if (!currentList().empty()) setEditing(true);
    } else {
        setEditing(false);
    }
}

void SubscribeListViewController::showBottomView() {
    const auto client = ZelExtend::clientRect(*this);
    const double w = ZelScreenMetrics::screenWidth();
    const double h = d(40);
    const double bottom = client.origin.y + client.size.height;
    bottomView = ui::View::create();
    bottomView->setFrame({0, bottom, w, h});
    bottomView->setBackgroundColor(ui::Color::whiteColor());
    auto me = self<SubscribeListViewController>();
    auto button = [&](const char* title, void (SubscribeListViewController::*action)(), double x) {
        auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
        b->setFrame({x, 0, w / 2, h});
        b->setTitle(std::string(title), ui::ControlStateNormal);
        b->titleLabel()->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize375(15)));
        zelAddAction(*b, zelAction(me, action));
        bottomView->addSubview(b);
        return b;
    };
    selectAllButton = button("全选", &SubscribeListViewController::selectAllBtnClick, 0);
    selectAllButton->setTitleColor(qorinColor::hexColor("#53ab3a"), ui::ControlStateNormal);
    selectAllButton->setImage(ui::Image::imageNamed("message_unseleted"), ui::ControlStateNormal);
    deleteButton = button("删除", &SubscribeListViewController::deleteBtnClick, w / 2);
    isSelectedAll = false;
    updateDeleteButton();
    view()->addSubview(bottomView);
    ui::View::animateWithDuration(0.3, [v = bottomView, bottom, w, h] { v->setFrame({0, bottom - h, w, h}); });
}

void SubscribeListViewController::hiddenBottomView() {
    if (!bottomView) return;
    auto v = bottomView;
    bottomView.reset();
    selectAllButton.reset();
    deleteButton.reset();
    auto f = v->frame();
    ui::View::animateWithDuration(
        0.3, [v, f] { v->setFrame({f.origin.x, f.origin.y + f.size.height, f.size.width, f.size.height}); },
        [v](bool) {
            v->setHidden(true);
            v->removeFromSuperview();
        });
}

void SubscribeListViewController::updateDeleteButton() {
    if (!deleteButton) return;
    const bool on = !deleteDic.empty();
    deleteButton->setEnabled(on);
    deleteButton->setTitleColor(qorinColor::hexColor(on ? "ff0000" : "858585"), ui::ControlStateNormal);
    deleteButton->setTitleColor(qorinColor::hexColor(on ? "ff0000" : "858585"), ui::ControlStateDisabled);
    deleteButton->setImage(ui::Image::imageNamed(on ? "message_delete" : "message_delete_gray"),
                           ui::ControlStateNormal);
}

void SubscribeListViewController::selectAllBtnClick() {
    const auto& table = visibleTable();
    const long n = static_cast<long>(currentList().size());
    isSelectedAll = !isSelectedAll;
    selectAllButton->setImage(ui::Image::imageNamed(isSelectedAll ? "message_seleted" : "message_unseleted"),
                              ui::ControlStateNormal);
    for (long s = 0; s < n; ++s) {
        const ui::IndexPath ip{s, 0};
        if (isSelectedAll) {
            table->selectRowAtIndexPath(ip, false, ui::TableViewScrollPosition::None);
            deleteDic[s] = ip;
        } else {
            table->deselectRowAtIndexPath(ip, false);
            deleteDic.erase(s);
        }
    }
    updateDeleteButton();
}

void SubscribeListViewController::deleteBtnClick() {
    if (deleteDic.empty()) return;
    deleteAlertView = UIAlertViewUtil::showAlertViewWithTitle("您确定删除已选中的航班吗？", std::nullopt,
                                                              self<SubscribeListViewController>(), "取消", {"确定"});
}

void SubscribeListViewController::alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) {
    if (&alert != deleteAlertView.get()) return;
    deleteAlertView.reset();
    if (index == 1) cancelAttentions();
}

ns::Value SubscribeListViewController::entryAt(long section) const {
    const auto& list = currentList();
    if (section < 0 || section >= static_cast<long>(list.size())) return {};
    return list[static_cast<std::size_t>(section)];
}

void SubscribeListViewController::sendCancel(const std::vector<long>& sections) {
    ns::Array ids;
    for (long s : sections) {
        const auto entry = entryAt(s);
        if (!entry.isDictionary()) continue;  // a key that names no entry any more
        for (const auto& id : subscription::subIdsOfEntry(entry, subType == "0")) ids.push_back(id);
    }
    subIdArray = ids;
    flightsearch::invoke(subscription::cancelSubscribeAndAttentionApi(),
                         ns::Value::dictionary({{"subidList", ns::Value(ids)}}), self<SubscribeListViewController>(),
                         2);
}

void SubscribeListViewController::cancelAttentions() {
    std::vector<long> sections;
    for (const auto& [s, ip] : deleteDic) sections.push_back(s);
    sendCancel(sections);
}

void SubscribeListViewController::cancelAttention(long section) { sendCancel({section}); }

void SubscribeListViewController::cancelSubscribeAndAttentionSuccess(const ns::Value& reply) {
    std::vector<long long> ids;
    for (const auto& id : subIdArray) ids.push_back(subscription::subIdValue(id));
    // The cancelled flights leave the cards, the widget and the watch too.
    if (!FlightFollowHelper::recordCancelReply(ids, reply)) return;
    getSubscribeData();
}

void SubscribeListViewController::tapBottomBtn(ui::Button& button) {
    const auto entry = entryAt(button.tag());
    if (!entry.isDictionary()) return;
    auto persons = flightsearch::makeScreen("SubscribeViewController", ns::Value::dictionary({{"subDic", entry}}),
                                            "订阅人");
    if (auto nav = navigationController()) nav->pushViewController(persons, true);
}

// ---- opening a flight ----

void SubscribeListViewController::getFlightStatusInfo(long section) {
    selectDic = entryAt(section);
    if (!selectDic.isDictionary()) return;
    flightDate = str(selectDic["deptFlightDate"]);
    flightsearch::invoke(flightsearch::byNumberApi(),
                         ns::Value::dictionary({{"flightNo", str(selectDic["flightNo"])},
                                                {"deptFlightDate", flightDate},
                                                {"deptAirportCode", str(selectDic["deptAirportCode"])},
                                                {"destAirportCode", str(selectDic["destAirportCode"])}}),
                         self<SubscribeListViewController>(), 2);
}

void SubscribeListViewController::recommitHttpservice(const std::string& flightNo) {
    flightsearch::invoke(flightsearch::byNumberApi(),
                         ns::Value::dictionary({{"flightNo", flightsearch::upper(flightNo)}, {"deptFlightDate", flightDate}}),
                         self<SubscribeListViewController>(), 2);
}

void SubscribeListViewController::didSelectFlight(const std::string& text) {
    recommitHttpservice(flightNoOfChosenRow(text));
}

void SubscribeListViewController::searchByCodeSuccess(const ns::Value& reply) {
    constexpr const char* kNone = "对不起，没有符合您所查询的航班!";
    const ServerReply r(reply);
    if (!r.succeeded())
        return r.refused() ? flightsearch::alert("航班动态", r.message(kNone), "确定")
                           : flightsearch::alert("", kNone, "好");
    const auto& pdata = r.success();
    if (!pdata["isSuccess"].boolValue()) return flightsearch::alert("", "未查询到该航班", "确定");
    const ns::Array list = pdata["flightStatusList"].isArray() ? pdata["flightStatusList"].asArray() : ns::Array();
    const ns::Array numbers = pdata["flightNoList"].isArray() ? pdata["flightNoList"].asArray() : ns::Array();
    if (pdata["type"].integerValue() == 1) {
        if (list.empty()) return flightsearch::alert("", kNone, "好");
        if (list.size() == 1)
            return flightsearch::pushStatusPage(navigationController(), FlightStatusInfoModel::createWithData(list[0]));
        for (const auto& leg : list) {
            auto m = FlightStatusInfoModel::createWithData(leg);
            if (str(m->deptCityCode()) == str(selectDic["deptAirportCode"]) &&
                str(m->destCityCode()) == str(selectDic["destAirportCode"]))
                return flightsearch::pushStatusPage(navigationController(), m);
        }
        return;
    }
    if (numbers.empty()) return flightsearch::alert("", kNone, "好");
    auto chooser = ChooseFlightViewController::create();
    chooser->setDataArray(chooseFlightRows(numbers, [](const std::string& code) {
        auto airline = LocalDataManager::getAirlineByCodeOrName(code);
        return airline ? airline->name.value_or("") : std::string();
    }));
    chooser->setDelegate(self<SubscribeListViewController>());
    if (auto nav = navigationController()) nav->pushViewController(chooser, true);
}

// ---- rows ----

std::string SubscribeListViewController::getImageWithStatus(const std::string& s) {
    if (s == "计划" || s == "起飞") return "attentionflight_left_green.jpg";
    if (s == "预警") return "attentionflight_left_orange.jpg";
    if (s == "延误" || s == "备降" || s == "返航" || s == "取消") return "attentionflight_left_red.jpg";
    return "attentionflight_left_gray.jpg";
}

ui::AttributedString SubscribeListViewController::getFlightStatusInfoString(const std::string& text) {
    ui::AttributedString out(text);
    const auto cut = text.find("  ");
    if (cut == std::string::npos) return out;
    const auto start16 = ns::utf16Length(text.substr(0, cut + 2));
    out.addForegroundColor(qorinColor::hexColor("#484848"), {start16, out.length() - start16});
    return out;
}

std::string SubscribeListViewController::airlineNameOfEntry(const ns::Value& e, const std::string& notFound) {
    const std::string code = str(e["airlineCode"]), number = str(e["flightNo"]);
    std::string lookup;
    if (code.size() >= 2)
        lookup = code;
    else if (number.size() >= 3)
        lookup = number.substr(0, 2);
    else
        return str(e["airlineName"]);
    auto airline = LocalDataManager::getAirlineByCodeOrName(lookup);
    return airline && airline->name && !airline->name->empty() ? *airline->name : notFound;
}

std::optional<long> SubscribeListViewController::numberOfSectionsInTableView(ui::TableView& table) {
    return static_cast<long>((&table == tableViewLeft.get() ? subscribeDataArray : subscribeForOtherDataArray).size());
}

ui::TableViewCellPtr SubscribeListViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                 const ui::IndexPath& ip) {
    const bool left = &table == tableViewLeft.get();
    const auto& list = left ? subscribeDataArray : subscribeForOtherDataArray;
    const ns::Value e = ip.section < static_cast<long>(list.size()) ? list[static_cast<std::size_t>(ip.section)]
                                                                     : ns::Value();
    const char* id = left ? "FCell" : "FRCell";
    auto reused = table.dequeueReusableCellWithIdentifier(id);
    std::shared_ptr<SubscribeListCell> cell = std::dynamic_pointer_cast<SubscribeListCell>(reused);
    if (!cell) {
        if (left) {
            cell = ui::TableViewCell::createWithStyle<SubscribeListCell>(ui::TableViewCellStyle::Default, id);
        } else {
            auto other = ui::TableViewCell::createWithStyle<SubscribeForOtherListCell>(ui::TableViewCellStyle::Default, id);
            zelAddAction(*other->bottomBtn,
                         zelAction(self<SubscribeListViewController>(), &SubscribeListViewController::tapBottomBtn));
            cell = other;
        }
    }
    const std::string name = airlineNameOfEntry(e, left ? "--" : "");
    const std::string flightText = name + "  " + str(e["flightNo"]);
    cell->flightLabel->setAttributedText(getFlightStatusInfoString(flightText));
    const std::string code = str(e["airlineCode"]);
    const auto url = LocalDataManager::flightIconUrlqueryByCode(code);
    if (url && !url->empty()) {
        cell->iconView->loadURL(*url, ui::Image::imageNamed("morenairline.png"));
    } else {
        auto icon = UIUtils::getFlightIncWithName(code);
        cell->iconView->setImage(icon ? icon : ui::Image::imageNamed("morenairline.png"));
    }
    const std::string status = str(e["flightStatusDesc"]);
    cell->stateLabel->setText(status);
    cell->stateLabel->setBackgroundColor(ui::Color::clearColor());
    cell->stateImageView->setImage(ui::Image::imageNamed(getImageWithStatus(status)));
    cell->dateLabel->setText(str(e["deptFlightDate"]));
    cell->takeOffAirportLabel->setText(str(e["deptAirportName"]) + str(e["deptTerminal"]));
    cell->landAirportLabel->setText(str(e["destAirportName"]) + str(e["destTerminal"]));
    cell->takeOffTimeLabel->setText(str(e["std"]));
    cell->landTimeLabel->setText(str(e["sta"]));
    if (auto other = std::dynamic_pointer_cast<SubscribeForOtherListCell>(cell)) {
        const auto persons = e["contactInfoList"].isArray() ? e["contactInfoList"].asArray().size() : 0;
        other->txtLabel->setText("已为" + std::to_string(persons) + "人订阅");
        other->bottomBtn->setTag(ip.section);
        other->relayoutSubviewsFrame();
    } else {
        cell->reLayoutSubviewsFrame();
    }
    return cell;
}

std::optional<double> SubscribeListViewController::tableViewHeightForRowAtIndexPath(ui::TableView& table,
                                                                                     const ui::IndexPath&) {
    return d(&table == tableViewLeft.get() ? 102 : 143);
}

std::optional<double> SubscribeListViewController::tableViewHeightForFooterInSection(ui::TableView& table, long) {
    return d(&table == tableViewLeft.get() ? 1 : 7);
}

ui::ViewPtr SubscribeListViewController::tableViewViewForFooterInSection(ui::TableView& table, long) {
    auto v = ui::View::create();
    v->setFrame({0, 0, ZelScreenMetrics::screenWidth(), d(&table == tableViewLeft.get() ? 1 : 7)});
    v->setBackgroundColor(qorinColor::hexColor("eeeeef"));
    return v;
}

void SubscribeListViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    if (isEdit) {
        if (deleteDic.count(ip.section))
            deleteDic.erase(ip.section);
        else
            deleteDic[ip.section] = ip;
        return updateDeleteButton();
    }
    table.deselectRowAtIndexPath(ip, true);
    getFlightStatusInfo(ip.section);
}

void SubscribeListViewController::tableViewDidDeselectRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    if (!isEdit) return;
    deleteDic.erase(ip.section);
    updateDeleteButton();
}

std::optional<ui::TableViewCellEditingStyle> SubscribeListViewController::tableViewEditingStyleForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath&) {
    return isEdit ? ui::TableViewCellEditingStyle::MultipleSelection : ui::TableViewCellEditingStyle::Delete;
}

void SubscribeListViewController::tableViewCommitEditingStyle(ui::TableView&, ui::TableViewCellEditingStyle style,
                                                              const ui::IndexPath& ip) {
    if (style == ui::TableViewCellEditingStyle::Delete && !isEdit) cancelAttention(ip.section);
}

// ---- requests ----

void SubscribeListViewController::serviceDidStartLoad(const std::shared_ptr<ZelService>& service) {
    LoadingView::getInstance()->showLoadingWithService(service);
}

namespace subscribe_list {
void hideLoading(const ZelService& service) {
    if (service.loadingStyle() != 0)
        LoadingView::getInstance()->hiddenLoading();
    else
        LoadingView::getInstance()->hiddenActivityIndicator();
}
}  // namespace subscribe_list

void SubscribeListViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    switch (service->serviceType()) {
        case 59:
            searchByCodeSuccess(service->data());
            break;
        case 69:
            cancelSubscribeAndAttentionSuccess(service->data());
            break;
        case 70:
            getSubscribeDataSuccess(service->data());
            break;
        default:
            break;
    }
    subscribe_list::hideLoading(*service);
}

void SubscribeListViewController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                              const ns::ErrorPtr&) {
    if (service->serviceType() == 59) ns::logDebug("searchByCode failture\n");
    subscribe_list::hideLoading(*service);
}

void SubscribeListViewController::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    subscribe_list::hideLoading(*service);
}
