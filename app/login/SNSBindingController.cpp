#include "app/login/SNSBindingController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ZelCore/Models/ReplyValues.h"
#include "ZelCore/Models/ServerReply.h"
#include "app/login/LoginSupport.h"
#include "app/login/WeiboLoginHelper.h"
#include "app/login/WXAuthLoginDelegate.h"
#include "app/profile/UserInfo.h"
#include "app/services/ZelRequestHandler.h"
#include "app/services/ZelUtil.h"
#include "app/sharing/WeiboServiceManager.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/ZelTitleContentCell.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "ns/Log.h"

ZEL_DEFINE_CLASS(SNSBindingController)

namespace {
double scaled(double points) {
    return ZelScreenMetrics::screenHeight() >= 667 ? points * ZelScreenMetrics::screenWidth() / 320 : points;
}

void plainAlert(const std::string& message) {
    UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, message, {}, std::string("确定"));
}
}  // namespace

void SNSBindingController::init() {
    ZelUIViewController::init();
    // A logged-in user goes straight to the list.
    setNeedLogin(!ZelUtil::checkUserLogin());
}

void SNSBindingController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    setTitle("合作账号绑定");
    aryBiding_ = {0, 2, 3};
    tableView_ = ui::TableView::createWithFrame(ZelExtend::clientRect(*this), ui::TableViewStyle::Plain);
    tableView_->setBackgroundColor(ui::Color::clearColor());
    tableView_->setBackgroundView(nullptr);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self<SNSBindingController>()));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self<SNSBindingController>()));
    view()->addSubview(tableView_);
    getBoundlistInit();
}

std::string SNSBindingController::titleForType(long long type) {
    switch (type) {
        case 0: return "新浪微博";
        case 1: return "腾讯微博";
        case 2: return "QQ";
        case 3: return "微信";
        default: return "";
    }
}

void SNSBindingController::getBoundlistInit() {
    ZelRequestHandler::invoke(loginSupport::api(kBoundListApi), ns::Value::dictionary({}),
                              self<SNSBindingController>(), 2);
}

bool SNSBindingController::isBidingForType(long long type) const {
    return std::find(aryBidingList_.begin(), aryBidingList_.end(), type) != aryBidingList_.end();
}

void SNSBindingController::relievebound(long long type) {
    ZelRequestHandler::invoke(loginSupport::api(kReleaseApi), ns::Value::dictionary({{"rtwitterType", type}}),
                              self<SNSBindingController>(), 2);
}

long SNSBindingController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(aryBiding_.size());
}

std::optional<double> SNSBindingController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return scaled(48);
}

std::optional<double> SNSBindingController::tableViewHeightForHeaderInSection(ui::TableView&, long) {
    return scaled(10);
}

ui::ViewPtr SNSBindingController::tableViewViewForHeaderInSection(ui::TableView& table, long) {
    auto strip = ui::View::createWithFrame({0, 0, table.bounds().size.width, scaled(10)});
    strip->setBackgroundColor(ui::Color::clearColor());
    return strip;
}

ui::TableViewCellPtr SNSBindingController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                          const ui::IndexPath& path) {
    static const char* kIdentifier = "UserAccountHomeCell";
    auto cell = std::dynamic_pointer_cast<ZelTitleContentCell>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    if (!cell)
        cell = ZelTitleContentCell::createWithStyle<ZelTitleContentCell>(ui::TableViewCellStyle::Default, kIdentifier);
    if (path.row < 0 || path.row >= static_cast<long>(aryBiding_.size())) return cell;
    const long long type = aryBiding_[static_cast<std::size_t>(path.row)];
    cell->titleLabel()->setText(titleForType(type));
    // No state is claimed before the server has given one.
    cell->contLabel()->setText(!listKnown_ ? "" : isBidingForType(type) ? "已绑定" : "未绑定");
    return cell;
}

void SNSBindingController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    table.deselectRowAtIndexPath(path, true);
    if (!listKnown_ || path.row < 0 || path.row >= static_cast<long>(aryBiding_.size())) return;
    const long long type = aryBiding_[static_cast<std::size_t>(path.row)];
    if (isBidingForType(type)) {
        relieveboundType_ = type;
        UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, std::string("是否解除绑定"),
                                                std::weak_ptr<ui::AlertViewDelegate>(self<SNSBindingController>()),
                                                std::string("取消"), {"确定"});
        return;
    }
    bind(type);
}

void SNSBindingController::bind(long long type) {
    std::weak_ptr<SNSBindingController> weak = self<SNSBindingController>();
    auto succeeded = [weak](const WeiboServicePtr&) {
        if (auto me = weak.lock()) me->weiboLoginSucceed();
    };
    auto failed = [weak](const WeiboServicePtr&) {
        if (auto me = weak.lock()) me->weiboLoginFailed();
    };
    auto helper = WeiboLoginHelper::sharedInstance();
    if (type == 0 || type == 2) {
        auto service = WeiboServiceManager::weiboServiceByType(static_cast<int>(type));
        if (!service) return;
        // Sina Weibo always authorises anew; QQ binds a token it still holds.
        helper->loginWithService(service, self<SNSBindingController>(), succeeded, failed,
                                 type == 0 ? 0 : WeiboLoginHelper::kHeldTokenThenServer);
    } else if (type == 3) {
        if (auto auth = WXAuthLoginDelegate::ofApplication()) auth->loginAuthWithController(self<SNSBindingController>());
    }
}

void SNSBindingController::httpRequestByUrl(const std::string& url) {
    std::weak_ptr<SNSBindingController> weak = self<SNSBindingController>();
    WeiboLoginHelper::sharedInstance()->wxBingWithRequestByUrl(
        url, self<SNSBindingController>(),
        [weak](const WeiboServicePtr&) {
            if (auto me = weak.lock()) me->weiboLoginSucceed();
        },
        [weak](const WeiboServicePtr&) {
            if (auto me = weak.lock()) me->weiboLoginFailed();
        });
}

void SNSBindingController::weiboLoginSucceed() {
    if (tableView_) tableView_->reloadData();
    getBoundlistInit();
}

void SNSBindingController::weiboLoginFailed() { plainAlert("第三方账号绑定失败!"); }

void SNSBindingController::alertViewClickedButtonAtIndex(ui::AlertView&, long index) {
    if (index == 1) relievebound(relieveboundType_);
}

void SNSBindingController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    ZelUIViewController::serviceDidFinishLoad(service);
    if (!service) return;
    const ServerReply r(service->data());
    const ns::Value& pdata = r.success();
    if (service->serviceType() == kBoundListApi) {
        // A failure is no list, nor is a list of anything but numbers: the
        // rows keep what they last knew.
        const ns::Value& bound = pdata["boundedStatus"];
        const bool numbers = bound.isArray() && std::all_of(bound.asArray().begin(), bound.asArray().end(),
                                                            [](const ns::Value& v) { return v.isNumber(); });
        if (!r.succeeded() || !numbers) {
            plainAlert(r.message(kListRefusedText));
            return;
        }
        aryBidingList_.clear();
        listKnown_ = true;
        for (const auto& type : bound.asArray()) aryBidingList_.push_back(type.longLongValue());
        if (tableView_) tableView_->reloadData();
    } else if (service->serviceType() == kReleaseApi) {
        if (!r.succeeded() || reply_values::code(pdata["status"]) != 1) {
            plainAlert("第三方账号解除绑定失败!");
            return;
        }
        getBoundlistInit();
        auto user = LocalDataManager::getActiveUser();
        if (!user) return;
        auto& accounts = user->userTwitters;
        const long long type = relieveboundType_;
        auto found = std::find_if(accounts.begin(), accounts.end(),
                                  [type](const auto& a) { return a && a->twitterType == type; });
        if (found == accounts.end()) return;
        accounts.erase(found);
        user->saveToFile();
        if (tableView_) tableView_->reloadData();
        plainAlert("第三方账号解除绑定成功!");
    }
}

void SNSBindingController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                       const ns::ErrorPtr& error) {
    ZelUIViewController::serviceDidFailLoadWithError(service, error);
    if (!service) return;
    if (service->serviceType() == kReleaseApi) ns::logDebug("API_RELIEVEBOUND Failure\n");
    if (service->serviceType() == kBoundListApi) ns::logDebug("API_BOUNDLISTINIT Failure\n");
}

void SNSBindingController::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    ZelUIViewController::serviceDidCancelLoad(service);
    if (!service) return;
    if (service->serviceType() == kReleaseApi) ns::logDebug("API_RELIEVEBOUND Failure\n");
    if (service->serviceType() == kBoundListApi) ns::logDebug("API_BOUNDLISTINIT Failure\n");
}
