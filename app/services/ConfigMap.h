#pragma once
// The online configuration of the start-up reply. Only the two in-car
// switches are read; the rest is kept with the model.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/services/S2cMsgPullTimeV2.h"
#include "app/services/S2cMsgPushTimeV2.h"
#include "app/services/S2cUpgradeV2.h"
#include "app/services/ZelvaneSlidingMenuInfo.h"
#include "ns/Object.h"
#include "ns/Value.h"

class ConfigMap : public ns::Object {
    ZEL_OBJECT(ConfigMap, ns::Object)
public:
    static std::shared_ptr<ConfigMap> createWithData(const ns::Value& data) {
        auto r = create();
        r->initWithData(data);
        return r;
    }
    virtual void initWithData(const ns::Value& data);

    // Text members: what the reply holds, absent when missing.
    ns::Value annualReportTitle, annualReportUrl;
    // The side menu's server rows: a screenful below its own rows.
    static constexpr std::size_t kMaxMenuRows = 20;
    std::vector<std::shared_ptr<ZelvaneSlidingMenuInfo>> zelvaneSlidingMenuInfoList;
    std::int32_t activity2013Flag = 0;
    std::int32_t arcFlag = 0;  // from "arc_flag"
    std::int32_t ckiForOthersFlag = 0;
    std::shared_ptr<S2cMsgPullTimeV2> msgPullTime;  // only when the reply has it
    std::shared_ptr<S2cMsgPushTimeV2> msgPushTime;
    std::int32_t openFireIp = 0;  // a dotted address gives its first number
    std::int32_t popularizeFlag = 0;
    ns::Value popularizeUrl, popularizeDesc, popularizeKey, cobubSwitch;
    ns::Value zelFordSwitch, proFordSwitch;
    std::shared_ptr<S2cUpgradeV2> upgrade;
    ns::Value ejabberdIp;
};
