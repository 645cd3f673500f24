#include "app/ffp/AddMileViewController.h"

#include <cstdio>

#include "ZelCore/Models/ReplyValues.h"
#include "ZelCore/Models/ServerReply.h"
#include "app/ffp/FfpCalls.h"
#include "app/ffp/ManMileListViewController.h"
#include "app/ffp/MileInputViewController.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "ns/Log.h"
#include "ui/Font.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

ZEL_DEFINE_CLASS(AddMileViewController, [](auto& c) {
    using S = AddMileViewController;
    c.property("userFfp", &S::userFfp, &S::setUserFfp);
})

void AddMileViewController::viewDidLoad() {
    MileTableScreen::viewDidLoad();
    setTitle("补登里程");
    navigationItem()->setRightBarButtonItem(qorinBarButton::defaultBarButtonItem(
        "补登记录", zelAction(self<AddMileViewController>(), &AddMileViewController::addMileRecord)));
    noResult_ = ResultView::createWithFrame(view()->bounds(), nullptr, "未能自动提取该常客卡可补登的里程",
                                            std::string("你可选择手动补登"));
    noResult_->imageView()->setImage(ui::Image::imageNamed("ffp_noresult"));
    noResult_->button()->setTitle(std::string("手动补登"), ui::ControlStateNormal);
    zelAddAction(*noResult_->button(), zelAction(self<AddMileViewController>(), &AddMileViewController::manAddMile));
    noResult_->setHidden(true);
    buildStrip("为您自动提取该常客卡可补登的里程如下所示:", kStripHeight * ZelScreenMetrics::scaleY());
    stripLabel_->setFrame(strip_->bounds());
    stripLabel_->setTextAlignment(ui::TextAlignment::Center);
    stripLabel_->setTextColor(qorinColor::hexColor("#4ca920"));
    stripLabel_->setFont(ui::Font::fontWithName("Courier New", ZelScreenMetrics::fontSize320(14)));
    view()->addSubview(noResult_);
    send(ffpCalls::kAutoMakeUp, ns::Value::dictionary({{"ffpno", userFfp_ ? userFfp_->ffpNum : ""},
                                                       {"aircode", userFfp_ ? userFfp_->ffpAirlineCode : ""}}));
}

void AddMileViewController::addMileRecord() {
    if (auto* nav = navigationController())
        nav->pushViewController(screenForCard<ManMileListViewController>(userFfp_), true);
}

void AddMileViewController::manAddMile() {
    if (auto* nav = navigationController())
        nav->pushViewController(screenForCard<MileInputViewController>(userFfp_), true);
}

void AddMileViewController::tableViewDidSelectRowAtIndexPathWithObject(ui::TableView&, const ui::IndexPath&,
                                                                       const ns::Value& object) {
    auto record = object.objectAs<MileRecordModel>();
    if (!record) return;
    selected_ = record;
    conform();
}

void AddMileViewController::conform() {
    UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, std::string("确定要添加吗？"),
                                            std::weak_ptr<ui::AlertViewDelegate>(self<AddMileViewController>()),
                                            std::string("取消"), {"确定"});
}

void AddMileViewController::alertViewClickedButtonAtIndex(ui::AlertView&, long index) {
    if (index == 1) submit();
}

void AddMileViewController::submit() {
    if (!selected_) return;
    const auto& r = *selected_;
    send(ffpCalls::kMakeUp, ns::Value::dictionary({{"flightNo", r.flightNo.value_or("")},
                                                   {"ffpno", userFfp_ ? userFfp_->ffpNum : ""},
                                                   {"flightDate", r.flightDate.value_or("")},
                                                   {"deptCode", r.deptCode.value_or("")},
                                                   {"classType", r.classType.value_or("")},
                                                   {"destCode", r.destCode.value_or("")},
                                                   {"mode", "0"},
                                                   {"seqid", r.seqid.value_or("")}}));
}

void AddMileViewController::replyArrived(long api, const ns::Value& reply) {
    if (api == ffpCalls::kAutoMakeUp) {
        const auto list = fillRows(reply, true, "可补登里程获取失败，请稍后再试");
        if (!list) return;
        if (list->count() > 0) {
            tableView()->reloadData();
        } else {
            strip_->removeFromSuperview();
            noResult_->setHidden(false);
            view()->bringSubviewToFront(noResult_.get());
        }
    } else if (api == ffpCalls::kMakeUp) {
        const ServerReply r(reply);
        if (ffpCalls::failedWithAlert(r, "补登失败，请稍后再试")) return;
        const ns::Value& pdata = r.success();
        // Accepted (1): the traveller is told where the claim now is.
        const std::string why = pdata["resultMsg"].stringValue();
        ffpCalls::alert(reply_values::code(pdata["resultCode"]) == 1 ? std::string(kClaimSent)
                        : why.empty()                                ? std::string("补登失败，请稍后再试")
                                                                     : why);
    }
}

void AddMileViewController::callFailed(long api) {
    if (api == ffpCalls::kAutoMakeUp || api == ffpCalls::kMakeUp) ns::logDebug(" API_GETAUTOMAKEUP failure\n");
}

std::optional<double> AddMileViewController::tableViewHeightForFooterInSection(ui::TableView&, long) {
    return 60 * ZelScreenMetrics::scaleY();
}

ui::ViewPtr AddMileViewController::tableViewViewForFooterInSection(ui::TableView& table, long) {
    const double W = table.bounds().size.width, sx = ZelScreenMetrics::scaleX();
    auto footer = ui::View::createWithFrame({0, 0, W, 60 * ZelScreenMetrics::scaleY()});
    auto link = ui::Button::buttonWithType(ui::ButtonType::Custom);
    link->setFrame({W - 110 * sx, 15, 100 * sx, 30});
    auto text = ui::Label::createWithFrame({0, 0, 70 * sx, 30});
    text->setText("手动补登");
    auto arrow = ui::Label::createWithFrame({70 * sx, 0, 20 * sx, 30});
    arrow->setText("→");
    arrow->setFont(ui::Font::boldSystemFontOfSize(ZelScreenMetrics::fontSize320(15)));
    for (const auto& l : {text, arrow}) {
        l->setTextColor(qorinColor::hexColor("#4ca920"));
        l->setBackgroundColor(ui::Color::clearColor());
        l->setUserInteractionEnabled(false);
        link->addSubview(l);
    }
    text->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(15)));
    zelAddAction(*link, zelAction(self<AddMileViewController>(), &AddMileViewController::manAddMile));
    footer->addSubview(link);
    return footer;
}
