#include "app/shell/NotificationController.h"

#include <algorithm>

#include "ZelCore/Models/ReplyValues.h"
#include "ZelCore/Models/ServerReply.h"
#include "app/profile/UserInfo.h"
#include "app/services/CommonUtil.h"
#include "app/services/ZelRequestHandler.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/ZelTitleContentCell.h"
#include "app/uifoundation/ZelUIStyles.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"

ZEL_DEFINE_CLASS(NotificationController)
ZEL_DEFINE_CLASS(ZelNotificationTypeViewController, [](auto& c) {
    using S = ZelNotificationTypeViewController;
    c.property("isSendAtNight", &S::isSendAtNight, &S::setIsSendAtNight).input();
})
ZEL_DEFINE_CLASS(NotificationPlainTableViewCell)

namespace notification_detail {

constexpr long kLoadingHud = 2;
constexpr long kSwitchTag = 100;
constexpr long kCheckTag = 100;
constexpr long kNameTag = 101;

ns::Value api(long number, const char* key) { return ns::Value::dictionary({{"API", number}, {"APIKey", key}}); }

void alert(const char* title, const std::string& message) {
    UIAlertViewUtil::showAlertViewWithTitle(std::string(title), message, {}, std::string("确定"));
}

ns::Value modifyParams(long long level, long long sendAtNight, long long smsOnPushFail) {
    return ns::Value::dictionary(
        {{"isOpen", 1}, {"noticeLevel", level}, {"isSendAtNight", sendAtNight}, {"isSendSmsPushFail", smsOnPushFail}});
}

struct Level {
    const char* name;
    const char* description;
};
constexpr Level kLevels[] = {
    {"极简提醒", "仅包含必要的信息"},
    {"基本提醒", "包含必要信息及客票变化提醒"},
    {"全流程提醒", "包含全流程提醒内容"},
};

}  // namespace notification_detail

// ---- NotificationController ----

void NotificationController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    setTitle("消息设置");
    innerTableView_ = ui::TableView::createWithFrame(ZelExtend::clientRect(*this), ui::TableViewStyle::Plain);
    innerTableView_->setScrollEnabled(false);
    innerTableView_->setBackgroundColor(qorinColor::hexColor("#eeeeef"));
    innerTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    innerTableView_->setDataSource(self<NotificationController>());
    innerTableView_->setDelegate(self<NotificationController>());
    view()->addSubview(innerTableView_);
    getSetInfo();
}

void NotificationController::viewWillAppear(bool animated) {
    ZelUIViewController::viewWillAppear(animated);
    loadFromUser();
    if (innerTableView_) innerTableView_->reloadData();
}

void NotificationController::loadFromUser() {
    auto user = LocalDataManager::getActiveUser();
    if (!user) {
        notificationType_ = 3;
        ifSendAtNight_ = 0;
        isReceiveMessage_ = 0;
        return;
    }
    notificationType_ = user->noticeLevel < 1 ? 3 : user->noticeLevel;
    ifSendAtNight_ = user->ifSendAtNight < 0 ? 1 : user->ifSendAtNight;
    isReceiveMessage_ = user->isReceiveMessage < 0 ? 1 : user->isReceiveMessage;
}

void NotificationController::getSetInfo() {
    ZelRequestHandler::invoke(notification_detail::api(kInfoApi, "API_GETMSGCUSTOMINFO"), ns::Value::dictionary({}),
                              self<NotificationController>(), notification_detail::kLoadingHud);
}

void NotificationController::switchAction() { updateSet(); }

void NotificationController::updateSet() {
    const bool nightOn = sendAtNightSwitch_ && sendAtNightSwitch_->isOn();
    const bool smsOn = messageSwitch_ && messageSwitch_->isOn();
    ZelRequestHandler::invoke(notification_detail::api(kModifyApi, "API_MSGCUSTOMMODIFY"),
                              notification_detail::modifyParams(notificationType_, nightOn ? 0 : 1, smsOn ? 1 : 0),
                              self<NotificationController>(), notification_detail::kLoadingHud);
}

void NotificationController::revertSwitches() {
    if (sendAtNightSwitch_) sendAtNightSwitch_->setOn(ifSendAtNight_ == 0, false);
    if (messageSwitch_) messageSwitch_->setOn(isReceiveMessage_ == 1, false);
}

void NotificationController::getSetInfoSuccess(const ns::Value& reply) {
    using namespace notification_detail;
    const ServerReply r(reply);
    const ns::Value& status = r.envelope()["status"];
    if ((!r.succeeded() && !r.succeededWithoutData()) || (!status.isNil() && reply_values::code(status) != 0)) {
        alert("消息设置", r.message("获取信息失败"));
        return;
    }
    if (!r.succeeded()) return;
    const ns::Value& data = r.success();
    ifSendAtNight_ = data["isSendAtNight"].longLongValue();
    isReceiveMessage_ = data["isSendSmsPushFail"].longLongValue();
    notificationType_ = data["noticeLevel"].longLongValue();
    if (auto user = LocalDataManager::getActiveUser()) {
        user->isMsgOpen = 1;
        user->ifSendAtNight = ifSendAtNight_;
        user->isReceiveMessage = isReceiveMessage_;
        user->noticeLevel = notificationType_;
        user->saveToFile();
    }
    innerTableView_->reloadData();
}

void NotificationController::saveSuccessCallback(const ns::Value& reply) {
    using namespace notification_detail;
    const ServerReply r(reply);
    if (r.succeeded() && reply_values::code(r.success()["status"]) == 1) {
        ifSendAtNight_ = sendAtNightSwitch_ && sendAtNightSwitch_->isOn() ? 0 : 1;
        // The text-message choice is kept too, so the next showing reads what the server has.
        isReceiveMessage_ = messageSwitch_ && messageSwitch_->isOn() ? 1 : 0;
        if (auto user = LocalDataManager::getActiveUser()) {
            user->isMsgOpen = 1;
            user->ifSendAtNight = ifSendAtNight_;
            user->isReceiveMessage = isReceiveMessage_;
            user->noticeLevel = notificationType_;
            user->saveToFile();
        }
        alert("消息设置", "保存成功");
        return;
    }
    alert("消息设置", r.message("保存失败"));
    revertSwitches();
}

void NotificationController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    if (service && service->serviceType() == kInfoApi) getSetInfoSuccess(service->data());
    if (service && service->serviceType() == kModifyApi) saveSuccessCallback(service->data());
    ZelUIViewController::serviceDidFinishLoad(service);
}

void NotificationController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                         const ns::ErrorPtr& error) {
    // A save that did not reach the server leaves nothing changed there.
    if (service && service->serviceType() == kModifyApi) revertSwitches();
    ZelUIViewController::serviceDidFailLoadWithError(service, error);
}

void NotificationController::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    if (service && service->serviceType() == kModifyApi) revertSwitches();
    ZelUIViewController::serviceDidCancelLoad(service);
}

std::optional<long> NotificationController::numberOfSectionsInTableView(ui::TableView&) { return 3; }

long NotificationController::tableViewNumberOfRowsInSection(ui::TableView&, long) { return 1; }

std::optional<double> NotificationController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return AdaptiveRectMake(0, 0, 0, 45).size.height;
}

std::optional<double> NotificationController::tableViewHeightForFooterInSection(ui::TableView&, long) {
    return AdaptiveRectMake(0, 0, 0, 37).size.height;
}

ui::ViewPtr NotificationController::tableViewViewForFooterInSection(ui::TableView&, long section) {
    static const char* texts[] = {"请在iPhone的通知-设置中进行更改", "只在6:30-23:00接收消息提醒",
                                  "设置消息推送失败时是否接收短信"};
    const double w = ZelScreenMetrics::screenWidth();
    auto footer = ui::View::createWithFrame({0, 0, w, AdaptiveRectMake(0, 0, 0, 37).size.height});
    footer->setBackgroundColor(ui::Color::clearColor());
    auto strip = ui::View::createWithFrame({0, 0, w, AdaptiveRectMake(0, 0, 0, 25).size.height});
    strip->setBackgroundColor(ui::Color::whiteColor());
    const cg::Rect t = AdaptiveRectMake(25, 0, 0, 20);
    auto label = ui::Label::createWithFrame({t.origin.x, 0, w - 20, t.size.height});
    label->setText(texts[std::clamp(section, 0L, 2L)]);
    label->setTextColor(qorinColor::hexColor("#a1a3a5"));
    label->setFont(ui::Font::systemFontOfSize(12));
    label->setBackgroundColor(ui::Color::clearColor());
    strip->addSubview(label);
    footer->addSubview(strip);
    const cg::Rect band = AdaptiveRectMake(0, section == 2 ? 30 : 29, 0, 7);
    auto grey = ui::View::createWithFrame({0, band.origin.y, w, band.size.height});
    grey->setBackgroundColor(qorinColor::hexColor("eeeeef"));
    footer->addSubview(grey);
    return footer;
}

ui::TableViewCellPtr NotificationController::tableViewCellForRowAtIndexPath(ui::TableView&,
                                                                            const ui::IndexPath& indexPath) {
    using namespace notification_detail;
    static const char* titles[] = {"推送消息开关", "免打扰模式", "短信提醒开关"};
    const long section = std::clamp(indexPath.section, 0L, 2L);
    // One cell per section, so each switch stays the one the screen holds.
    auto cell = ZelTitleContentCell::createWithStyle<ZelTitleContentCell>(ui::TableViewCellStyle::Default,
                                                                          "AutoSettingsCellPlain");
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const double w = ZelScreenMetrics::screenWidth();
    cell->titleLabel()->setFrame(AdaptiveRectMake(27, 6, 140, 53));
    cell->titleLabel()->setText(titles[section]);
    if (auto arrow = cell->contentView()->viewWithTag(ZelBaseTableCell::kArrowTag)) arrow->setHidden(true);
    cell->arrowImg()->setHidden(true);
    const cg::Rect content = cell->contLabel()->frame();
    cell->contLabel()->setTextColor(qorinColor::hexColor("#858585"));
    cell->contLabel()->setFrame({w - ZelScreenMetrics::length320(37) - content.size.width, content.origin.y,
                                 content.size.width, content.size.height});

    const cg::Rect s = AdaptiveRectMake(0, 14, 68, 27);
    auto toggle = ui::Switch::createWithFrame(
        {w - ZelScreenMetrics::length320(20) - s.size.width, s.origin.y, s.size.width, s.size.height});
    toggle->setTag(kSwitchTag);
    toggle->setOn(false, false);
    toggle->addTarget(self<NotificationController>(), &NotificationController::switchAction,
                      ui::ControlEventValueChanged);
    cell->contentView()->addSubview(toggle);
    if (section == 0) {
        toggle->setHidden(true);
        cell->contLabel()->setText(CommonUtil::pushIsOpen() ? "已打开" : "已关闭");
        cell->contLabel()->setTextColor(qorinColor::hexColor("#54ab2a"));
        cell->contLabel()->setFrame({w - ZelScreenMetrics::length320(17) - content.size.width, content.origin.y,
                                     content.size.width, content.size.height});
    } else if (section == 1) {
        toggle->setOn(ifSendAtNight_ != 1, false);
        sendAtNightSwitch_ = toggle;
    } else {
        toggle->setOn(isReceiveMessage_ == 1, false);
        messageSwitch_ = toggle;
    }
    return cell;
}

void NotificationController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView,
                                                              const ui::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
}

// ---- ZelNotificationTypeViewController ----

void ZelNotificationTypeViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    setTitle("消息提醒");
    auto user = LocalDataManager::getActiveUser();
    const long long level = user ? user->noticeLevel : 0;
    selectRow_ = level < 1 || level > 3 ? 3 : static_cast<long>(level - 1);
    markedRow_ = selectRow_;
    contentTableView_ = ui::TableView::createWithFrame(ZelExtend::clientRect(*this), ui::TableViewStyle::Plain);
    contentTableView_->setBackgroundColor(ZelUIStyles::controllerBackgroundColor());
    contentTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    contentTableView_->setDataSource(self<ZelNotificationTypeViewController>());
    contentTableView_->setDelegate(self<ZelNotificationTypeViewController>());
    view()->addSubview(contentTableView_);
}

long long ZelNotificationTypeViewController::isSendAtNight() const {
    if (isSendAtNight_) return *isSendAtNight_;
    auto user = LocalDataManager::getActiveUser();
    return user && user->ifSendAtNight >= 0 ? user->ifSendAtNight : 1;
}

void ZelNotificationTypeViewController::saveData() {
    auto user = LocalDataManager::getActiveUser();
    ZelRequestHandler::invoke(
        notification_detail::api(NotificationController::kModifyApi, "API_MSGCUSTOMMODIFY"),
        notification_detail::modifyParams(selectRow_ + 1, isSendAtNight(), user ? user->isReceiveMessage : 1),
        self<ZelNotificationTypeViewController>(), notification_detail::kLoadingHud);
}

void ZelNotificationTypeViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    using namespace notification_detail;
    if (service && service->serviceType() == NotificationController::kModifyApi) {
        const ServerReply r(service->data());
        if (r.succeeded() && reply_values::code(r.success()["status"]) == 1) {
            if (auto user = LocalDataManager::getActiveUser()) {
                user->isMsgOpen = 1;
                user->noticeLevel = selectRow_ + 1;
                user->saveToFile();
            }
            markedRow_ = selectRow_;
            contentTableView_->reloadData();
            successAlert_ =
                UIAlertViewUtil::showAlertViewWithTitle(std::string("定制提醒"), std::string("保存成功"),
                                                        self<ZelNotificationTypeViewController>(), std::string("确定"));
        } else {
            alert("定制提醒", r.message("保存失败"));
            // Back to the saved level, so the same row can be chosen again.
            selectRow_ = markedRow_;
        }
    }
    ZelUIViewController::serviceDidFinishLoad(service);
}

void ZelNotificationTypeViewController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                                    const ns::ErrorPtr& error) {
    selectRow_ = markedRow_;
    ZelUIViewController::serviceDidFailLoadWithError(service, error);
}

void ZelNotificationTypeViewController::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    selectRow_ = markedRow_;
    ZelUIViewController::serviceDidCancelLoad(service);
}

void ZelNotificationTypeViewController::alertViewClickedButtonAtIndex(ui::AlertView& alert, long) {
    if (successAlert_.lock().get() != &alert) return;
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}

long ZelNotificationTypeViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) { return 3; }

std::optional<double> ZelNotificationTypeViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                          const ui::IndexPath&) {
    return AdaptiveRectMake(0, 0, 0, 53).size.height;
}

ui::TableViewCellPtr ZelNotificationTypeViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                       const ui::IndexPath& indexPath) {
    using namespace notification_detail;
    auto cell = std::dynamic_pointer_cast<ZelTitleContentCell>(
        tableView.dequeueReusableCellWithIdentifier("FunctionCellIdentifier"));
    if (!cell) {
        cell = ZelTitleContentCell::createWithStyle<ZelTitleContentCell>(ui::TableViewCellStyle::Default,
                                                                         "FunctionCellIdentifier");
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->contentView()->setBackgroundColor(ui::Color::whiteColor());
        if (cell->line()) cell->line()->setBackgroundColor(qorinColor::hexColor("#e7e7e7"));
        cell->arrowImg()->setHidden(true);
        if (auto arrow = cell->contentView()->viewWithTag(ZelBaseTableCell::kArrowTag)) arrow->setHidden(true);
        auto name = ui::Label::createWithFrame(AdaptiveRectMake(27, 6, 140, 22));
        name->setTag(kNameTag);
        name->setTextColor(qorinColor::hexColor("#484848"));
        name->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(16)));
        name->setBackgroundColor(ui::Color::clearColor());
        cell->contentView()->addSubview(name);
        // As wide as the row allows up to the check mark: the descriptions are longer than 140 points.
        const double checkX = ZelScreenMetrics::screenWidth() - ZelScreenMetrics::length320(39);
        const cg::Rect sub = AdaptiveRectMake(27, 28, 140, 17);
        cell->subLabel()->setFrame(
            {sub.origin.x, sub.origin.y, checkX - sub.origin.x - ZelScreenMetrics::length320(6), sub.size.height});
        cell->subLabel()->setTextColor(qorinColor::hexColor("#898e93"));
        cell->subLabel()->setTextAlignment(ui::TextAlignment::Left);
        const cg::Rect c = AdaptiveRectMake(0, 2, 19, 49);
        auto check = ui::ImageView::createWithImage(ui::Image::imageNamed("account_selected"));
        check->setFrame({ZelScreenMetrics::screenWidth() - ZelScreenMetrics::length320(39), c.origin.y, c.size.width,
                         c.size.height});
        check->setContentMode(ui::ViewContentMode::Center);
        check->setTag(kCheckTag);
        cell->contentView()->addSubview(check);
    }
    const long row = std::clamp(indexPath.row, 0L, 2L);
    if (auto name = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(kNameTag)))
        name->setText(kLevels[row].name);
    cell->subLabel()->setText(kLevels[row].description);
    if (auto check = cell->contentView()->viewWithTag(kCheckTag)) check->setHidden(row != markedRow_);
    return cell;
}

void ZelNotificationTypeViewController::tableViewDidSelectRowAtIndexPath(ui::TableView&,
                                                                         const ui::IndexPath& indexPath) {
    if (indexPath.row == selectRow_ || indexPath.row < 0 || indexPath.row > 2) return;
    selectRow_ = indexPath.row;
    saveData();
}

// ---- NotificationPlainTableViewCell ----

void NotificationPlainTableViewCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    ui::TableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    setBackgroundColor(ui::Color::clearColor());
    contentView()->setBackgroundColor(ui::Color::clearColor());
    textLabel()->setTextColor(qorinColor::hexColor("#454545"));
    textLabel()->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(15)));
    switch_ = ui::Switch::createWithFrame(AdaptiveRectMake(230, 5, 83, 35));
    switch_->setOn(true, false);
    contentView()->addSubview(switch_);
    const cg::Rect r = AdaptiveRectMake(0, 40, 0, 0.5);
    auto rule = ui::View::createWithFrame({0, r.origin.y, ZelScreenMetrics::screenWidth(), 0.5});
    rule->setBackgroundColor(ui::Color::lightGrayColor());
    contentView()->addSubview(rule);
}

bool NotificationPlainTableViewCell::segmentStatus() const { return switch_->isOn(); }

void NotificationPlainTableViewCell::setSegmentStatus(bool on) { switch_->setOn(on, false); }

void NotificationPlainTableViewCell::addTarget(std::function<void()> action, ui::ControlEvents) {
    switch_->addTarget(
        [action = std::move(action)](ui::Control&, const ui::EventPtr&) {
            if (action) action();
        },
        ui::ControlEventValueChanged);
}
