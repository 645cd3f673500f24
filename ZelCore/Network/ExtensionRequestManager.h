#pragma once
// The request entry of an extension process (the widget, the watch). Like
// the phone program's entry, but silent: no notices, alerts or loading
// views, no community routing, and the client, session and device
// identifiers come from the app group (ExtensionDataManager), where the phone
// program leaves them. A call without a client identifier waits in the
// install queue (ServiceQueue) behind one re-install call and is sent again
// once the app group holds a client identifier after that call; otherwise it
// fails once. Main thread, except the install step.

#include <functional>
#include <memory>

#include "ZelCore/Network/ZelService.h"
#include "ZelCore/Network/ZelURLRequest.h"
#include "ns/Value.h"

class ExtensionRequestManager {
public:
    ExtensionRequestManager() = delete;

    // Sends one call, or queues it behind the install step. Without a
    // network nothing happens at all. The delegate is not kept: the caller
    // holds it for the length of the call.
    static void invoke(const ns::Value& api, const ns::Value& params,
                       const std::shared_ptr<ZelServiceDelegate>& delegate, long loadingType);

    static bool connectedToNetwork();
    // Queues the call at once and, for the first one, runs the install step
    // (on a global queue), which asks the main thread for the re-install.
    static void syncRequestInstall(const ns::Value& queuedCall);
    // Sends the re-install call (main thread).
    static void requestReInstall(long loadingType);
    // Creates the adapters' live list when it does not exist yet.
    static void addRequest();

    // Tests watch what is posted: the request object of every call sent
    // from now on (nullptr restores the plain ZelURLRequest).
    using RequestFactory = std::function<std::shared_ptr<ZelURLRequest>()>;
    static void setRequestFactory(RequestFactory factory);
    static std::shared_ptr<ZelURLRequest> makeRequest();
};
