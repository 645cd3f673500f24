#pragma once
// The local back end: an HTTP server on loopback that speaks the server
// envelope and answers each API from the sample replies.
//
//   POST <base path><API path>?encrypt=0|1   one envelope (JSON, or the body
//                                            cipher's Base64 text with 1)
//   POST <base path><API path>?<fields>      the upload form (multipart body)
//   GET  .../getImage?filekey=<name>         a picture of sample-replies/images
//   GET  /web/<name>, /web/<folder>/<name>   a page of sample-replies/web
//
// The base paths are those of the settings' API, community and image service
// URLs, and the API host root. An envelope is checked (required members, the
// digest, the API's name for its path) before it is answered; a fault shows as
// an error block {"perror": {"pcode", "pmessage"}, "pname"}.
//
// A reply file <API name>.json holds a reply, or {"cases": [{"when":
// {"rparams.flightNo": "CA1501"}, "reply": {...}}, ..., {"reply": {...}}]}:
// the first case whose members all match the request's wins, a case without
// "when" matches any. Tests steer faults with the request member
// rparams._sample (or --fault for every call): "delay:MS", "drop",
// "malformed", "status:CODE". Replies are templates (ReplyTemplate.h).

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ns/Date.h"
#include "ns/Value.h"

class SampleUsers;
class SampleCards;
class SamplePoints;
class SampleReviews;
class SampleExchange;
class SampleSocial;
class SampleCheckins;
class SampleMonitor;
class SampleBindings;
class SampleCommunity;
class SampleFollows;

namespace sample_http {
class Server;
struct Request;
struct Response;
}  // namespace sample_http

class SampleBackend {
public:
    static constexpr int kDefaultPort = 8600;  // the shipped settings' address

    struct Options {
        int port = kDefaultPort;  // 0 for a free one
        std::string repliesDir;  // "" for the bundle's sample-replies
        std::string repliesOver; // files here take the place of the same files of repliesDir
        bool log = false;
        std::string fault;  // applied to every call, as rparams._sample
    };

    explicit SampleBackend(Options options);
    ~SampleBackend();

    // Whether text is one of the faults above.
    static bool isFault(const std::string& text);

    // Reads the API table, the settings' base paths and the body key.
    bool load(std::string* error);
    // Listens on 127.0.0.1 (a free port for 0); the port, or -1 with the reason.
    int listen(std::string* error);
    // Serves until stop().
    void run();
    // From any thread; also ends the delays under way.
    void stop();
    // What the back end answers an envelope of the API (after load(), without
    // the envelope's checks), for tests that drive it without a connection.
    ns::Value answer(const std::string& apiName, const ns::Value& envelope) const;
    // The status and body of a GET of path with its decoded query, as handle() answers it.
    std::pair<int, std::string> get(const std::string& path,
                                    const std::vector<std::pair<std::string, std::string>>& query);

private:
    // A reply file (a path under the replies folder), from the overlay when it has one: its bytes, or none
    // with the reason when what stands there cannot be served ("" when neither folder has it).
    struct ServedFile {
        std::optional<std::string> bytes;
        std::string problem;
        bool replaced = false;  // the overlay answers in place of the replies
    };
    ServedFile readReplyFile(const std::string& relative) const;
    // A GET's answer from the file (what: "image" or "page"): its bytes, else 404 for none and 500 naming
    // what stands there; false when there is nothing to send.
    bool serve(const sample_http::Request& req, ServedFile& file, const std::string& what,
               sample_http::Response& res) const;

    struct Api {
        std::string name;  // API name
        ns::Value entry;   // url, name, pid, version
    };

    void handle(const sample_http::Request& req, sample_http::Response& res);
    void handlePost(const sample_http::Request& req, sample_http::Response& res);
    void handleImage(const sample_http::Request& req, sample_http::Response& res);
    // The sample web pages: static files of sample-replies/web, NAME a path under that folder.
    void handleWebPage(const sample_http::Request& req, const std::string& name, sample_http::Response& res);
    // "NAME.html" of a GET "<API base>/NAME.html" (pages the server keeps beside its APIs), or "".
    std::string pageUnderApiBase(const std::string& path) const;
    // The web check-in pages under the API base: the two entry routes
    // ("/api/vantra/p3/checkinforself", ".../checkinforother", query ignored)
    // and the server's own steps (".../zelvanecki/NAME", the page
    // web/checkin/zelvanecki/NAME.html; the step "broken" answers 500).
    void handleCheckinPage(const sample_http::Request& req, sample_http::Response& res);
    // Sleeps, unless stop() comes first.
    void delay(long ms);
    const Api* apiForPath(const std::string& path) const;
    // The envelope's fault, or nullopt when it is sound.
    std::optional<std::string> checkEnvelope(const ns::Value& envelope, const Api& api) const;
    bool digestMatches(const ns::Value& envelope) const;
    ns::Value replyFor(const Api& api, ns::Value envelope) const;
    void logLine(const std::string& line) const;

    Options options_;
    std::unique_ptr<sample_http::Server> server_;
    std::string base_;  // "http://127.0.0.1:PORT", what {{base}} fills in
    std::mutex stopMutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::vector<Api> apis_;
    std::unordered_map<std::string, std::size_t> byPath_;
    std::vector<std::string> basePaths_;  // longest first; "" is the host root
    std::optional<std::string> bodyKey_;
    std::unique_ptr<SampleUsers> users_;  // the account table the account replies choose by
    std::unique_ptr<SampleCards> cards_;  // the frequent-flyer cards of each session
    std::unique_ptr<SamplePoints> points_;    // the bean games of each session
    std::unique_ptr<SampleReviews> reviews_;  // the flight reviews written in each session
    std::unique_ptr<SampleExchange> exchange_;  // the exchange centre of each session
    std::unique_ptr<SampleSocial> social_;  // the peers of the social services
    std::unique_ptr<SampleCheckins> checkins_;  // what each session's check-ins changed
    std::unique_ptr<SampleMonitor> monitor_;  // the ticket reminders switched off in each session
    std::unique_ptr<SampleBindings> bindings_;  // the social accounts each session released or bound
    std::unique_ptr<SampleCommunity> community_;  // the praises and comments of each session
    std::unique_ptr<SampleFollows> follows_;      // the flights each session followed or stopped following
    ns::Date start_;  // the sample world's times count from here
};
