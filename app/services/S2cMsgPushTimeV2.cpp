#include "app/services/S2cMsgPushTimeV2.h"

ZEL_DEFINE_CLASS(S2cMsgPushTimeV2)

void S2cMsgPushTimeV2::initWithData(const ns::Value& data) {
    msgPushStartTime_ = data["msgPushStartTime"];
    msgPushEndTime_ = data["msgPushEndTime"];
}
