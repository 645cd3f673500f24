#pragma once
// Stands between one running call of the phone program and its caller. The
// request entry makes one per call sent and gives it to the service object
// as the delegate; the adapter holds the caller's delegate and keeps itself
// (and so the caller's delegate) alive in a process-wide live list until the
// call has ended. Every outcome passes through it first:
//   - a server error block becomes the program-wide reaction: the upgrade
//     demand (an alert whose tap opens the store page and ends the program),
//     the expired session (the whole logout, and one alert at a time whose
//     tap returns home and opens the login; from the splash screen straight
//     home), or the one-at-a-time alert of any other error;
//   - a reply without data becomes a failure with a notice, and a call that
//     got no reply at all (timed out, refused, cut off, a certificate
//     refused) shows the notice of a weak network;
//   - a call asked under another session than the one in use at its end
//     (the traveller logged out, or another account logged in) ends as
//     cancelled: the old account's reply is neither shown nor stored;
//   - the re-install reply stores the client and device identifiers, sends
//     the push device token and lets the calls that waited in the install
//     queue go again (or fail once each when no client identifier came).
// The caller hears exactly one ending, and a failure always has an error.
// Main thread.

#include <cstddef>
#include <memory>
#include <string>

#include "ZelCore/Network/ZelService.h"
#include "ns/Object.h"
#include "ns/Value.h"

class ZelRequestAdapter : public ns::Object, public ZelServiceDelegate {
    ZEL_OBJECT(ZelRequestAdapter, ns::Object)
public:
    // Alert tags.
    static constexpr long kUpgradeAlertTag = 10000;
    static constexpr long kSessionAlertTag = 20000;
    static constexpr long kErrorAlertTag = 30000;

    // The delegate may be none.
    static std::shared_ptr<ZelRequestAdapter> createWithDelegate(std::shared_ptr<ZelServiceDelegate> delegate);

    // Joins the live list (made first when needed).
    void requestWillStart();
    // Leaves it.
    void requestFinished();
    // The live list, made when it does not exist yet.
    static void addRequest();
    static std::size_t liveCount();

    void serviceDidStartLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;

    // A button of one of the adapters' alerts, by the alert's tag.
    static void alertViewClickedButtonAtIndex(long tag, long buttonIndex);

    // The server has ended the session, whoever heard it (an error block, the
    // home data of a home page or of the watch): the one whole logout, then,
    // when told to and no session alert shows yet, the session alert with the
    // server's message (without one, kSessionEndedMessage).
    static constexpr const char* kSessionEndedMessage = "会话过期，请重新登录";
    static void sessionEnded(const std::string& message, bool tell = true);
    // Home data ("pdata" of the home call) saying so: "loginstatus" 0 while
    // this phone holds a session.
    static bool homeDataEndSession(const ns::Value& homeData);

    // Stores the identifiers of a parsed re-install reply and, when both
    // stores succeed and the client identifier is a usable one, sends the
    // device-token call with this adapter as its delegate. True when both
    // were stored.
    bool processReInstall(const ns::Value& reply);

    const std::shared_ptr<ZelServiceDelegate>& delegate() const { return delegate_; }

private:
    // Settles the install queue after an install or re-install call, then
    // leaves the live list.
    void endCall(const std::shared_ptr<ZelService>& service, bool success);
    // The reactions to a reply's error block.
    void handleErrorBlock(const std::shared_ptr<ZelService>& service, const ns::Value& errorBlock);

    // The call was asked under another session than the one in use now.
    bool askedUnderAnotherSession(const std::shared_ptr<ZelService>& service) const;

    std::shared_ptr<ZelServiceDelegate> delegate_;
    std::string session_;  // the session in use when the call was made
};
