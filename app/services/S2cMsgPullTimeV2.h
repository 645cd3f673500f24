#pragma once
// Start, end and interval times of message pulling (start-up configuration).

#include <cstdint>
#include <memory>

#include "ns/Object.h"
#include "ns/Value.h"

class S2cMsgPullTimeV2 : public ns::Object {
    ZEL_OBJECT(S2cMsgPullTimeV2, ns::Object)
public:
    static std::shared_ptr<S2cMsgPullTimeV2> createWithData(const ns::Value& data) {
        auto r = create();
        r->initWithData(data);
        return r;
    }
    virtual void initWithData(const ns::Value& data);

    // What the reply holds under "msgPullStartTime"; absent when missing.
    const ns::Value& msgPullStartTime() const { return msgPullStartTime_; }
    void setMsgPullStartTime(ns::Value v) { msgPullStartTime_ = std::move(v); }
    // What the reply holds under "msgPullEndTime"; absent when missing.
    const ns::Value& msgPullEndTime() const { return msgPullEndTime_; }
    void setMsgPullEndTime(ns::Value v) { msgPullEndTime_ = std::move(v); }
    // What the reply holds under "msgPullIntervalTime"; absent when missing.
    const ns::Value& msgPullIntervalTime() const { return msgPullIntervalTime_; }
    void setMsgPullIntervalTime(ns::Value v) { msgPullIntervalTime_ = std::move(v); }

private:
    ns::Value msgPullStartTime_;
    ns::Value msgPullEndTime_;
    ns::Value msgPullIntervalTime_;
};
