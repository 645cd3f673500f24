#pragma once
// Start and end times of pushes (start-up configuration).

#include <cstdint>
#include <memory>

#include "ns/Object.h"
#include "ns/Value.h"

class S2cMsgPushTimeV2 : public ns::Object {
    ZEL_OBJECT(S2cMsgPushTimeV2, ns::Object)
public:
    static std::shared_ptr<S2cMsgPushTimeV2> createWithData(const ns::Value& data) {
        auto r = create();
        r->initWithData(data);
        return r;
    }
    virtual void initWithData(const ns::Value& data);

    // What the reply holds under "msgPushStartTime"; absent when missing.
    const ns::Value& msgPushStartTime() const { return msgPushStartTime_; }
    void setMsgPushStartTime(ns::Value v) { msgPushStartTime_ = std::move(v); }
    // What the reply holds under "msgPushEndTime"; absent when missing.
    const ns::Value& msgPushEndTime() const { return msgPushEndTime_; }
    void setMsgPushEndTime(ns::Value v) { msgPushEndTime_ = std::move(v); }

private:
    ns::Value msgPushStartTime_;
    ns::Value msgPushEndTime_;
};
