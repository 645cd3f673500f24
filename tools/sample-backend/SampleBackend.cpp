/*
 * Answers an app's API calls from sample files. load() checks the sample world and reads the API
 * table, the base paths and the body key; it must succeed before listen(), and listen() before
 * run(). Worker threads then enter handle(), which routes a request to a helper, an image, a page
 * or handlePost(). A POST is matched to an API, deciphered if need be and checked, then replyFor()
 * renders its file, picks a case and lets the helpers amend it, after which handlePost() applies a
 * requested fault. The tables filled by load() are read by the workers without a lock, so they
 * must not change while serving.
 */
#include "SampleBackend.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

#include "HttpServer.h"
#include "ReplyTemplate.h"
#include "SampleBindings.h"
#include "SampleCards.h"
#include "SampleCheckins.h"
#include "SampleCommunity.h"
#include "SampleExchange.h"
#include "SampleFares.h"
#include "SampleFollows.h"
#include "SampleMonitor.h"
#include "SamplePoints.h"
#include "SampleReviews.h"
#include "SampleSocial.h"
#include "SampleUsers.h"
#include "SampleWorld.h"
#include "SearchDates.h"
#include "ZelCore/Utils/CryptUtil.h"
#include "ns/Bundle.h"
#include "ns/DateFormatter.h"
#include "ns/FileManager.h"
#include "ns/Json.h"
#include "ns/Locale.h"
#include "ns/PropertyList.h"
#include "ns/Settings.h"
#include "ns/String.h"
#include "ns/TimeZone.h"

namespace sample_backend_detail {

// The server's own day, besides UTC, for the digest check.
constexpr const char* kServerZone = "Asia/Shanghai";

// Only their presence is checked. The digest also covers rcver, rpver and rchannel, which may be
// missing.
const char* const kRequiredMembers[] = {"rname",         "rpid",      "rpversion", "rparams",
                                        "transactionID", "MD5digest", "rkey",      "netType"};

// "/zelvane" of "http://127.0.0.1:8600/zelvane"; "" without a path.
std::string pathOfURL(const std::string& url) {
    const auto scheme = url.find("://");
    const auto start = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    if (start == std::string::npos) return "";
    std::string path = url.substr(start);
    while (!path.empty() && path.back() == '/') path.pop_back();
    return path;
}

// A failure travels as an ordinary JSON reply with a "perror" object; the HTTP status stays 200
// unless a fault changes it. handlePost() logs the pcode.
ns::Value errorBlock(long code, const std::string& message, const std::string& pname) {
    ns::Value perror = ns::Value::emptyDictionary();
    perror.set("pcode", code);
    perror.set("pmessage", message);
    ns::Value reply = ns::Value::emptyDictionary();
    reply.set("perror", perror);
    reply.set("pname", pname);
    return reply;
}

// Replies, pictures and pages are small: a larger file is a mistake, not something to send.
constexpr std::uintmax_t kMaxServedBytes = 8u << 20;

// What stands at path: its bytes; nullopt with *problem "" when nothing does, or
// with the reason when it cannot be served (a folder, a pipe, a link to nothing,
// a file too large or unreadable). Never waits on a pipe.
std::optional<std::string> readServedFile(const std::string& path, std::string* problem) {
    namespace fs = std::filesystem;
    problem->clear();
    std::error_code ec;
    // symlink_status looks at the link itself and status at its target, so nothing at all at the
    // path is told apart from a link to nothing. The first leaves *problem empty, which serve()
    // turns into 404; a reason becomes 500.
    if (fs::symlink_status(path, ec).type() == fs::file_type::not_found) return std::nullopt;
    const fs::file_status target = fs::status(path, ec);
    if (target.type() == fs::file_type::not_found) {
        *problem = path + " is a link to nothing";
    } else if (fs::is_directory(target)) {
        *problem = path + " is a folder";
    } else if (!fs::is_regular_file(target)) {
        *problem = path + " is not a regular file";
    } else if (fs::file_size(path, ec) > kMaxServedBytes) {
        *problem = path + " is larger than " + std::to_string(kMaxServedBytes >> 20) + " MB";
    } else {
        ns::Error error;
        // Opened without waiting and checked once open, should it have changed since.
        if (auto bytes = ns::FileManager::defaultManager()->readData(path, &error))
            return std::string(bytes->begin(), bytes->end());
        *problem = path + " cannot be read: " + error.localizedDescription();
    }
    return std::nullopt;
}

// The member at a dotted path ("rparams.flightNo").
const ns::Value& memberAt(const ns::Value& root, const std::string& keyPath) {
    const ns::Value* v = &root;
    for (const auto& part : ns::componentsSeparatedByString(keyPath, ".")) {
        // A number part indexes a list ("rparams.list.1.name").
        const bool index = !part.empty() && part.find_first_not_of("0123456789") == std::string::npos;
        // The limit of five digits keeps stoul from overflowing; a longer number is looked up as a
        // member name.
        v = v->isArray() && index && part.size() < 6 ? &(*v)[static_cast<std::size_t>(std::stoul(part))] : &(*v)[part];
    }
    return *v;
}

// Single values compare as text, so an expected 1 matches a sent "1". An expected null matches a
// missing member, while lists and objects must be equal as a whole.
bool matches(const ns::Value& actual, const ns::Value& expected) {
    if (expected.isDictionary() || expected.isArray()) return actual == expected;
    if (!actual.exists()) return expected.isNull();
    if (actual.isDictionary() || actual.isArray()) return false;
    return actual.stringValue() == expected.stringValue();
}

// The POSIX locale keeps these machine-read dates independent of the language and region settings
// of the host.
ns::DateFormatter formatter(const char* pattern, const ns::TimeZone& zone) {
    ns::DateFormatter f(pattern);
    f.setTimeZone(zone);
    f.setLocale(ns::Locale("en_US_POSIX"));
    return f;
}

// A plain file name: no folder, no way out of the images folder.
bool isPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) return false;
    // Two dots are refused anywhere, even in "a..png". A zero character would end the path early
    // in a C file call, so that another name was opened than the one checked.
    if (name.find("..") != std::string::npos || name.find('\0') != std::string::npos) return false;
    return true;
}

// Goes by the ending alone, in either case; the bytes are not looked at.
std::string imageType(const std::string& name) {
    const std::string lower = ns::lowercaseString(name);
    if (ns::hasSuffix(lower, ".png")) return "image/png";
    if (ns::hasSuffix(lower, ".jpg") || ns::hasSuffix(lower, ".jpeg")) return "image/jpeg";
    if (ns::hasSuffix(lower, ".gif")) return "image/gif";
    return "application/octet-stream";
}

}  // namespace sample_backend_detail

// The helpers exist before the first request and live as long as the back end, which is how their
// state carries over from one request to the next. start_ is taken once: load() checks the world
// against it, and each reply's view of the world is built from it.
SampleBackend::SampleBackend(Options options)
    : options_(std::move(options)),
      users_(std::make_unique<SampleUsers>()),
      cards_(std::make_unique<SampleCards>()),
      points_(std::make_unique<SamplePoints>()),
      reviews_(std::make_unique<SampleReviews>()),
      exchange_(std::make_unique<SampleExchange>()),
      social_(std::make_unique<SampleSocial>()),
      checkins_(std::make_unique<SampleCheckins>()),
      monitor_(std::make_unique<SampleMonitor>()),
      bindings_(std::make_unique<SampleBindings>()),
      community_(std::make_unique<SampleCommunity>()),
      follows_(std::make_unique<SampleFollows>()),
      start_(ns::Date::now()) {}

// Defined here, where the helper classes are complete, as unique_ptr needs to delete them.
SampleBackend::~SampleBackend() = default;

// Stops at the first problem, with the reason in *error. Call it once: a second call would append
// the API table again.
bool SampleBackend::load(std::string* error) {
    namespace d = sample_backend_detail;
    auto bundle = ns::Bundle::mainBundle();
    // The world every reply tells of, checked as the clock of this start reads it.
    if (!SampleWorld::sharedProblem().empty()) {
        if (error) *error = "the sample world " + SampleWorld::sharedProblem();
        return false;
    }
    if (const auto fault = SampleWorld::shared().contradiction(start_)) {
        if (error) *error = "the sample world " + bundle->resourcePath() + "/sample-world.json: " + *fault;
        return false;
    }
    if (options_.repliesDir.empty()) options_.repliesDir = bundle->resourcePath() + "/sample-replies";
    // With an error code these checks do not throw: a path that cannot be examined counts as no
    // folder and is reported.
    std::error_code ec;
    if (!std::filesystem::is_directory(options_.repliesDir, ec)) {
        if (error) *error = "the replies folder " + options_.repliesDir + " is not a folder";
        return false;
    }
    if (!options_.repliesOver.empty() && !std::filesystem::is_directory(options_.repliesOver, ec)) {
        if (error) *error = "the replies folder " + options_.repliesOver + " is not a folder";
        return false;
    }
    const auto tablePath = bundle->pathForResource("ProtocolSTP", "plist");
    const auto table = tablePath ? ns::readPropertyListFromFile(*tablePath) : std::nullopt;
    if (!table || !table->isDictionary()) {
        if (error) *error = "cannot read the API table ProtocolSTP.plist of the bundle " + bundle->resourcePath();
        return false;
    }
    for (const auto& [name, entry] : table->asDictionary()) {
        const std::string url = entry["url"].stringValue();
        // An API without a URL is left out altogether, so answer() does not find it by name
        // either.
        if (url.empty()) continue;
        // byPath_ keeps an index rather than a pointer, because apis_ may move its elements while
        // it grows.
        apis_.push_back({name, entry});
        byPath_.emplace(url, apis_.size() - 1);  // the first API of a path answers it
    }

    auto settings = ns::Settings::shared();
    for (const char* key : {"api.baseURL", "api.communityBaseURL", "api.imageServiceBaseURL"}) {
        const std::string path = d::pathOfURL(settings->string(key));
        if (std::find(basePaths_.begin(), basePaths_.end(), path) == basePaths_.end()) basePaths_.push_back(path);
    }
    // The empty base lets a path without any prefix reach its API too.
    if (std::find(basePaths_.begin(), basePaths_.end(), "") == basePaths_.end()) basePaths_.push_back("");
    // Longest first, because pageUnderApiBase() takes the first base that fits: with "/a" and
    // "/a/b", the path "/a/b/p.html" must give "p.html" and not "b/p.html". The empty base ends up
    // last.
    std::sort(basePaths_.begin(), basePaths_.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });

    // The body key is itself stored enciphered. If it is not set or does not decipher, loading
    // still succeeds with bodyKey_ empty; plain requests work and those with encrypt=1 get a 400
    // error block.
    const std::string enciphered = settings->string("crypto.encipheredBodyKey");
    if (!enciphered.empty()) {
        auto key = CryptUtil::decrypt(ns::dataFromString(enciphered), settings->string("crypto.bodyKeyPassPhrase"));
        if (key && !key->empty()) bodyKey_ = std::move(*key);
    }
    return true;
}

bool SampleBackend::isFault(const std::string& text) {
    auto digits = [](const std::string& s) {
        // At most nine digits, so the number fits the long that delay() takes.
        return !s.empty() && s.size() <= 9 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (text == "drop" || text == "malformed") return true;
    if (ns::hasPrefix(text, "delay:")) return digits(text.substr(6));
    if (ns::hasPrefix(text, "status:")) {
        const std::string code = text.substr(7);
        // Comparing as text is right here because both sides have exactly three digits.
        return digits(code) && code.size() == 3 && code >= "100" && code <= "599";
    }
    return false;
}

int SampleBackend::listen(std::string* error) {
    // The handler keeps this pointer, so the back end must stay in place and outlive the server's
    // workers.
    server_ = std::make_unique<sample_http::Server>(
        [this](const sample_http::Request& req, sample_http::Response& res) { handle(req, res); });
    const int port = server_->listen(options_.port, error);
    // Built from the port really bound, which differs from options_.port when that is 0. Replies
    // put base_ into their links, so it has to be set before run().
    if (port > 0) base_ = "http://127.0.0.1:" + std::to_string(port);
    return port;
}

void SampleBackend::run() {
    if (server_) server_->run();
}

void SampleBackend::stop() {
    {
        // The flag changes under the mutex so that a delay() which has just tested it, but does
        // not wait yet, cannot miss the wake-up.
        std::lock_guard lock(stopMutex_);
        stopping_ = true;
    }
    // Delayed replies are woken before the server is told to stop; otherwise a worker could sleep
    // out its delay, up to ten minutes, during the shutdown.
    stopped_.notify_all();
    if (server_) server_->stop();
}

void SampleBackend::delay(long ms) {
    std::unique_lock lock(stopMutex_);
    // The predicate ends the wait at once if stop() came first, and sends a spurious wake-up back
    // to waiting.
    stopped_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping_; });
}

// The web check-in pages' folder under the API base.
static constexpr const char* kCheckinPagesPath = "/api/vantra/p3/";

// Runs on several worker threads at once, and on the caller's thread through get(). The first
// branch that accepts the request answers it, so the order below decides between paths that fit
// more than one.
void SampleBackend::handle(const sample_http::Request& req, sample_http::Response& res) {
    // Asked first and for every method, so it can take a POST before the API lookup sees it; the
    // check-in helper is asked for GET only.
    if (social_ && social_->handle(req, res)) {
        if (options_.log) logLine(req.method + " " + req.path + " -> " + std::to_string(res.status));
        return;
    }
    if (req.method == "GET" && checkins_->handle(req, res)) {
        if (options_.log) logLine(req.method + " " + req.path + " -> " + std::to_string(res.status));
        return;
    }
    // Pages ending in ".html" under an API base are tried before the check-in folder, whose step
    // names come without an ending. What is left over is 404 for a GET and 405 for a method other
    // than GET and POST.
    if (req.method == "GET" && (req.path == "/getImage" || ns::hasSuffix(req.path, "/getImage"))) {
        handleImage(req, res);
    } else if (req.method == "GET" && ns::hasPrefix(req.path, "/web/")) {
        handleWebPage(req, req.path.substr(std::string("/web/").size()), res);
    } else if (const std::string page = req.method == "GET" ? pageUnderApiBase(req.path) : ""; !page.empty()) {
        handleWebPage(req, page, res);
    } else if (req.method == "GET" && req.path.find(kCheckinPagesPath) != std::string::npos) {
        handleCheckinPage(req, res);
    } else if (req.method == "POST") {
        handlePost(req, res);
    } else {
        res.status = req.method == "GET" ? 404 : 405;
        res.body = "no such resource\n";
        if (options_.log) logLine(req.method + " " + req.path + " -> " + std::to_string(res.status));
    }
}

// Gives the part after the base and its slash: with base "/app", "/app/help/a.html" becomes
// "help/a.html". The empty base is skipped, so "/a.html" alone gives "". The size test makes sure
// that something follows the slash.
std::string SampleBackend::pageUnderApiBase(const std::string& path) const {
    if (!ns::hasSuffix(ns::lowercaseString(path), ".html")) return "";
    for (const auto& base : basePaths_)
        if (!base.empty() && path.size() > base.size() + 1 && path.compare(0, base.size(), base) == 0 &&
            path[base.size()] == '/')
            return path.substr(base.size() + 1);
    return "";
}

// Cuts the base but keeps the slash after it: with base "/app", "/app/x/y" is looked up as "/x/y".
// The slash test keeps "/apple/x" from matching "/app". A base under which nothing is found gives
// way to the next one. The pointer goes into apis_ and holds as long as that does not grow.
const SampleBackend::Api* SampleBackend::apiForPath(const std::string& path) const {
    for (const auto& base : basePaths_) {
        if (!base.empty() &&
            !(path.size() > base.size() && path.compare(0, base.size(), base) == 0 && path[base.size()] == '/'))
            continue;
        auto it = byPath_.find(path.substr(base.size()));
        if (it != byPath_.end()) return &apis_[it->second];
    }
    return nullptr;
}

bool SampleBackend::digestMatches(const ns::Value& envelope) const {
    namespace d = sample_backend_detail;
    const std::string rkey = envelope["rkey"].stringValue();
    const ns::TimeZone utc = ns::TimeZone::utc();
    // The first 19 characters of rkey are exactly the length of "yyyy-MM-dd HH:mm:ss". They are
    // read as UTC, whatever zone the client meant, and the days below make up for the difference.
    const auto instant = d::formatter("yyyy-MM-dd HH:mm:ss", utc).dateFromString(ns::utf16Substring(rkey, 0, 19));
    if (!instant) return false;
    // The client digests its own local day, whose zone the server cannot
    // know: accept the days around UTC's and the server zone's.
    std::vector<std::string> days;
    const auto zone = ns::TimeZone::timeZoneWithName(d::kServerZone).value_or(utc);
    // Two zones times three shifts give six days, some of them twice. For June 10, 20:00:00, UTC
    // gives June 9, 10 and 11; the server zone is already at 04:00 on June 11 and gives June 10,
    // 11 and 12.
    for (const auto& z : {utc, zone})
        for (double shift : {-86400.0, 0.0, 86400.0})
            days.push_back(d::formatter("yyyy-MM-dd", z).stringFromDate(instant->dateByAddingTimeInterval(shift)));
    const std::string digest = envelope["MD5digest"].stringValue();
    for (const auto& day : days) {
        // The order of the keys is part of the digest and has to be the client's. A member that is
        // missing goes in as its empty text.
        const std::string expected =
            CryptUtil::md5WithKeys({day, envelope["transactionID"].stringValue(), envelope["rcver"].stringValue(),
                                    envelope["rpver"].stringValue(), envelope["rchannel"].stringValue()});
        // An empty result never counts as a match, so a failed digest cannot agree with an empty
        // MD5digest.
        if (!expected.empty() && expected == digest) return true;
    }
    return false;
}

// Returns the first fault found, or nullopt when the envelope fits. Presence is tested first, so
// that a missing member is named as missing rather than as a wrong value. Upload forms do not come
// through here.
std::optional<std::string> SampleBackend::checkEnvelope(const ns::Value& envelope, const Api& api) const {
    namespace d = sample_backend_detail;
    for (const char* member : d::kRequiredMembers)
        if (!envelope[member].exists()) return std::string("the envelope has no \"") + member + "\"";
    if (!envelope["rparams"].isDictionary()) return std::string("\"rparams\" is not an object");
    // Compared as text, so a number and the same number in a string are equal.
    if (envelope["rname"].stringValue() != api.entry["name"].stringValue())
        return "\"rname\" " + envelope["rname"].stringValue() + " is not the name of " + api.entry["url"].stringValue();
    if (envelope["rpid"].stringValue() != api.entry["pid"].stringValue())
        return "\"rpid\" " + envelope["rpid"].stringValue() + " is not the product id of " + api.name;
    if (envelope["rpversion"].stringValue() != api.entry["version"].stringValue())
        return "\"rpversion\" " + envelope["rpversion"].stringValue() + " is not the version of " + api.name;
    if (!digestMatches(envelope)) return std::string("\"MD5digest\" does not match");
    return std::nullopt;
}

// The envelope comes by value because the steps below rewrite it: each works on what the one
// before left, and the caller's copy stays as it was sent.
ns::Value SampleBackend::replyFor(const Api& api, ns::Value envelope) const {
    namespace d = sample_backend_detail;
    // One moment for the whole reply, so that a request at midnight is dated one day throughout.
    const ns::Date now = ns::Date::now();
    envelope = sample_dates::withHyphenatedSearchDate(api.name, std::move(envelope));
    envelope = sample_fares::withSearchDay(api.name, std::move(envelope), now);
    const std::string server = api.entry["name"].stringValue();
    // Read before the helpers run, because where the file came from decides whether they may
    // change their state.
    const ServedFile text = readReplyFile(api.name + ".json");
    // A reply of the --replies-over folder is what another server answered: the back end's state stays.
    const auto effect = text.replaced ? sample_state::Effect::LookOnly : sample_state::Effect::Change;
    // These come before the rendering, since the template takes its parameters from the envelope
    // they are given. They run even when the API has no reply file, which is only reported after
    // them.
    users_->annotate(api.name, envelope, effect);
    cards_->annotate(api.name, envelope, base_, effect);
    points_->annotate(api.name, envelope, effect);
    reviews_->annotate(api.name, envelope, effect);
    exchange_->annotate(api.name, envelope, effect);
    if (!text.bytes)
        return d::errorBlock(500,
                             text.problem.empty() ? "no sample reply for " + api.name
                                                  : "the sample reply of " + api.name + ": " + text.problem,
                             server);
    ns::Error error;
    auto parsed = ns::json::parse(*text.bytes, &error);
    if (!parsed)
        return d::errorBlock(500, "the sample reply of " + api.name + " is not JSON: " +
                                      error.userInfo()["NSDebugDescription"].stringValue(), server);
    if (!parsed->isDictionary())
        return d::errorBlock(500, "the sample reply of " + api.name + " is not a JSON object", server);
    // The world as this session sees it: its check-ins decide its trips.
    const std::string sid = envelope["rsid"].stringValue();
    // The view joins the shared world with start_, this request's moment and a callback for the
    // session's check-ins. The callback holds sid by reference, which is sound because the view
    // does not outlive this function.
    SampleWorld::View world(SampleWorld::shared(), start_, now,
                            [this, &sid](const std::string& ticket) { return checkins_->checkinOf(sid, ticket); });
    // The session's traveller, whom "traveller:me" names; none without a session.
    const SampleWorld::Traveller* me =
        sid.empty() ? nullptr : SampleWorld::shared().travellerOfSession(envelope["rparams"]["_uid"].stringValue());
    world.setMe(me ? me->uid : "");
    std::string problem;
    // The whole file is rendered before a case is chosen, so "when" may hold placeholders too. In
    // return, a bad placeholder in a case that would not be picked still fails the reply.
    const auto file = reply_template::render(*parsed, {now, base_, envelope["rparams"], &world}, &problem);
    if (!file) return d::errorBlock(500, "the sample reply of " + api.name + ": " + problem, server);

    ns::Value reply;
    if (file->contains("cases")) {
        // The first case whose conditions all hold wins, so special cases go before general ones.
        // A key in "when" is a dotted path into the envelope, except "_if", whose text goes to
        // holds(). An empty "when" always matches and serves as the default at the end.
        for (const auto& c : (*file)["cases"].asArray()) {
            bool all = true;
            for (const auto& [keyPath, expected] : c["when"].asDictionary())
                if (keyPath == "_if" ? !reply_template::holds(expected.stringValue())
                                     : !d::matches(d::memberAt(envelope, keyPath), expected)) {
                    all = false;
                    break;
                }
            if (all) {
                reply = c["reply"];
                break;
            }
        }
        if (!reply.isDictionary()) return d::errorBlock(500, "no sample case matches for " + api.name, server);
    } else {
        reply = *file;
    }
    // The amending steps work on the chosen reply in this order, each seeing the changes of those
    // before it. The helpers with state also get the effect, which is LookOnly for a reply from
    // the --replies-over folder.
    checkins_->amend(api.name, envelope, reply, base_, now, effect);
    sample_fares::pageFares(api.name, envelope, reply, now);
    sample_fares::markNeighbourDays(api.name, reply, now);
    monitor_->adjust(api.name, envelope, reply, effect);
    bindings_->adjust(api.name, envelope, reply, effect);
    follows_->adjust(api.name, envelope, reply, effect);
    community_->amend(api.name, envelope, reply, effect);
    // Filled in last and only when missing, so a reply file or a helper can set its own.
    if (!reply.contains("pname")) reply.set("pname", server);
    return reply;
}

// The way to a reply without HTTP: no envelope check, no digest and no faults, but the helpers run
// as for a POST.
ns::Value SampleBackend::answer(const std::string& apiName, const ns::Value& envelope) const {
    const auto it = std::find_if(apis_.begin(), apis_.end(), [&](const Api& a) { return a.name == apiName; });
    if (it == apis_.end()) return sample_backend_detail::errorBlock(404, "no API is named " + apiName, "");
    return replyFor(*it, envelope);
}

// Sends a GET through the same routing without a socket. Only the status and the body come back,
// not the content type.
std::pair<int, std::string> SampleBackend::get(const std::string& path,
                                               const std::vector<std::pair<std::string, std::string>>& query) {
    sample_http::Request req;
    req.method = "GET";
    req.path = path;
    req.query = query;
    sample_http::Response res;
    handle(req, res);
    return {res.status, res.body};
}

void SampleBackend::handlePost(const sample_http::Request& req, sample_http::Response& res) {
    namespace d = sample_backend_detail;
    const auto started = std::chrono::steady_clock::now();
    // The upload form: a multipart body whose content is the caller's stream.
    const bool upload = ns::hasPrefix(ns::lowercaseString(req.header("content-type")), "multipart/form-data");
    const Api* api = apiForPath(req.path);

    ns::Value envelope;
    ns::Value reply;
    // For an upload the "-" only shows in the log line; the body of the form is not read.
    std::string encrypt = upload ? "-" : req.param("encrypt");
    if (!api) {
        reply = d::errorBlock(404, "no API has the path " + req.path, "");
    } else if (upload) {
        // The upload form carries the envelope's text members in the query
        // and the session id in the header "rsid" (never in the query).
        envelope = ns::Value::emptyDictionary();
        for (const auto& [k, v] : req.query)
            if (k != "rsid") envelope.set(k, v);
        if (req.hasHeader("rsid")) envelope.set("rsid", req.header("rsid"));
        // The members stand both at the top and under "rparams", so templates, cases and helpers
        // find them where a JSON envelope has them.
        envelope.set("rparams", envelope);
        // An upload is checked for its name only, and only when it sends one.
        if (envelope.contains("rname") && envelope["rname"].stringValue() != api->entry["name"].stringValue())
            reply = d::errorBlock(400, "\"rname\" is not the name of " + api->entry["url"].stringValue(),
                                  api->entry["name"].stringValue());
        else
            reply = replyFor(*api, envelope);
    } else {
        std::optional<std::string> text;
        // Without a body key, or when deciphering fails, text stays empty; the error below tells
        // the two apart by bodyKey_.
        if (encrypt == "1") {
            if (bodyKey_) text = CryptUtil::decrypt(ns::dataFromString(req.body), *bodyKey_);
        } else {
            text = req.body;
        }
        std::optional<ns::Value> parsed;
        if (text) parsed = ns::json::parse(*text);
        const std::string server = api->entry["name"].stringValue();
        if (!text)
            reply =
                d::errorBlock(400, bodyKey_ ? "the body does not decipher" : "no body key to decipher with", server);
        else if (!parsed || !parsed->isDictionary())
            reply = d::errorBlock(400, "the body is not a JSON object", server);
        else if (auto fault = checkEnvelope(*parsed, *api))
            reply = d::errorBlock(400, *fault, server);
        else
            reply = replyFor(*api, *parsed);
        // Kept even when the envelope was refused, so that a fault asked for in its "_sample"
        // still takes effect below.
        if (parsed) envelope = std::move(*parsed);
    }

    // The request's own "_sample" goes before the fault set for the whole back end.
    std::string fault = envelope["rparams"]["_sample"].stringValue();
    if (fault.empty()) fault = options_.fault;
    std::string outcome = reply.contains("perror") ? "perror " + reply["perror"]["pcode"].stringValue() : "reply";
    int status = 200;
    std::string type = "application/json; charset=utf-8";
    std::string body = ns::json::write(reply);

    if (ns::hasPrefix(fault, "delay:")) {
        const long ms = ns::Value(fault.substr(6)).integerValue();
        // The wait is held between 0 and ten minutes. It occupies this worker thread until it is
        // over or stop() ends it.
        delay(std::clamp(ms, 0L, 600000L));
        outcome += " after " + std::to_string(ms) + " ms";
    } else if (ns::hasPrefix(fault, "status:")) {
        status = ns::Value(fault.substr(7)).intValue();
        // Only three-digit HTTP codes can be sent: "status:700" goes out as 500.
        if (status < 100 || status > 599) status = 500;
        // What a failing server or its proxy sends: a page of its own, not the reply.
        const std::string title = std::to_string(status) + " " + sample_http::reasonPhrase(status);
        body = "<!DOCTYPE html>\n<html><head><title>" + title + "</title></head><body><h1>" + title +
               "</h1></body></html>\n";
        type = "text/html; charset=utf-8";
        outcome = "status " + title;
    } else if (fault == "malformed") {
        // Half of a JSON object lacks its closing brace, so it cannot parse, while the status and
        // content type still announce a good reply.
        body = body.substr(0, body.size() / 2);
        outcome = "malformed";
    }

    if (options_.log) {
        // Taken after the fault was applied, so the time logged includes a requested delay.
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
        logLine("POST " + req.path + " " + (api ? api->name : std::string("?")) + " encrypt=" + encrypt + " -> " +
                (fault == "drop" ? std::string("dropped") : outcome) + " (" + std::to_string(ms.count()) + " ms)");
    }
    res.status = status;
    res.contentType = std::move(type);
    res.body = std::move(body);
    // Headers go out, then the connection closes before the body.
    res.dropBody = fault == "drop";
}

// The --replies-over folder is asked first. A file there that cannot be served also counts as
// replaced: its problem is reported instead of being hidden by the standard reply. The relative
// path is joined as it is, so callers must have checked any part of it that came from a request.
SampleBackend::ServedFile SampleBackend::readReplyFile(const std::string& relative) const {
    namespace d = sample_backend_detail;
    ServedFile file;
    if (!options_.repliesOver.empty()) {
        file.bytes = d::readServedFile(options_.repliesOver + "/" + relative, &file.problem);
        file.replaced = file.bytes || !file.problem.empty();
        if (file.replaced) return file;
    }
    file.bytes = d::readServedFile(options_.repliesDir + "/" + relative, &file.problem);
    return file;
}

void SampleBackend::handleImage(const sample_http::Request& req, sample_http::Response& res) {
    namespace d = sample_backend_detail;
    const std::string key = req.param("filekey");
    ServedFile file;
    // A name that is not plain leaves the file empty, without a problem, so the answer is the same
    // 404 as for a missing picture.
    if (d::isPlainFileName(key)) file = readReplyFile("images/" + key);
    if (!serve(req, file, "image", res)) return;
    res.contentType = d::imageType(key);
}

// The sample web pages: static files of sample-replies/web.
void SampleBackend::handleWebPage(const sample_http::Request& req, const std::string& name,
                                  sample_http::Response& res) {
    namespace d = sample_backend_detail;
    // A page in a folder: every part a plain name.
    bool plain = !name.empty();
    // Every part is checked on its own: "shop/a.html" passes, while "a//b" fails for its empty
    // part and "../a" for its dots.
    for (const auto& part : ns::componentsSeparatedByString(name, "/")) plain = plain && d::isPlainFileName(part);
    ServedFile file;
    if (plain) file = readReplyFile("web/" + name);
    if (!serve(req, file, "page", res)) return;
    const std::string lower = ns::lowercaseString(name);
    // The shop's pages are dynamic pages on the real server (".do").
    const bool html = ns::hasSuffix(lower, ".html") || ns::hasSuffix(lower, ".htm") || ns::hasSuffix(lower, ".do");
    // Set only after serve() succeeded, so an error message keeps the default plain text type.
    res.contentType = html ? "text/html; charset=utf-8" : d::imageType(name);
}

void SampleBackend::handleCheckinPage(const sample_http::Request& req, sample_http::Response& res) {
    namespace d = sample_backend_detail;
    std::string name = req.path.substr(req.path.find(kCheckinPagesPath) + std::string(kCheckinPagesPath).size());
    // The path is already decoded, so a question mark that was sent encoded can still stand in it;
    // the name ends there.
    if (const auto q = name.find('?'); q != std::string::npos) name.resize(q);
    std::optional<std::string> file;
    // Just these two pages and the step pages below exist; any other name leaves file unset and
    // ends in a 404.
    if (name == "checkinforself" || name == "checkinforother") {
        file = "checkin/" + name + ".html";
    } else if (ns::hasPrefix(name, "zelvanecki/")) {
        const std::string step = name.substr(std::string("zelvanecki/").size());
        // This step fails on purpose and without a file, to show how the app takes a server error
        // during check-in.
        if (step == "broken") {
            res.status = 500;
            res.body = "check-in step failed\n";
            if (options_.log) logLine("GET " + req.path + " -> 500");
            return;
        }
        if (d::isPlainFileName(step)) file = "checkin/zelvanecki/" + step + ".html";
    }
    ServedFile served;
    if (file) served = readReplyFile("web/" + *file);
    if (!serve(req, served, "page", res)) return;
    res.contentType = "text/html; charset=utf-8";
}

// The common end of images and pages: true with the body filled in, and the caller then sets the
// content type; false with a 404, or with a 500 when something is there but cannot be served. The
// log line comes first because the bytes are moved out of file, which is why it is not const.
bool SampleBackend::serve(const sample_http::Request& req, ServedFile& file, const std::string& what,
                          sample_http::Response& res) const {
    if (options_.log)
        logLine("GET " + req.path + " -> " +
                (file.bytes             ? what
                 : file.problem.empty() ? "404"
                                        : "500 " + file.problem));
    if (file.bytes) {
        res.body = std::move(*file.bytes);
        return true;
    }
    res.status = file.problem.empty() ? 404 : 500;
    res.body = file.problem.empty() ? "no such " + what + "\n" : file.problem + "\n";
    return false;
}

void SampleBackend::logLine(const std::string& line) const {
    // Shared by all instances, as they write to one stderr: lines from different worker threads do
    // not mix.
    static std::mutex m;
    std::lock_guard lock(m);
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}
