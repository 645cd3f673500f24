#pragma once
// The chat service's client (WXApi): registration, the installed flag, the
// open-URL entry that turns the service's return URL into a response, and
// sending requests. The stand-in keeps what it was given; tests play the
// service through respondWithURL-shaped URLs ("<appId>://oauth?code=&state=",
// "<appId>://pay?errCode=", "<appId>://send?errCode=") or deliver().

#include <optional>
#include <string>
#include <vector>

#include "ns/Value.h"

namespace wx {

// BaseResp and its kinds (SendMessageToWXResp, SendAuthResp, PayResp).
struct Response {
    enum class Kind { SendMessage, Auth, Pay };
    Kind kind = Kind::SendMessage;
    int errCode = 0;
    std::string code;   // Auth: empty when the user refused
    std::string state;  // Auth: the state of the request it answers
};

// A request the program sent (SendAuthReq, SendMessageToWXReq), as a record:
// "kind" ("auth" / "message") and its fields.
using Request = ns::Value;

class ApiDelegate {
public:
    virtual ~ApiDelegate() = default;
    virtual void onReq(const ns::Value& request) { (void)request; }
    virtual void onResp(const Response& response) { (void)response; }
};

class Api {
public:
    Api() = delete;
    // True when the id is not empty.
    static bool registerApp(const std::string& appId);
    // The id of the last registration, if any (reset between tests).
    static std::optional<std::string> registeredAppId();

    static bool isWXAppInstalled();
    static void setAppInstalledForTesting(bool installed);

    // Takes a URL whose scheme is the registered id and tells the delegate
    // the response it carries. False for any other URL.
    static bool handleOpenURL(const std::string& url, ApiDelegate* delegate);
    // Records the request; false when the chat application is not installed.
    static bool sendReq(const Request& request);
    static std::vector<Request> sentRequests();
};

}  // namespace wx
