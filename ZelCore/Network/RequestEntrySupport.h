#pragma once
// What the phone program's request entry and the extensions' entry share
// besides the install queue itself (ServiceQueue): the network test, the
// request body with the identifiers, the re-install call's parameters, the
// queued call's delegate, and the errors both entries hand to delegates.

#include <memory>
#include <optional>
#include <string>

#include "ZelCore/Network/ZelService.h"
#include "ns/Dispatch.h"
#include "ns/Error.h"
#include "ns/Value.h"

namespace request_entry {

// Errors of domain "error" (ZelService::kErrorDomain) besides the
// transport's time-out (1): a call that waited for a re-install which
// brought no client identifier, and an install call sent while another runs.
inline constexpr long kReplyWithoutDataErrorCode = 1;
inline constexpr long kInstallFailedErrorCode = 4;
inline constexpr long kInstallRunningErrorCode = 5;

inline constexpr long kInstallApi = 0;
inline constexpr long kReInstallApi = 1;
inline constexpr const char* kReInstallApiKey = "API_SYSTEM_REINSTALL";

// Where the install step runs: off the main thread, one step at a time, so
// that calls wait in the queue in the order they were made.
ns::DispatchQueuePtr installStepQueue();

// True when the internet as a whole (0.0.0.0) is reachable without a
// connection first.
bool connectedToNetwork();

// Present only when longer than one character.
bool isIdentifierPresent(const std::optional<std::string>& identifier);

// {"rparams": params} with "rcid", "rsid" and "rcuuid", in that order, each
// when present.
ns::Value makeBody(const ns::Value& params, const std::optional<std::string>& clientID,
                   const std::optional<std::string>& sid, const std::optional<std::string>& cuuid);

// {"API": 1, "APIKey": "API_SYSTEM_REINSTALL"}.
ns::Value reInstallDescriptor();
// "rdevicetoken" (the standard default "device_token", when set) and
// "ostype" (device model and system version).
ns::Value reInstallParameters();

// The call's descriptor {"API", "APIKey"} from a queued call.
ns::Value queuedDescriptor(const ns::Value& queuedCall);
// A queued call (ServiceQueue::makeEntry). A delegate that is no ns::Object
// is held by a small forwarding object.
ns::Value makeQueuedCall(long zelAPI, const std::string& apiKey, const ns::Value& params,
                         const std::shared_ptr<ZelServiceDelegate>& delegate, long loadingType);
std::shared_ptr<ZelServiceDelegate> queuedDelegate(const ns::Value& queuedCall);
// The queued call's ending when its install failed: with a service object
// that names the call but was never sent, its delegate hears
// serviceDidStartLoad at once and serviceDidFailLoadWithError
// (kInstallFailedErrorCode) on a later turn of the main run loop.
void failQueuedCall(const ns::Value& queuedCall);
// The same, with another error, for a call that is refused unsent.
void failUnsentCall(const ns::Value& api, long loadingType, const std::shared_ptr<ZelServiceDelegate>& delegate,
                    ns::ErrorPtr error);

ns::ErrorPtr makeError(long code);
// A server error block as an error of the program's own domain: its
// "pcode" and, when given, "pmessage".
ns::ErrorPtr serverError(const ns::Value& errorBlock);
// The reply's "perror" when it is a non-empty dictionary, else absent.
ns::Value errorBlockOf(const ns::Value& reply);
// What the reply's error block says: its "pmessage" when that is a text with
// characters; none without a block or a message.
std::optional<std::string> errorBlockMessage(const ns::Value& reply);

// A call that found no server (nothing listening, no such host) names that
// server in one warning, the first time in the run; one whose server's
// certificate was refused, or with which no secure connection could be made,
// in another: the screens' notice cannot say which server, or why. Main
// thread.
void warnOfFailedConnection(const ns::ErrorPtr& error);

}  // namespace request_entry
