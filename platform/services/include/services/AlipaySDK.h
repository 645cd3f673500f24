#pragma once
// The payment service's client: its two result processors for the URLs it
// returns with. The stand-in reads the result from the URL's query pairs
// (percent-decoded; "resultCode", "authCode", "result", "resultStatus"), as
// the real client would hand them over. Each authorisation it starts carries
// a fresh state, which its answer brings back as the pair "state":
//   <scheme>://safepay/?result=...&state=S
//   <scheme>://platformapi/auth?resultCode=200&authCode=C&state=S

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ns/Object.h"
#include "ns/Value.h"

namespace alipay {

class Service : public ns::Object {
    ZEL_OBJECT(Service, ns::Object)
public:
    using Callback = std::function<void(const ns::Value& result)>;
    static std::shared_ptr<Service> defaultService();

    // Starts an authorisation with the signed request; the answer that comes
    // back through the program's scheme (processAuth_V2Result) with this
    // authorisation's state goes to the callback, once. A later start
    // replaces an unanswered one.
    void auth_V2WithInfo(const std::string& info, const std::string& scheme, Callback callback);
    bool authorisationPending() const { return static_cast<bool>(pending_); }
    // The state of the pending authorisation; empty when none waits.
    const std::string& pendingState() const { return state_; }
    // Ends the pending authorisation when the state is its own, without
    // calling its callback: for an answer that arrives by the older road.
    bool takePendingAuthorisation(const std::string& state);
    const std::string& lastAuthInfo() const { return lastInfo_; }
    const std::string& lastScheme() const { return lastScheme_; }

    void processAuthResult(const std::string& url, const Callback& standbyCallback);
    // To the pending authorisation's callback when one waits and the answer
    // carries its state, else to the standby.
    void processAuth_V2Result(const std::string& url, const Callback& standbyCallback);
    int processedCount() const { return processed_; }

    // The query pairs of a URL as a dictionary (percent-decoded).
    static ns::Value resultFromURL(const std::string& url);

private:
    int processed_ = 0;
    Callback pending_;
    std::string state_;
    std::string lastInfo_, lastScheme_;
};

}  // namespace alipay

namespace tencent {

// The QQ client's open-URL entry.
class OAuth {
public:
    OAuth() = delete;
    // Keeps the URL as the last one and hands it to the pending authorisation
    // (TencentOAuth).
    static bool HandleOpenURL(const std::string& url);
    static std::optional<std::string> lastHandledURL();
    static bool handlePendingAuthorization(const std::string& url);
};

}  // namespace tencent
