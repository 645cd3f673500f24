#pragma once
// The core library's configuration: the protocol version, client version,
// channel and language that each program sets once at start, before its
// first server call. The running header state (qorinReq) is seeded from it.

#include <memory>
#include <optional>
#include <string>

#include "ns/Object.h"

class ZelCore : public ns::Object {
    ZEL_OBJECT(ZelCore, ns::Object)
public:
    static std::shared_ptr<ZelCore> sharedInstance();
    // Forgets the instance; the next sharedInstance() makes a new, empty one.
    static void releaseInstance();
    static void testWorkable() {}

    const std::optional<std::string>& rpVer() const { return rpVer_; }
    void setRpVer(std::optional<std::string> v) { rpVer_ = std::move(v); }
    const std::optional<std::string>& rcVer() const { return rcVer_; }
    void setRcVer(std::optional<std::string> v) { rcVer_ = std::move(v); }
    const std::optional<std::string>& rcChannel() const { return rcChannel_; }
    void setRcChannel(std::optional<std::string> v) { rcChannel_ = std::move(v); }
    // Nothing sets it, so the envelope never carries "lang".
    const std::optional<std::string>& lang() const { return lang_; }
    void setLang(std::optional<std::string> v) { lang_ = std::move(v); }

private:
    std::optional<std::string> rpVer_;
    std::optional<std::string> rcVer_;
    std::optional<std::string> rcChannel_;
    std::optional<std::string> lang_;
};
