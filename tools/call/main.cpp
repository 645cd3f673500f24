// zelvane-call: sends one API through the core library's service object and
// prints the parsed reply as JSON. Exit status: 0 for a reply whose
// "perrcode" is 0 under a 2xx status, 1 for any other reply, 2 for a
// transport failure or a usage error.

#include <cmath>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "ZelCore/Models/BaseResponse.h"
#include "ZelCore/Network/ApiNumbers.h"
#include "ZelCore/Network/ZelService.h"
#include "ZelCore/Network/ZelURLRequest.h"
#include "ZelCore/ZelCore.h"
#include "ZelCore/ZelCoreClasses.h"
#include "common/CommandLine.h"
#include "ns/Bundle.h"
#include "ns/Clock.h"
#include "ns/Json.h"
#include "ns/PropertyList.h"
#include "ns/Settings.h"
#include "ns/URLConnection.h"

namespace zel_call {

// Turns a command line into one service call and waits for it on the event loop. main settles the
// settings and any server override first, because both the request and the address in its messages
// are built from them. It then hands the service a CallRequest, which notes the HTTP status, and a
// CallDelegate, which notes how the call ended. The wait watches the delegate's outcome, and the
// switch after it turns outcome, status and reply into output and an exit status. The listing
// branch shares the settings and the bundle but starts no call.
const tool_cli::Program kProgram = {
    "zelvane-call",
    "usage: zelvane-call [--server URL] [--settings FILE] API_NAME ['{\"param\": \"value\"}']\n"
    "       zelvane-call --list\n"
    "\n"
    "Sends one API call through the core library (the envelope, the digest, the\n"
    "cipher and the 60-second guard of the programs) and prints the reply as JSON.\n"
    "\n"
    "  --server URL     the back end for this run, e.g. http://127.0.0.1:8600 (\"/zelvane\"\n"
    "                   is added to a URL without a path); default: the settings' addresses\n"
    "  --settings FILE  the settings file (default $ZELVANE_SETTINGS, else the shipped one,\n"
    "                   which points at http://127.0.0.1:8600)\n"
    "  --list           the API names with their numbers, whether the sample back end has\n"
    "                   a reply for them and the parameters its cases choose by\n"
    "  --help, --version\n"
    "\n"
    "Exit status: 0 for a reply whose \"perrcode\" is 0, 1 for another reply (also one\n"
    "under an HTTP status other than 2xx, which standard error names), 2 when no reply\n"
    "came (the address and the reason are on standard error) or for a usage error.\n"};

int usage(const std::string& message) { return tool_cli::refuse(kProgram, message); }

// Points every base URL of this run at one server.
bool useServer(std::string url) {
    const auto scheme = url.find("://");
    if (scheme == std::string::npos || scheme == 0) return false;
    while (!url.empty() && url.back() == '/') url.pop_back();
    const auto pathStart = url.find('/', scheme + 3);
    const std::string origin = pathStart == std::string::npos ? url : url.substr(0, pathStart);
    if (origin.size() <= scheme + 3) return false;
    const std::string base = pathStart == std::string::npos ? url + "/zelvane" : url;
    auto settings = ns::Settings::shared();
    settings->setOverride("api.baseURL", base);
    settings->setOverride("api.communityBaseURL", base);
    // The image service hangs off the origin, not the base, so a path given in the URL does not
    // appear in its address.
    settings->setOverride("api.imageServiceBaseURL", origin + "/image/service");
    settings->setOverride("api.imageFrontBaseURL", base);
    return true;
}

// The API table of the bundle (name -> url, name, pid, version).
ns::Value apiTable() {
    // A table that is absent, unreadable or not a dictionary becomes an empty one, so callers can
    // look up a name without a check of their own.
    const auto path = ns::Bundle::mainBundle()->pathForResource("ProtocolSTP", "plist");
    auto table = path ? ns::readPropertyListFromFile(*path) : std::nullopt;
    return table && table->isDictionary() ? std::move(*table) : ns::Value::emptyDictionary();
}

// The request members a sample reply's cases choose by ("flightNo"), for a
// person who wants to know what to send.
std::string caseKeys(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A text that does not parse leaves the key list empty, and the listing then shows a blank
    // column instead of stopping.
    const auto file = ns::json::parse(text);
    std::vector<std::string> keys;
    if (file)
        for (const auto& c : (*file)["cases"].asArray())
            for (const auto& [key, value] : c["when"].asDictionary()) {
                // "rparams." is 8 characters long, so "rparams.flightNo" becomes "flightNo", the
                // form a user types. Stripping comes before the duplicate test, so both spellings
                // count as one name, and names keep the order in which they first appear.
                const std::string name = key.rfind("rparams.", 0) == 0 ? key.substr(8) : key;
                if (std::find(keys.begin(), keys.end(), name) == keys.end()) keys.push_back(name);
            }
    std::string joined;
    for (const auto& k : keys) joined += (joined.empty() ? "" : ", ") + k;
    return joined;
}

int list() {
    const std::string replies = ns::Bundle::mainBundle()->resourcePath() + "/sample-replies/";
    std::printf("%-6s %-45s %-6s %s\n", "number", "API name", "reply", "its cases choose by");
    int withReply = 0;
    for (const auto& api : ZelApi::kNumbers) {
        const std::string path = replies + std::string(api.name) + ".json";
        std::error_code ec;
        // The error_code form does not throw on a file system error; such a path simply counts as
        // having no reply.
        const bool has = std::filesystem::exists(path, ec);
        withReply += has;
        // The name is printed with an explicit length, so it need not end in a null character. The
        // string from caseKeys is a temporary that lives until printf returns, which is long
        // enough for its c_str().
        std::printf("%-6d %-45.*s %-6s %s\n", api.number, int(api.name.size()), api.name.data(), has ? "yes" : "-",
                    has ? caseKeys(path).c_str() : "");
    }
    std::printf("%zu APIs, %d with a sample reply\n", std::size(ZelApi::kNumbers), withReply);
    return 0;
}

// Where the call goes, as the request layer builds it.
std::string addressOf(const ns::Value& entry) {
    // An absent pid is passed on as nullopt rather than as an empty string, which keeps "no pid"
    // distinct from a pid that is blank.
    const ns::Value& pid = entry["pid"];
    return ZelURLRequest::serviceUrlWith(pid.exists() ? std::optional<std::string>(pid.stringValue()) : std::nullopt) +
           entry["url"].stringValue();
}

// Why a call that got no reply failed, for a person.
std::string failure(const ns::Error& error, const std::string& address) {
    // The request layer's own guard has its own domain and code, apart from the connection's
    // kURLErrorTimedOut below, so it is tested first and can name the number of seconds waited.
    // Codes without a sentence of their own fall through to the last return, which shows domain
    // and number.
    if (error.domain() == ZelURLRequest::kTimeoutErrorDomain && error.code() == ZelURLRequest::kTimeoutErrorCode)
        return "no reply within " + std::to_string(int(ZelURLRequest::kTimeoutSeconds)) + " s from " + address;
    if (error.domain() == ns::kURLErrorDomain) {
        switch (error.code()) {
            case ns::kURLErrorCannotConnectToHost:
                return "cannot connect to " + address + " (nothing listens there; is zelvane-sample-backend running?)";
            case ns::kURLErrorCannotFindHost: return "cannot find the host of " + address;
            case ns::kURLErrorNetworkConnectionLost: return "the connection to " + address + " closed before the reply";
            case ns::kURLErrorTimedOut: return "no reply in time from " + address;
            case ns::kURLErrorDataLengthExceedsMaximum: return "the reply from " + address + " is too large";
            default: break;
        }
    }
    return "the call to " + address + " failed: " + error.localizedDescription() + " (" + error.domain() + " " +
           std::to_string(error.code()) + ")";
}

// The programs do not look at the HTTP status; a person calling by hand wants it.
class CallRequest : public ZelURLRequest {
    ZEL_OBJECT(CallRequest, ZelURLRequest)
public:
    void connectionDidReceiveResponse(const std::shared_ptr<ns::URLConnection>& connection,
                                      const ns::URLResponse& response) override {
        // The status is noted before the base class handles the response, so it is already set if
        // that handling leads to the end of the call.
        status = response.statusCode();
        ZelURLRequest::connectionDidReceiveResponse(connection, response);
    }
    // Stays 0 until a response arrives, and 0 lies outside 200 to 299, so main does not mistake it
    // for a success.
    long status = 0;
};

// Records how the call ended for the loop in main, which polls outcome. Finished goes with reply
// and Failed with error; each callback stores its value before it changes outcome, so a reader who
// sees the new outcome finds the value in place.
class CallDelegate : public ns::Object, public ZelServiceDelegate {
    ZEL_OBJECT(CallDelegate, ns::Object)
public:
    enum class Outcome { Running, Finished, Failed, Cancelled };

    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override {
        reply = service->data();
        outcome = Outcome::Finished;
    }
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>&, const ns::ErrorPtr& e) override {
        error = e;
        outcome = Outcome::Failed;
    }
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>&) override { outcome = Outcome::Cancelled; }

    Outcome outcome = Outcome::Running;
    ns::Value reply;
    ns::ErrorPtr error;
};

}  // namespace zel_call

// These stand at global scope with qualified names and pair with the ZEL_OBJECT line inside each
// class.
ZEL_DEFINE_CLASS(zel_call::CallRequest)
ZEL_DEFINE_CLASS(zel_call::CallDelegate)

int main(int argc, char** argv) {
    namespace c = zel_call;
    // -1 means neither option was given; 0 is a real exit status, hence the test for zero or more.
    if (int done = tool_cli::helpOrVersion(c::kProgram, argc, argv); done >= 0) return done;

    std::string server;
    std::string apiName;
    std::string paramsText;
    bool listing = false;
    // Counts arguments instead of testing the strings for emptiness, so an empty argument still
    // takes its place in the order.
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        std::string value;
        auto match = tool_cli::option(argc, argv, i, "--server", value);
        if (match == tool_cli::Match::Yes) {
            server = value;
            continue;
        }
        // Tried only when "--server" did not match: a MissingValue from the first attempt must
        // survive to the refusal below, and a second call would overwrite it.
        if (match == tool_cli::Match::No) match = tool_cli::option(argc, argv, i, "--settings", value);
        if (match == tool_cli::Match::Yes) continue;  // read below, by the settings themselves
        if (match == tool_cli::Match::MissingValue) return c::usage(arg + " needs a value");
        if (arg == "--list") {
            listing = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            // A lone "-" is one character long and therefore passes as a positional argument.
            return c::usage("unknown option \"" + arg + "\"");
        } else if (positional == 0) {
            apiName = arg;
            ++positional;
        } else if (positional == 1) {
            paramsText = arg;
            ++positional;
        } else {
            return c::usage("too many arguments: \"" + arg + "\"");
        }
    }
    if (std::string why; !ns::Settings::loadFromCommandLine(argc, argv, &why)) return c::usage(why);
    zelCoreRegisterClasses();
    // Decided after the whole line is read, so "--list NAME" and "NAME --list" are refused alike.
    if (listing) return positional == 0 ? c::list() : c::usage("--list takes no API name");
    if (apiName.empty()) return c::usage("no API name (zelvane-call --list shows them)");
    if (!server.empty() && !c::useServer(server))
        return c::usage("--server needs a URL such as http://127.0.0.1:8600, not \"" + server + "\"");
    // An unknown name is refused here, before any request object exists, so a typing error sends
    // nothing.
    const auto number = ZelApi::numberForName(apiName);
    if (!number) return c::usage("unknown API name \"" + apiName + "\" (zelvane-call --list shows them)");

    ns::Value params = ns::Value::emptyDictionary();
    if (!paramsText.empty()) {
        ns::Error error;
        auto parsed = ns::json::parse(paramsText, &error);
        if (!parsed)
            return c::usage("the parameters are not JSON: " + error.userInfo()["NSDebugDescription"].stringValue());
        if (!parsed->isDictionary()) return c::usage("the parameters must be a JSON object, such as '{\"flightNo\": \"CA1501\"}'");
        params = std::move(*parsed);
    }
    // Must follow useServer, or messages would name the address from the settings file. The table
    // is a temporary that lives to the end of this statement; addressOf returns a string of its
    // own, so nothing refers to the table afterwards.
    const std::string address = c::addressOf(c::apiTable()[apiName]);

    // The same header values the programs set at start.
    auto core = ZelCore::sharedInstance();
    core->setRpVer(std::string("1.0"));
    core->setRcVer(std::string("IOS_i03_04.04.108"));
    core->setRcChannel(std::string("00000000"));

    ns::Value descriptor = ns::Value::emptyDictionary();
    descriptor.set("API", *number);
    descriptor.set("APIKey", apiName);
    ns::Value body = ns::Value::emptyDictionary();
    // The user's object goes one level down: '{"flightNo": "CA1501"}' is sent on as {"rparams":
    // {"flightNo": "CA1501"}}. Without a second argument, rparams is an empty object.
    body.set("rparams", params);

    auto delegate = c::CallDelegate::create();
    auto request = c::CallRequest::create();
    auto service = ZelService::create();
    // The service gets only a weak pointer to the delegate, so the local variable must stay alive
    // through the wait. The local request is kept as well, because its status is read afterwards.
    service->invoke(descriptor, body, request, std::weak_ptr<ZelServiceDelegate>(delegate), 0);
    service.reset();  // the registry of running calls keeps it
    // The call's own 60-second guard ends it; the margin covers a stalled loop.
    ns::Clock::runUntil([&] { return delegate->outcome != c::CallDelegate::Outcome::Running; },
                        ZelURLRequest::kTimeoutSeconds + 10);

    switch (delegate->outcome) {
        case c::CallDelegate::Outcome::Finished: {
            // A bad status does not hide the reply: it is reported on standard error, the body is
            // still printed, and the exit status becomes 1.
            const bool failedStatus = request->status < 200 || request->status > 299;
            if (failedStatus)
                std::fprintf(stderr, "zelvane-call: %s answered HTTP status %ld\n", address.c_str(), request->status);
            // Something did come back, so this is 1 and not the 2 of a transport failure.
            if (!delegate->reply.exists()) {
                std::fprintf(stderr, "zelvane-call: the reply from %s is not a JSON object\n", address.c_str());
                return 1;
            }
            std::printf("%s\n", ns::json::write(delegate->reply, true).c_str());
            if (failedStatus) return 1;
            const ns::Value& presp = delegate->reply["presp"];
            if (!presp.exists()) return 1;  // an error block or another shape: not a success
            const long code = BaseResponse::perrcodeOf(presp["perrcode"]);
            // kMalformedCode alone is ambiguous, since a reply may really carry that number.
            // Comparing it with the raw value tells the two apart: equal means a genuine code,
            // which goes on to the ordinary test below, while a difference means the value could
            // not be read as an integer.
            if (!presp["perrcode"].exists() ||
                (code == BaseResponse::kMalformedCode && presp["perrcode"].longLongValue() != code)) {
                std::fprintf(stderr, "zelvane-call: the reply's \"perrcode\" is not an integer number (%s)\n",
                             presp["perrcode"].exists() ? ns::json::write(presp["perrcode"]).c_str() : "missing");
                return 1;
            }
            return code == 0 ? 0 : 1;
        }
        case c::CallDelegate::Outcome::Failed:
            // A failure may arrive without an error object, so the pointer is tested before it is
            // dereferenced.
            std::fprintf(stderr, "zelvane-call: %s\n",
                         delegate->error ? c::failure(*delegate->error, address).c_str()
                                         : ("the call to " + address + " failed").c_str());
            return 2;
        case c::CallDelegate::Outcome::Cancelled:
            std::fprintf(stderr, "zelvane-call: the call to %s was cancelled\n", address.c_str());
            return 2;
        // The wait ran out with no callback; leaving the switch leads to the last message and
        // status 2.
        case c::CallDelegate::Outcome::Running:
            break;
    }
    std::fprintf(stderr, "zelvane-call: no outcome from %s\n", address.c_str());
    return 2;
}
