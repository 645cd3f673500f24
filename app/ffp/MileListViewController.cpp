#include "app/ffp/MileListViewController.h"

#include <cstdio>

#include "app/ffp/FfpCalls.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "ns/Log.h"

ZEL_DEFINE_CLASS(MileListViewController, [](auto& c) {
    using S = MileListViewController;
    c.property("userFfp", &S::userFfp, &S::setUserFfp);
})

void MileListViewController::viewDidLoad() {
    MileTableScreen::viewDidLoad();
    setTitle("里程记录");
    buildStrip("", 0);
    stripLabel_->setTextColor(qorinColor::hexColor("#53ab3a"));
    send(ffpCalls::kMileageList, ns::Value::dictionary({{"aircode", userFfp_ ? userFfp_->ffpAirlineCode : ""},
                                                        {"ffpno", userFfp_ ? userFfp_->ffpNum : ""}}));
}

void MileListViewController::replyArrived(long api, const ns::Value& reply) {
    if (api != ffpCalls::kMileageList) return;
    const auto list = fillRows(reply, false, "里程记录获取失败，请稍后再试");
    if (!list) return;
    stripLabel_->setText("总航段数:" + std::to_string(list->count()));
    tableView()->reloadData();
}

void MileListViewController::callFailed(long api) {
    if (api == ffpCalls::kMileageList) ns::logDebug(" API_GETMILEAGELIST failure\n");
}
