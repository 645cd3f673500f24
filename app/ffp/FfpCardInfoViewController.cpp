/*
 * Shows one shared card object and drives its refresh: viewDidLoad builds the views once and asks
 * for the privileges, and updateUI redraws the strip, number and miles from userFfp_ whenever the
 * page appears or a refresh is answered. A tap on the strip goes through buttonClick, which picks
 * by the card's status between a refresh, the code dialog, the password form and deletion. Refresh
 * replies come back through replyArrived to updateFfpMileSynSuccess, which writes into the card
 * and may schedule the next refresh itself. The card has to be set before the view loads, because
 * the holder's name and tier are filled in only there.
 */
#include "app/ffp/FfpCardInfoViewController.h"

#include "app/ffp/FfpCalls.h"
#include "app/ffp/FfpDataManager.h"
#include "app/ffp/FfpMileViewController.h"
#include "app/ffp/FfpSetViewController.h"
#include "app/services/CommonUtil.h"
#include "app/uifoundation/LoadingView.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "ns/RunLoop.h"
#include "ui/Font.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

ZEL_DEFINE_CLASS(FfpCardInfoViewController, [](auto& c) {
    using S = FfpCardInfoViewController;
    // Registers the card under the name "userFfp" with its getter and setter.
    c.property("userFfp", &S::userFfp, &S::setUserFfp);
})

namespace ffp_card_info_detail {

// Scheduling and cancelling find each other by this key, so both must use the same one.
constexpr const char* kRepollKey = "updateFfpInfo";

ui::LabelPtr label(double x, double y, double size, const char* colour) {
    auto l = ui::Label::createWithFrame(AdaptiveRectMake(x, y, 200, 18));
    l->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(size)));
    l->setTextColor(qorinColor::hexColor(colour));
    l->setBackgroundColor(ui::Color::clearColor());
    return l;
}

}  // namespace ffp_card_info_detail

// Builds the page from top to bottom below the client area's origin: strip, grey panel,
// privileges. With a vertical scale of 1.5 the strip is 57 points high and the panel runs from top
// + 57 to top + 142.5.
void FfpCardInfoViewController::viewDidLoad() {
    namespace d = ffp_card_info_detail;
    FfpScreen::viewDidLoad();
    setTitle("常客卡详情");
    view()->setBackgroundColor(ui::Color::whiteColor());
    navigationItem()->setLeftBarButtonItem(qorinBarButton::getZelvaneDefaultBackButton(
        zelAction(self<FfpCardInfoViewController>(), &FfpCardInfoViewController::onBackButtonClicked)));
    navigationItem()->setRightBarButtonItem(qorinBarButton::barButtonItemWithTitle(
        std::string("设置"), "", "", zelAction(self<FfpCardInfoViewController>(), &FfpCardInfoViewController::goToFfpSet),
        ui::ControlEventTouchUpInside));
    const cg::Rect client = ZelExtend::clientRect(*this);
    const double W = client.size.width, top = client.origin.y;
    const double sy = ZelScreenMetrics::scaleY();

    statusButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    statusButton_->setFrame({0, top, W, 38 * sy});
    statusButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(11)));
    statusButton_->setImageEdgeInsets({0, 0, 0, 4});
    zelAddAction(*statusButton_, zelAction(self<FfpCardInfoViewController>(), &FfpCardInfoViewController::buttonClick));
    view()->addSubview(statusButton_);

    auto panel = ui::View::createWithFrame({0, top + 38 * sy, W, 57 * sy});
    panel->setBackgroundColor(qorinColor::hexColor("#f3f3f4"));
    nameLabel_ = d::label(15, 20, 18, "#454545");
    typeLabel_ = d::label(60, 13, 11, "#454545");
    numLabel_ = d::label(60, 30, 11, "#7a7f83");
    mileLabel_ = d::label(172, 13, 11, "#454545");
    mileLabel_->setText("里程：");
    mileValueLabel_ = d::label(211, 20, 18, "#454545");
    for (const auto& l : {nameLabel_, typeLabel_, numLabel_, mileLabel_, mileValueLabel_}) panel->addSubview(l);
    view()->addSubview(panel);
    // These two labels are not touched by updateUI, so a card handed over after loading would
    // leave them blank.
    if (userFfp_) {
        nameLabel_->setText(userFfp_->ffpUserName);
        typeLabel_->setText(levelString());
    }

    auto heading = ui::Label::createWithFrame(AdaptiveRectMake(15, 103, 200, 14));
    heading->setText("会员权益");
    heading->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(14)));
    heading->setTextColor(qorinColor::hexColor("#53ab3a"));
    heading->setBackgroundColor(ui::Color::clearColor());
    // The top offset is already in screen points, so it is added to the finished frame and does
    // not pass through AdaptiveRectMake.
    heading->setFrame({heading->frame().origin.x, top + heading->frame().origin.y, heading->frame().size.width,
                       heading->frame().size.height});
    view()->addSubview(heading);
    auto line = ui::View::createWithFrame({0, top + 129 * sy, W, 1});
    line->setBackgroundColor(qorinColor::hexColor("#eeeeef"));
    view()->addSubview(line);
    const double H = ZelScreenMetrics::screenHeight();
    privileges_ = FfpPrivilegesView::createWithFrame({0, top + 128 * sy, W, client.size.height - 128 * sy},
                                                     38 * sy, H - 230 * sy, false);
    view()->addSubview(privileges_);
    // Comes last because the reply is handed to privileges_, which has to exist by then.
    getFfpPrivilege();
}

// The airline's text followed by the tier name for the card's clazz, or an empty string without a
// card.
std::string FfpCardInfoViewController::levelString() const {
    return userFfp_ ? userFfp_->ffpAirline + FfpPrivilegesView::tierName(userFfp_->clazz) : std::string();
}

// Runs again when a page pushed on top is closed, so changes made to the shared card in the
// meantime show up here.
void FfpCardInfoViewController::viewDidAppear(bool animated) {
    FfpScreen::viewDidAppear(animated);
    updateUI();
}

void FfpCardInfoViewController::viewDidDisappear(bool animated) {
    FfpScreen::viewDidDisappear(animated);
    // The re-poll ends with the page.
    ns::RunLoop::main().cancelPreviousPerformRequests(this, ffp_card_info_detail::kRepollKey);
}

// A null icon takes the picture off the strip; the progress and failure texts use that, while
// updateUI passes an icon for both of its colours.
void FfpCardInfoViewController::setStrip(const std::string& text, const char* colour, const char* icon) {
    statusButton_->setTitle(text, ui::ControlStateNormal);
    statusButton_->setTitleColor(qorinColor::hexColor(colour), ui::ControlStateNormal);
    statusButton_->setImage(icon ? ui::Image::imageNamed(icon) : nullptr, ui::ControlStateNormal);
}

// Does nothing without a card or before viewDidLoad has made the views; statusButton_ stands for
// all of them, since they are created together.
void FfpCardInfoViewController::updateUI() {
    if (!userFfp_ || !statusButton_) return;
    const auto& c = *userFfp_;
    const bool grey = c.status == 1 || c.status == 2 || c.status == 4 || c.status == 6;
    // Only status 4 builds its own text, from the time of the last update; the other statuses show
    // the card's displayMsg. Status 6, for example, gives displayMsg in grey with the green icon,
    // and status 3 gives it in red with the failure icon.
    setStrip(c.status == 4 ? "最近更新：" + c.upDate + "  点击更新" : c.displayMsg, grey ? "484848" : "FF0000",
             grey ? "ffp_freshgreen" : "ffp_failed");
    auto store = FfpDataManager::sharedInstance();
    // The store decides per card id whether the number is masked and whether the miles are
    // replaced by "*".
    numLabel_->setText(store->needEncryptFfpNo(c.fid) ? FfpDataManager::getEncryptFftNo(c.ffpNum) : c.ffpNum);
    // Without miles both the caption and the value are hidden, so a "*" set below does not show
    // for a card that has none.
    const bool noMiles = CommonUtil::isNullOrEmptyString(c.ffpMileage);
    mileLabel_->setHidden(noMiles);
    mileValueLabel_->setHidden(noMiles);
    mileValueLabel_->setText(store->needEncryptMileage(c.fid) ? std::string("*") : c.ffpMileage);
    privileges_->tableView()->reloadData();
}

// Maps the status to an action. Statuses not listed, such as 2 while an update is running, ignore
// the tap.
void FfpCardInfoViewController::buttonClick() {
    if (!userFfp_) return;
    switch (userFfp_->status) {
        case 1:
        case 4:
        case 5:
        case 12: updateFfpInfo(); break;
        case 3:
        case 9:
        case 11: showSelectFfpMile(); break;
        case 7: showAction(); break;
        // The refresh is started first and the password form is then pushed over this page.
        case 8:
            updateFfpInfo();
            showSelectFfpMile();
            break;
        case 10: deleteFfpByID(); break;
        default: break;
    }
}

// Entry for both the tap and the timed re-poll. A card that needs a picture code sends no request
// here; the dialog opens, and subumitPopView sends the request once a code is typed.
void FfpCardInfoViewController::updateFfpInfo() {
    if (!userFfp_) return;
    if (userFfp_->ifNeedVeriCode) {
        showAction();
        return;
    }
    FfpDataManager::sharedInstance()->setUpdateStatus(1, *userFfp_);
    send(ffpCalls::kFfpMileSyn, ns::Value::dictionary({{"ffpId", userFfp_->fidText()}}), 2);
}

void FfpCardInfoViewController::showAction() {
    if (userFfp_) codeDialog_.show(self<FfpCardInfoViewController>(), *userFfp_);
}

// Called when the dialog is submitted. Without a typed code it returns early and leaves the dialog
// open. The request parameters are taken from the dialog before it is closed.
void FfpCardInfoViewController::subumitPopView() {
    const auto code = codeDialog_.typedCode();
    if (!code || !userFfp_) return;
    FfpDataManager::sharedInstance()->setUpdateStatus(1, *userFfp_);
    send(ffpCalls::kFfpMileSyn, codeDialog_.refreshParams(*userFfp_, *code), 2);
    codeDialog_.close();
}

std::optional<bool> FfpCardInfoViewController::textFieldShouldReturn(ui::TextField& textField) {
    textField.resignFirstResponder();
    return true;
}

void FfpCardInfoViewController::serviceDidStartLoad(const std::shared_ptr<ZelService>& service) {
    const bool refresh = service->serviceType() == ffpCalls::kFfpMileSyn;
    // The base class is left out only for a refresh after needLoadingView_ was cleared, which
    // keeps timed re-polls from covering the page. The privilege and delete calls still go through
    // it.
    if (!(refresh && !needLoadingView_)) FfpScreen::serviceDidStartLoad(service);
    if (refresh) setStrip("正在更新常客信息...", "484848", nullptr);
}

void FfpCardInfoViewController::callEnded(long api, bool) {
    // Applies to cancelled refreshes as well. The other calls leave the strip as it is.
    if (api == ffpCalls::kFfpMileSyn) setStrip("获取常客信息失败，点击重新获取", "FF0000", nullptr);
}

void FfpCardInfoViewController::replyArrived(long api, const ns::Value& reply) {
    switch (api) {
        case ffpCalls::kFfpMileSyn: updateFfpMileSynSuccess(reply); break;
        case ffpCalls::kPrivilege:
            // Without a card the privileges are shown for clazz 0.
            privileges_->showPrivilegesOf(reply, userFfp_ ? userFfp_->clazz : 0);
            break;
        case ffpCalls::kDeleteFfp:
            // The page closes only when the server confirms the deletion; otherwise cardDeleted
            // has shown the reason and the page stays.
            if (ffpCalls::cardDeleted(reply))
                if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
            break;
        default: break;
    }
}

void FfpCardInfoViewController::updateFfpMileSynSuccess(const ns::Value& reply) {
    if (!userFfp_) return;
    const auto data = ffpCalls::milesData(reply);
    if (!data) return;
    const ns::Value& pdata = *data;
    // Dereferencing is fine here because milesData returns data only when it has a status.
    const long s = *ffpCalls::status(pdata);
    // With -1 the card keeps its old status and the password form opens.
    if (s == -1) {
        showSelectFfpMile();
        return;
    }
    const auto fresh = UserFfp::createWithDict(pdata["s2cFfp"]);
    // The status comes from the reply itself, the message and code flag from its "s2cFfp" record.
    // They are written into the existing object, so other holders of the same card see them too.
    userFfp_->status = s;
    userFfp_->ifNeedVeriCode = fresh->ifNeedVeriCode;
    userFfp_->displayMsg = fresh->displayMsg;
    updateUI();
    // A demand for a picture code wins over status 2: the dialog opens and no re-poll is
    // scheduled.
    if (pdata["ifNeedVeriCode"].integerValue() != 0) {
        showAction();
    } else if (s == 2) {
        // Stays false for the rest of this screen's life, so later refreshes by tap also run
        // without the base class's start handling.
        needLoadingView_ = false;
        auto& loop = ns::RunLoop::main();
        // Cancelling first leaves one pending re-poll at most, even if several replies with status
        // 2 arrive.
        loop.cancelPreviousPerformRequests(this, ffp_card_info_detail::kRepollKey);
        std::weak_ptr<FfpCardInfoViewController> weak = self<FfpCardInfoViewController>();
        loop.performAfterDelay(self<FfpCardInfoViewController>(), ffp_card_info_detail::kRepollKey, kRepollSeconds,
                               [weak] {
                                   // The callback holds the screen weakly and does nothing once it
                                   // is gone.
                                   if (auto me = weak.lock()) me->updateFfpInfo();
                               });
    }
}

void FfpCardInfoViewController::showSelectFfpMile() {
    push(screenForCard<FfpMileViewController>(userFfp_));
}

// Only asks. The request is sent from alertViewClickedButtonAtIndex, where index 1 is "确定" and
// "取消" sends nothing.
void FfpCardInfoViewController::deleteFfpByID() {
    UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, std::string("确定要删除吗？"),
                                            std::weak_ptr<ui::AlertViewDelegate>(self<FfpCardInfoViewController>()),
                                            std::string("取消"), {"确定"});
}

void FfpCardInfoViewController::alertViewClickedButtonAtIndex(ui::AlertView&, long index) {
    if (index == 1 && userFfp_) send(ffpCalls::kDeleteFfp, ns::Value::dictionary({{"ffpId", userFfp_->fid}}), 2);
}

// The settings page gets the same card object, not a copy.
void FfpCardInfoViewController::goToFfpSet() {
    auto set = FfpSetViewController::create();
    set->setFfp(userFfp_);
    push(set);
}

void FfpCardInfoViewController::onBackButtonClicked() {
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}

// Without a card the airline code is sent as an empty string.
void FfpCardInfoViewController::getFfpPrivilege() {
    send(ffpCalls::kPrivilege, ns::Value::dictionary({{"airlineCode", userFfp_ ? userFfp_->ffpAirline : ""}}), 2);
}
