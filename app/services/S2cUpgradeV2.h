#pragma once
// An upgrade notice of the start-up configuration.

#include <cstdint>
#include <memory>

#include "ns/Object.h"
#include "ns/Value.h"

class S2cUpgradeV2 : public ns::Object {
    ZEL_OBJECT(S2cUpgradeV2, ns::Object)
public:
    static std::shared_ptr<S2cUpgradeV2> createWithData(const ns::Value& data) {
        auto r = create();
        r->initWithData(data);
        return r;
    }
    virtual void initWithData(const ns::Value& data);

    std::int32_t upgradeType() const { return upgradeType_; }
    void setUpgradeType(std::int32_t v) { upgradeType_ = v; }
    // What the reply holds under "upgradeMsg"; absent when missing.
    const ns::Value& upgradeMsg() const { return upgradeMsg_; }
    void setUpgradeMsg(ns::Value v) { upgradeMsg_ = std::move(v); }
    // What the reply holds under "summary"; absent when missing.
    const ns::Value& summary() const { return summary_; }
    void setSummary(ns::Value v) { summary_ = std::move(v); }

private:
    std::int32_t upgradeType_ = 0;
    ns::Value upgradeMsg_;
    ns::Value summary_;
};
