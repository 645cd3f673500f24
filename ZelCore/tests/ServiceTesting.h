#pragma once
// Helpers of the envelope and service tests: the sample back end as a child
// process on a free loopback port, a request whose transport can be watched,
// a delegate that records what it hears, and the fixed settings the golden
// envelopes are made with.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ZelCore/Network/ZelService.h"
#include "ZelCore/Network/ZelURLRequest.h"
#include "ns/URLRequest.h"
#include "ns/Value.h"

namespace service_testing {

// The sample back end, started on first use and stopped when the test
// process ends. Its stderr log is on with ZEL_TEST_BACKEND_LOG=1.
class SampleBackendProcess {
public:
    static SampleBackendProcess& shared();
    ~SampleBackendProcess();

    bool running() const { return port_ > 0; }
    int port() const { return port_; }
    // "http://127.0.0.1:PORT"
    std::string origin() const;

private:
    SampleBackendProcess();
    int pid_ = -1;
    int port_ = -1;
};

// A program of this build tree ("tools/call/zelvane-call"), found from the
// test binary's place.
std::string buildTreeProgram(const std::string& relative);

// Runs a program to its end; its exit status (-1 when it could not run).
int runProgram(const std::string& path, const std::vector<std::string>& args, std::string* out,
               double timeoutSeconds = 90);

// A loopback port on which nothing listens.
int closedPort();

// A loopback port that takes connections and never answers.
class SilentServer {
public:
    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    int port() const { return port_; }
    std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    int fd_ = -1;
    int port_ = -1;
};

// Points the settings' API, community and image bases at origin for this test.
void useServer(const std::string& origin);

// The header values every program sets at start, the digest and body-key
// settings of the golden envelopes, the default base URLs.
void useGoldenSettings();

// The body key of the settings, as the server deciphers with it.
std::optional<std::string> bodyKey();

// The envelope the request would post: its URL's "encrypt" flag and the
// JSON of its body, deciphered when the flag is 1.
struct PostedEnvelope {
    std::string url;
    int encrypt = -1;
    std::string bodyText;  // as sent (Base64 lines when enciphered)
    ns::Value envelope;    // parsed JSON, absent when it does not read
};
PostedEnvelope postedEnvelope(const ns::URLRequest& request);

// A request that keeps what it would post; forward also sends it.
class CapturingURLRequest : public ZelURLRequest {
    ZEL_OBJECT(CapturingURLRequest, ZelURLRequest)
public:
    std::optional<ns::URLRequest> sent;
    bool forward = false;

protected:
    std::shared_ptr<ns::URLConnection> openConnection(const ns::URLRequest& request) override;
};

// The extensions' request road as their tests set it up: the app group
// named, the golden settings, the sample back end as the server, and every
// request the extensions make kept in requests (and still sent). A failure
// when the back end did not start.
bool useBackendForExtensions(std::vector<std::shared_ptr<CapturingURLRequest>>& requests);

// Records every callback in order: "start", "finish", "fail", "cancel".
class RecordingDelegate : public ns::Object, public ZelServiceDelegate {
    ZEL_OBJECT(RecordingDelegate, ns::Object)
public:
    void serviceDidStartLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;

    bool ended() const;
    std::string joined() const;

    std::vector<std::string> events;
    ns::Value data;
    ns::ErrorPtr error;
    // Number of services in the registry while each callback ran.
    std::vector<std::size_t> registrySizes;
};

// Descriptor {"API": number, "APIKey": name}.
ns::Value descriptor(long number, const std::string& name);

// Starts one call through a new service; the registry keeps the service.
void startCall(const ns::Value& api, ns::Value& body, const std::shared_ptr<ZelURLRequest>& request,
               const std::shared_ptr<RecordingDelegate>& delegate, long loadingType = 2);

// Runs the main loop until the delegate has heard its last callback (or
// realSeconds have passed); true when it has.
bool runUntilEnded(const RecordingDelegate& delegate, double realSeconds = 10);

std::size_t registrySize();

// The reply with every list directly in its "presp"."pdata" grown to n items
// (copies of its first), as a hostile server sends it.
ns::Value withListsGrown(const ns::Value& reply, std::size_t n);
// The length of the longest list anywhere in the value.
std::size_t longestList(const ns::Value& value);

// A way a call ends without a reply its screen can read, as a request
// entry's adapter hears it from the service: lost on its way, answered with
// what is no reply, or with the back end's error block (which says why, or
// nothing). end() plays it to the adapter, for a service of the call's API.
struct UnreadableEnding {
    const char* what;
    std::function<void(ZelServiceDelegate& adapter, const std::shared_ptr<ZelService>& service)> end;
    bool lost;                  // no reply came at all
    std::string serverMessage;  // what the error block says; "" for none
};
std::vector<UnreadableEnding> unreadableEndings();

}  // namespace service_testing
