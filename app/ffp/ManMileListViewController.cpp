#include "app/ffp/ManMileListViewController.h"

#include <cstdio>

#include "app/ffp/FfpCalls.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/Log.h"
#include "ui/Font.h"

ZEL_DEFINE_CLASS(ManMileListViewController, [](auto& c) {
    using S = ManMileListViewController;
    c.property("userFfp", &S::userFfp, &S::setUserFfp);
})

void ManMileListViewController::viewDidLoad() {
    MileTableScreen::viewDidLoad();
    setTitle("补登记录");
    const double foot = kStripHeight * ZelScreenMetrics::scaleY();
    buildStrip("您正在审核的补登里程", foot);
    const cg::Rect client = ZelExtend::clientRect(*this);
    auto note = ui::Label::createWithFrame(
        {15 * ZelScreenMetrics::scaleX(), client.maxY() - foot, client.size.width - 30, foot});
    note->setText("补登成功后,请到“里程记录”查看");
    note->setTextColor(qorinColor::hexColor("#7a7f83"));
    note->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(14)));
    note->setBackgroundColor(ui::Color::clearColor());
    view()->addSubview(note);
    send(ffpCalls::kMakeUpList, ns::Value::emptyDictionary());
}

std::optional<double> ManMileListViewController::tableViewHeightForFooterInSection(ui::TableView&, long) { return 0; }

ui::ViewPtr ManMileListViewController::tableViewViewForFooterInSection(ui::TableView&, long) { return nullptr; }

void ManMileListViewController::replyArrived(long api, const ns::Value& reply) {
    if (api != ffpCalls::kMakeUpList) return;
    const auto list = fillRows(reply, false, "补登记录获取失败，请稍后再试");
    if (!list) return;
    stripLabel_->setText("总航段数:" + std::to_string(list->count()));
    tableView()->reloadData();
}

void ManMileListViewController::callFailed(long api) {
    if (api == ffpCalls::kMakeUpList) ns::logDebug("API_GETMAKEUPLIST failure\n");
}
