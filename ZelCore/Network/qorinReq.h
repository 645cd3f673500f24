#pragma once
// The running header state of the server envelope: the values the last call
// used, so that a body lacking one sends the value of an earlier call.
// Made from ZelCore at first use; every send merges its body in (upDate).
// A missing field is nullopt, distinct from an empty text.

#include <memory>
#include <optional>
#include <string>

#include "ns/Object.h"
#include "ns/Value.h"

class qorinReq : public ns::Object {
    ZEL_OBJECT(qorinReq, ns::Object)
public:
    // Seeds rpver, rcver and rchannel from ZelCore at that moment, rpid
    // "100001" and rkey the creation instant ("yyyy-MM-dd HH:mm:ss +0000", UTC).
    static std::shared_ptr<qorinReq> getQorinReq();
    static void releaseQorinReq();

    // Stores each of "rpver", "rcver", "rpversion" (into rpver), "rchannel",
    // "rpid", "rkey", "rsid", "rcid" that the body holds, in that order. Text
    // is taken as it is, a number as its text; nil and other kinds are skipped.
    void upDate(const ns::Value& body);

    const std::optional<std::string>& rpver() const { return rpver_; }
    void setRpver(std::optional<std::string> v) { rpver_ = std::move(v); }
    const std::optional<std::string>& rcver() const { return rcver_; }
    void setRcver(std::optional<std::string> v) { rcver_ = std::move(v); }
    const std::optional<std::string>& rchannel() const { return rchannel_; }
    void setRchannel(std::optional<std::string> v) { rchannel_ = std::move(v); }
    const std::optional<std::string>& rpid() const { return rpid_; }
    void setRpid(std::optional<std::string> v) { rpid_ = std::move(v); }
    const std::optional<std::string>& rkey() const { return rkey_; }
    void setRkey(std::optional<std::string> v) { rkey_ = std::move(v); }
    const std::optional<std::string>& rcid() const { return rcid_; }
    void setRcid(std::optional<std::string> v) { rcid_ = std::move(v); }
    const std::optional<std::string>& rsid() const { return rsid_; }
    void setRsid(std::optional<std::string> v) { rsid_ = std::move(v); }

private:
    std::optional<std::string> rpver_;
    std::optional<std::string> rcver_;
    std::optional<std::string> rchannel_;
    std::optional<std::string> rpid_;
    std::optional<std::string> rkey_;
    std::optional<std::string> rcid_;
    std::optional<std::string> rsid_;
};
