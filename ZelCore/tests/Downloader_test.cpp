// The page and file downloader against a loopback server: references found
// and resolved, files stored in the server's layout, and pages that
// reference themselves or lead on without end still finish.

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "ServiceTesting.h"
#include "ZelCore/Utils/Downloader/DownloadManager.h"
#include "ZelCore/Utils/Downloader/DownloadUtil.h"
#include "ZelCore/Utils/Downloader/FileParser.h"
#include "ZelCore/Utils/FileUtil.h"
#include "ns/Clock.h"
#include "ns/FileManager.h"
#include "ns/Sandbox.h"
#include "ns/String.h"

namespace downloader_test {

// Takes the length from the view, so the invalid UTF-8 bytes used below pass through unchanged.
ns::Data bytes(std::string_view s) { return ns::Data(s.begin(), s.end()); }

// A missing list and an empty one look the same through this helper; a test that has to tell them
// apart calls getSubStringArray itself.
std::vector<std::string> references(const std::string& url, std::string_view text) {
    return FileParser::createWithFileData(bytes(text), url)->getSubStringArray().value_or(std::vector<std::string>{});
}

TEST(FileParser, FindsHeadAndBodyReferencesInOrder) {
    const std::string page = R"(<HTML><Head><title>航班</title><script type="text/javascript" src="js/app.js"></script>
        <link rel="stylesheet" href="css/site.css"></HEAD>
        <body><p>起飞</p><img class="a" src="img/one.png"><a href="next.html">下一页</a><IMG src="x"><img src="/img/two.png"></body></html>)";
    // Script and style sheet references from the head come first, then the images of the body. The
    // link to next.html is not followed, nor does the upper-case IMG give an entry. The tags
    // around the head and body are matched whatever their case.
    EXPECT_EQ(references("http://h/site/index.html", page),
              (std::vector<std::string>{"http://h/site/js/app.js", "http://h/site/css/site.css",
                                        "http://h/site/img/one.png", "http://h/site/img/two.png"}));
    EXPECT_EQ(references("http://h/site/a.css", "p{background:url(../img/bg.png)} q{background:url(\"q.png\")}"),
              (std::vector<std::string>{"http://h/img/bg.png", "http://h/site/\"q.png\""}));
    // Other types are stored but not parsed; so is text that is no UTF-8.
    EXPECT_FALSE(
        FileParser::createWithFileData(bytes("<head src=\"x\"></head>"), "http://h/a.png")->getSubStringArray());
    EXPECT_TRUE(references("http://h/a.html", "\xff\xfe<head src=\"x\"></head>").empty());
    // Pieces the parse needs but does not find give nothing.
    EXPECT_TRUE(references("http://h/a.html", "<head><script src=app.js></head>").empty());
    // An image counts only inside a body, and this page has none.
    EXPECT_TRUE(references("http://h/a.html", "<html><img src=\"a.png\"></html>").empty());
    // The closing bracket of url( is missing, so there is no end to cut the reference at.
    EXPECT_TRUE(references("http://h/a.css", "p{background:url(a.png}").empty());
}

TEST(FileParser, ResolvesEachPartAgainstTheFilesFolder) {
    auto parser = FileParser::createWithFileData({}, "http://h/site/sub/index.html");
    const std::pair<const char*, const char*> cases[] = {
        {"a.png", "http://h/site/sub/a.png"},
        {"/img/a.png", "http://h/site/sub/img/a.png"},  // the page's folder, not the server's root
        {"../a.png", "http://h/site/a.png"},
        {"./b//c.png", "http://h/site/sub/b/c.png"},
        {"../../../../x.png", "http://h/x.png"},  // never above the host
        {"http://other/x.png", "http://h/site/sub/http:/other/x.png"},
    };
    // The reference is taken part by part: empty parts and "." are dropped and ".." removes one
    // folder. "../../../../x.png" removes sub and site, and the two steps left over do nothing. A
    // full URL is treated as parts too, so the result stays on host h.
    for (const auto& [reference, expected] : cases)
        EXPECT_EQ(parser->getAbsolutURLString(reference), expected) << reference;
}

TEST(DownloadUtil, OnlyUrlsBelowTheBaseHaveALocalPath) {
    struct Case {
        const char* url;
        std::optional<std::string> rest;
    };
    const Case cases[] = {
        {"http://h/site/index.html", "index.html"},     {"http://h/site//css/./a.css", "css/a.css"},
        {"http://h/site/../etc/passwd", std::nullopt},  {"http://h/site/a/../../../x", std::nullopt},
        {"http://h/site2/index.html", std::nullopt},    {"http://h/site", std::nullopt},
        {"http://other/site/index.html", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(DownloadUtil::relativePathBelow(c.url, "http://h/site/"), c.rest) << c.url;
    // The type is whatever follows the last dot of the last path part, in the case it was written.
    // The dot in the folder a.b does not count, as the next check shows.
    EXPECT_EQ(DownloadUtil::getFileTypeByFilename("http://h/a.b/page.HTML"), "HTML");
    EXPECT_EQ(DownloadUtil::getFileTypeByFilename("http://h/a.b/page"), std::nullopt);
    // A URL that leaves the base is refused and nothing is stored. The base may come without its
    // final slash, and a folder such as d is created when needed.
    EXPECT_FALSE(DownloadUtil::saveDataToFile(bytes("x"), "http://h/site", "http://h/site/../../x", "mirror"));
    EXPECT_TRUE(DownloadUtil::saveDataToFile(bytes("x"), "http://h/site", "http://h/site/d/x.txt", "mirror"));
    EXPECT_EQ(ns::FileManager::defaultManager()->readString(ns::homeDirectory() + "/mirror/d/x.txt"), "x");
}

TEST(FileUtil, PathsStayInTheirFolders) {
    EXPECT_EQ(FileUtil::documentPath("search/history.plist"), ns::documentsDirectory() + "/search/history.plist");
    // Here ".." parts are dropped rather than followed, so the rest of the path lands below the
    // documents folder.
    EXPECT_EQ(FileUtil::documentPath("../../etc/passwd"), ns::documentsDirectory() + "/etc/passwd");
    EXPECT_EQ(FileUtil::userPhotoFolder("10231"), ns::homeDirectory() + "/tmp/10231.jpg");
    // The name has to remain a single file in tmp: the leading ".." goes and the slash between x
    // and y becomes an underscore.
    EXPECT_EQ(FileUtil::userPhotoFolder("../x/y"), ns::homeDirectory() + "/tmp/x_y.jpg");
    const std::string f = FileUtil::documentPath("a.txt");
    EXPECT_FALSE(FileUtil::fileExist(f));
    ASSERT_TRUE(ns::FileManager::defaultManager()->writeString("a", f));
    EXPECT_TRUE(FileUtil::fileExist(f));
    FileUtil::removeItemAtPath(f);
    FileUtil::removeItemAtPath(f);  // a second removal is harmless
    EXPECT_FALSE(FileUtil::fileExist(f));
}

// A loopback site: a page that references itself and its style sheet, a
// style sheet that references itself, and a chain of pages without end.
class Site {
public:
    Site() {
        server_.Get(R"(/site/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
            // Counted before the file is looked up, so requests that end in 404 show in the counts
            // too.
            count(req.path);
            const std::string file = req.matches[1];
            if (file == "index.html")
                res.set_content(R"(<html><head><title>首页</title><link rel="stylesheet" href="style.css">
                    <script src="app.js"></script><link rel="icon" href="./index.html"></head>
                    <body><img src="logo.png"><img src="index.html"><p>欢迎</p></body></html>)",
                                "text/html");
            else if (file == "style.css")
                res.set_content(
                    "body{background:url(logo.png)} .a{background:url(../site/style.css)} "
                    ".b{background:url(style.css)}",
                    "text/css");
            else if (file == "app.js")
                res.set_content("var a = 1;", "application/javascript");
            else if (file == "logo.png")
                res.set_content(std::string("\x89PNG\r\n\x1a\n", 8), "image/png");
            else
                res.status = 404;
        });
        // Page n refers to page n + 1, so p0 leads to p1, p1 to p2 and so on; only the
        // downloader's own limit can end the chain.
        server_.Get(R"(/deep/p(\d+)\.html)", [this](const httplib::Request& req, httplib::Response& res) {
            count(req.path);
            const int n = std::atoi(std::string(req.matches[1]).c_str());
            res.set_content(
                "<html><head><link href=\"p" + std::to_string(n + 1) + ".html\"></head><body></body></html>",
                "text/html");
        });
        server_.Get("/other/a.png", [this](const httplib::Request& req, httplib::Response& res) {
            count(req.path);
            res.set_content("png", "image/png");
        });
        // One request per connection, so stopping does not wait for idle ones.
        server_.set_keep_alive_max_count(1);
        // The system picks a free port. Binding happens before the thread starts, so port_ is
        // final by the time origin() is called.
        port_ = server_.bind_to_any_port("127.0.0.1");
        // Listening blocks until the server is stopped, hence a thread of its own.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Waits at most some 5 seconds, so that the first request and the stop in the destructor
        // meet a running server.
        for (int i = 0; i < 5000 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~Site() {
        // The stop has to come before the join, since the thread returns only when listening ends.
        // The join is needed because destroying a thread that is still joinable terminates the
        // program.
        server_.stop();
        thread_.join();
    }
    std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // Returns a copy made under the lock, so a test can go through it while the server threads may
    // still be counting.
    std::map<std::string, int> requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    void count(const std::string& path) {
        std::lock_guard lock(mutex_);
        ++requests_[path];
    }
    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
    // Guards requests_, which the server's threads write and the test's thread reads.
    std::mutex mutex_;
    std::map<std::string, int> requests_;
};

class Outcome : public ns::Object, public DownloadManagerDelegate {
    ZEL_OBJECT(Outcome, ns::Object)
public:
    void DownloadManagerDownloadFinished(const std::optional<std::string>& localPath) override {
        ++finished;
        path = localPath;
    }
    void DownloadManagerDownloadFailed() override { ++failed; }
    // Counts rather than flags, so that run can tell a second notification from the first.
    int finished = 0;
    int failed = 0;
    std::optional<std::string> path;
};

ZEL_DEFINE_CLASS(Outcome)

class DownloaderTest : public ::testing::Test {
protected:
    // Downloads one URL and waits for its outcome. The manager gets the delegate as a weak
    // pointer, so the local shared pointer keeps the outcome alive during the wait. The manager is
    // a member so that a test can still inspect it afterwards.
    std::shared_ptr<Outcome> run(const std::string& base, const std::string& first) {
        auto outcome = Outcome::create();
        manager =
            DownloadManager::createWithBaseURLString(base, "mirror", std::weak_ptr<DownloadManagerDelegate>(outcome));
        manager->downloadfile(first);
        EXPECT_TRUE(ns::Clock::runUntil([&] { return outcome->finished + outcome->failed > 0; }, 20)) << first;
        // Nothing more arrives once the delegate has heard.
        ns::Clock::runUntil([] { return false; }, 0.2);
        EXPECT_EQ(outcome->finished + outcome->failed, 1) << first;
        return outcome;
    }
    std::shared_ptr<DownloadManager> manager;
};

TEST_F(DownloaderTest, SelfReferencingPagesEndWithEachFileFetchedOnce) {
    Site site;
    auto outcome = run(site.origin() + "/site/", site.origin() + "/site/index.html");
    EXPECT_EQ(outcome->finished, 1);
    EXPECT_EQ(outcome->path, ns::homeDirectory() + "/mirror/index.html");
    // The index page refers to itself twice and the style sheet refers to itself as both
    // "../site/style.css" and "style.css". One request for each file means that references are
    // compared after they are resolved, not as written. The logo is shared by both files and is
    // also fetched once.
    EXPECT_EQ(site.requests(),
              (std::map<std::string, int>{
                  {"/site/app.js", 1}, {"/site/index.html", 1}, {"/site/logo.png", 1}, {"/site/style.css", 1}}));
    auto fm = ns::FileManager::defaultManager();
    EXPECT_TRUE(ns::containsString(fm->readString(ns::homeDirectory() + "/mirror/index.html").value_or(""), "欢迎"));
    EXPECT_EQ(fm->readString(ns::homeDirectory() + "/mirror/app.js"), "var a = 1;");
    // These eight bytes include line ends and one that is not ASCII, and the size shows that none
    // was added or lost on the way to disk.
    EXPECT_EQ(fm->readData(ns::homeDirectory() + "/mirror/logo.png").value_or(ns::Data{}).size(), 8u);
    // No downloader may be left in the list once the delegate has been told.
    EXPECT_TRUE(manager->downloaderArray().empty());
}

TEST_F(DownloaderTest, ChainWithoutEndStopsAtTheDepthLimit) {
    Site site;
    auto outcome = run(site.origin() + "/deep", site.origin() + "/deep/p0.html");
    // Reaching the depth limit counts as an ordinary finish, not as a failure.
    EXPECT_EQ(outcome->finished, 1);
    const auto requests = site.requests();
    // The first page is at depth 0, so the pages run from p0 to p followed by kMaxDepth, one more
    // than the limit. With a limit of 3 they would be p0, p1, p2 and p3. The last one is fetched,
    // but its reference is not followed.
    EXPECT_EQ(requests.size(), static_cast<std::size_t>(DownloadManager::kMaxDepth + 1));
    for (const auto& [path, n] : requests) EXPECT_EQ(n, 1) << path;
    EXPECT_TRUE(requests.count("/deep/p" + std::to_string(DownloadManager::kMaxDepth) + ".html"));
}

TEST_F(DownloaderTest, OutsideTheBaseNotAWebUrlAndNoServer) {
    Site site;
    auto outside = run(site.origin() + "/site", site.origin() + "/other/a.png");
    // A file outside the base is fetched and reported as finished, but without a local path,
    // because it has no place in the mirrored layout.
    EXPECT_EQ(outside->finished, 1);
    EXPECT_EQ(outside->path, std::nullopt);
    // Not even the folder is created. The check needs a home folder in which no earlier test has
    // left a mirror.
    EXPECT_FALSE(FileUtil::fileExist(ns::homeDirectory() + "/mirror"));

    // URLs that are not web addresses end as a failure reported to the delegate, so run must not
    // be left waiting.
    for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/x.html", "javascript:alert(1)"}) {
        auto refused = run(site.origin() + "/site", url);
        EXPECT_EQ(refused->failed, 1) << url;
    }
    // The single path requested is /other/a.png from the first run; the refused URLs caused no
    // request to the site.
    EXPECT_EQ(site.requests().size(), 1u);

    const std::string closed = "http://127.0.0.1:" + std::to_string(service_testing::closedPort());
    // Nothing listens on that port, so a connection that cannot be made has to reach the delegate
    // as a failure.
    EXPECT_EQ(run(closed + "/site", closed + "/site/index.html")->failed, 1);
}

}  // namespace downloader_test
