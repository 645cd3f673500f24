#include "app/ffp/FfpSetViewController.h"

#include <cmath>

#include "ZelCore/Models/ServerReply.h"
#include "app/ffp/EditFfpCardViewController.h"
#include "app/ffp/FfpCalls.h"
#include "app/ffp/FfpDataManager.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/ZelTitleContentCell.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "app/widgets/RoundRectTitleButton.h"

ZEL_DEFINE_CLASS(FfpSetViewController, [](auto& c) {
    using S = FfpSetViewController;
    c.property("ffp", &S::ffp, &S::setFfp);
})

void FfpSetViewController::viewDidLoad() {
    FfpScreen::viewDidLoad();
    setTitle("常客卡设置");
    tableView_ = ui::TableView::createWithFrame(ZelExtend::clientRect(*this), ui::TableViewStyle::Plain);
    tableView_->setBackgroundColor(ui::Color::clearColor());
    tableView_->setBackgroundView(nullptr);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self<FfpSetViewController>()));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self<FfpSetViewController>()));
    auto footer = ui::View::createWithFrame({0, 0, tableView_->bounds().size.width, 90});
    auto edit = std::make_shared<RoundRectTitleButton>();
    edit->initPlainWithFrame(RoundRectTitleButton::defaultRectAtTop(30));
    edit->setTitle(std::string("编辑常客卡"), ui::ControlStateNormal);
    zelAddAction(*edit, zelAction(self<FfpSetViewController>(), &FfpSetViewController::editCard));
    footer->addSubview(edit);
    tableView_->setTableFooterView(footer);
    view()->addSubview(tableView_);
}

long FfpSetViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) { return 2; }

std::optional<double> FfpSetViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return ZelScreenMetrics::screenHeight() >= 667 ? std::floor(53 * ZelScreenMetrics::screenWidth() / 320) : 53;
}

ui::TableViewCellPtr FfpSetViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                          const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<ZelTitleContentCell>(table.dequeueReusableCellWithIdentifier("FfpSettingsCell"));
    if (!cell) {
        cell = ZelTitleContentCell::createWithStyle<ZelTitleContentCell>(ui::TableViewCellStyle::Default,
                                                                         "FfpSettingsCell");
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->arrowImg()->setHidden(true);
        cell->titleLabel()->setFrame(AdaptiveRectMake(27, 6, 140, 53));
        auto sw = ui::Switch::createWithFrame(AdaptiveRectMake(238, 14, 68, 27));
        sw->setTag(kSwitchTag);
        sw->setOn(false);
        std::weak_ptr<FfpSetViewController> weak = self<FfpSetViewController>();
        sw->addTarget(
            [weak](ui::Control&) {
                if (auto me = weak.lock()) me->switchAction();
            },
            ui::ControlEventValueChanged);
        cell->contentView()->addSubview(sw);
    }
    auto sw = std::dynamic_pointer_cast<ui::Switch>(cell->contentView()->viewWithTag(kSwitchTag));
    auto store = FfpDataManager::sharedInstance();
    const std::int64_t fid = ffp_ ? ffp_->fid : 0;
    if (path.row == 0) {
        cell->titleLabel()->setText("常客卡卡号加密");
        numberSwitch_ = sw;
        if (sw) sw->setOn(ffp_ && !ffp_->ffpNum.empty() && store->needEncryptFfpNo(fid));
    } else {
        cell->titleLabel()->setText("里程加密");
        mileageSwitch_ = sw;
        if (sw) sw->setOn(store->needEncryptMileage(fid));
    }
    return cell;
}

void FfpSetViewController::switchAction() {
    if (!ffp_) return;
    const bool number = numberSwitch_ && numberSwitch_->isOn();
    const bool mileage = mileageSwitch_ && mileageSwitch_->isOn();
    // Refused unsent for want of a network: the switches follow the stored flags again.
    if (!send(ffpCalls::kUpdateFfpSet,
              ns::Value::dictionary({{"needEnFfpNo", number ? "1" : "0"},
                                     {"needEnMileage", mileage ? "1" : "0"},
                                     {"ffpAirline", ffp_->ffpAirlineCode}}),
              2))
        updateFfpSetFailed();
}

void FfpSetViewController::replyArrived(long api, const ns::Value& reply) {
    if (api == ffpCalls::kUpdateFfpSet) getUpdateSetSuccess(reply);
}

void FfpSetViewController::callEnded(long api, bool) {
    if (api == ffpCalls::kUpdateFfpSet) updateFfpSetFailed();
}

void FfpSetViewController::getUpdateSetSuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    const ns::Value& success = r.success()["success"];
    if (!r.succeeded() || !success.isString() || success.asString() != "1" || !ffp_) {
        updateFfpSetFailed();
        return;
    }
    auto store = FfpDataManager::sharedInstance();
    store->setNeedEncryptFfpNo(numberSwitch_ && numberSwitch_->isOn() ? "1" : "0", ffp_->fid);
    store->setNeedEncryptMileage(mileageSwitch_ && mileageSwitch_->isOn() ? "1" : "0", ffp_->fid);
}

void FfpSetViewController::updateFfpSetFailed() {
    auto store = FfpDataManager::sharedInstance();
    const std::int64_t fid = ffp_ ? ffp_->fid : 0;
    if (numberSwitch_) numberSwitch_->setOn(store->needEncryptFfpNo(fid));
    if (mileageSwitch_) mileageSwitch_->setOn(store->needEncryptMileage(fid));
    UIAlertViewUtil::showAlertViewWithTitle(std::string("常客卡设置"), std::string("修改常客卡设置失败"), {},
                                            std::string("确定"));
}

void FfpSetViewController::editCard() {
    push(screenForCard<EditFfpCardViewController>(ffp_));
}
