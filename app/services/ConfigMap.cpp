#include "app/services/ConfigMap.h"

ZEL_DEFINE_CLASS(ConfigMap)

void ConfigMap::initWithData(const ns::Value& data) {
    annualReportTitle = data["annualReportTitle"];
    annualReportUrl = data["annualReportUrl"];
    zelvaneSlidingMenuInfoList.clear();
    const ns::Value& menus = data["zelvaneSlidingMenuInfoList"];
    for (std::size_t i = 0; menus.isArray() && i < menus.count() && i < kMaxMenuRows; ++i)
        zelvaneSlidingMenuInfoList.push_back(ZelvaneSlidingMenuInfo::createWithData(menus[i]));
    activity2013Flag = data["activity2013Flag"].intValue();
    arcFlag = data["arc_flag"].intValue();
    ckiForOthersFlag = data["ckiForOthersFlag"].intValue();
    msgPullTime = data.contains("msgPullTime") ? S2cMsgPullTimeV2::createWithData(data["msgPullTime"]) : nullptr;
    msgPushTime = data.contains("msgPushTime") ? S2cMsgPushTimeV2::createWithData(data["msgPushTime"]) : nullptr;
    openFireIp = data["openFireIp"].intValue();
    popularizeFlag = data["popularizeFlag"].intValue();
    popularizeUrl = data["popularizeUrl"];
    popularizeDesc = data["popularizeDesc"];
    popularizeKey = data["popularizeKey"];
    cobubSwitch = data["cobubSwitch"];
    zelFordSwitch = data["zelFordSwitch"];
    proFordSwitch = data["proFordSwitch"];
    upgrade = data.contains("upgrade") ? S2cUpgradeV2::createWithData(data["upgrade"]) : nullptr;
    ejabberdIp = data["ejabberdIp"];
}
