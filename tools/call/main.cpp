// zelvane-call: sends one API through the core library's service object and
// prints the parsed reply as JSON.
//
//   zelvane-call [--server URL] [--settings FILE] API_NAME ['{"param": "value"}']
//
// --server sets the API base URL for this run, and the community, image
// service and image front-end bases to the same host ("/zelvane" is added to
// a URL without a path). Exit status: 0 for a reply whose "perrcode" is 0,
// 1 for any other reply, 2 for a transport failure or a usage error.

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "ZelCore/Models/BaseResponse.h"
#include "ZelCore/Network/ApiNumbers.h"
#include "ZelCore/Network/ZelService.h"
#include "ZelCore/Network/ZelURLRequest.h"
#include "ZelCore/ZelCore.h"
#include "ZelCore/ZelCoreClasses.h"
#include "ns/Clock.h"
#include "ns/Json.h"
#include "ns/Settings.h"

namespace zel_call {

int usage(const std::string& message) {
    if (!message.empty()) std::fprintf(stderr, "zelvane-call: %s\n", message.c_str());
    std::fprintf(stderr, "usage: zelvane-call [--server URL] [--settings FILE] API_NAME ['{\"param\": \"value\"}']\n");
    return 2;
}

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
    settings->setOverride("api.imageServiceBaseURL", origin + "/image/service");
    settings->setOverride("api.imageFrontBaseURL", base);
    return true;
}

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

ZEL_DEFINE_CLASS(zel_call::CallDelegate)

int main(int argc, char** argv) {
    namespace c = zel_call;
    if (!ns::Settings::loadFromCommandLine(argc, argv)) return c::usage("--settings needs a readable JSON file");
    zelCoreRegisterClasses();

    std::string server;
    std::string apiName;
    std::string paramsText;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--server") == 0 && i + 1 < argc) {
            server = argv[++i];
        } else if (std::strncmp(argv[i], "--server=", 9) == 0) {
            server = argv[i] + 9;
        } else if (argv[i][0] == '-' && argv[i][1] == '-') {
            return c::usage(std::string("unknown option ") + argv[i]);
        } else if (apiName.empty()) {
            apiName = argv[i];
        } else if (paramsText.empty()) {
            paramsText = argv[i];
        } else {
            return c::usage("too many arguments");
        }
    }
    if (apiName.empty()) return c::usage("no API name");
    if (!server.empty() && !c::useServer(server)) return c::usage("--server needs a URL such as http://127.0.0.1:8600");
    const auto number = ZelApi::numberForName(apiName);
    if (!number) return c::usage("unknown API name " + apiName);

    ns::Value params = ns::Value::emptyDictionary();
    if (!paramsText.empty()) {
        ns::Error error;
        auto parsed = ns::json::parse(paramsText, &error);
        if (!parsed || !parsed->isDictionary()) return c::usage("the parameters must be a JSON object");
        params = std::move(*parsed);
    }

    // The same header values the programs set at start.
    auto core = ZelCore::sharedInstance();
    core->setRpVer(std::string("1.0"));
    core->setRcVer(std::string("IOS_i03_04.04.108"));
    core->setRcChannel(std::string("00000000"));

    ns::Value descriptor = ns::Value::emptyDictionary();
    descriptor.set("API", *number);
    descriptor.set("APIKey", apiName);
    ns::Value body = ns::Value::emptyDictionary();
    body.set("rparams", params);

    auto delegate = c::CallDelegate::create();
    auto service = ZelService::create();
    service->invoke(descriptor, body, ZelURLRequest::create(), std::weak_ptr<ZelServiceDelegate>(delegate), 0);
    service.reset();  // the registry of running calls keeps it
    // The call's own 60-second guard ends it; the margin covers a stalled loop.
    ns::Clock::runUntil([&] { return delegate->outcome != c::CallDelegate::Outcome::Running; },
                        ZelURLRequest::kTimeoutSeconds + 10);

    switch (delegate->outcome) {
        case c::CallDelegate::Outcome::Finished: {
            if (!delegate->reply.exists()) {
                std::fprintf(stderr, "zelvane-call: the reply is not a JSON object\n");
                return 1;
            }
            std::printf("%s\n", ns::json::write(delegate->reply, true).c_str());
            const ns::Value& code = delegate->reply["presp"]["perrcode"];
            return code.exists() && BaseResponse::perrcodeOf(code) == 0 ? 0 : 1;
        }
        case c::CallDelegate::Outcome::Failed:
            if (delegate->error)
                std::fprintf(stderr, "zelvane-call: the call failed: %s (domain %s, code %ld)\n",
                             delegate->error->localizedDescription().c_str(), delegate->error->domain().c_str(),
                             delegate->error->code());
            else
                std::fprintf(stderr, "zelvane-call: the call failed\n");
            return 2;
        case c::CallDelegate::Outcome::Cancelled:
            std::fprintf(stderr, "zelvane-call: the call was cancelled\n");
            return 2;
        case c::CallDelegate::Outcome::Running:
            break;
    }
    std::fprintf(stderr, "zelvane-call: no outcome\n");
    return 2;
}
