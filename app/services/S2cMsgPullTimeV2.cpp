#include "app/services/S2cMsgPullTimeV2.h"

ZEL_DEFINE_CLASS(S2cMsgPullTimeV2)

void S2cMsgPullTimeV2::initWithData(const ns::Value& data) {
    msgPullStartTime_ = data["msgPullStartTime"];
    msgPullEndTime_ = data["msgPullEndTime"];
    msgPullIntervalTime_ = data["msgPullIntervalTime"];
}
