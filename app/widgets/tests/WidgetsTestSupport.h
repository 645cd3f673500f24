#pragma once
// Shared by the widget tests: the registration fixture, small generated
// pictures, and a loopback picture server.
//
// The server answers
//   /pic/<w>.png    a red PNG <w> pixels wide and 2 high
//   /slow/<w>.png   the same, once release() is called (or after 10 s)
//   /missing.png    404
//   /text.png       200 with a text body
// and counts the requests per path.

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/AppClasses.h"
#include "cg/Image.h"
#include "ns/Clock.h"
#include "ui/Image.h"
#include "ui/Window.h"

namespace widgets_testing {

inline ui::ImagePtr solidImage(std::size_t width, std::size_t height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::vector<std::uint8_t> rgba;
    for (std::size_t i = 0; i < width * height; ++i) rgba.insert(rgba.end(), {r, g, b, 255});
    return ui::Image::imageWithCGImage(cg::Image::createWithRGBA(width, height, rgba.data(), width * 4));
}

inline ns::Data redPNG(std::size_t width) { return *ui::ImagePNGRepresentation(solidImage(width, 2, 255, 0, 0)); }

// The pixel width of a shown picture (0 for none).
inline std::size_t widthOf(const ui::ImagePtr& image) {
    return image && image->CGImage() ? image->CGImage()->width() : 0;
}

class PictureServer {
public:
    PictureServer() {
        server_.Get(R"(/pic/(\d+)\.png)", [this](const httplib::Request& req, httplib::Response& res) {
            count(req.path);
            sendPNG(req, res);
        });
        server_.Get(R"(/slow/(\d+)\.png)", [this](const httplib::Request& req, httplib::Response& res) {
            count(req.path);
            std::unique_lock lock(mutex_);
            released_.wait_for(lock, std::chrono::seconds(10), [this] { return open_; });
            lock.unlock();
            sendPNG(req, res);
        });
        server_.Get("/missing.png", [this](const httplib::Request& req, httplib::Response& res) {
            count(req.path);
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        server_.Get("/text.png", [this](const httplib::Request& req, httplib::Response& res) {
            count(req.path);
            res.set_content("no picture", "image/png");
        });
        // One request a connection: a connection kept open would hold stop() for
        // the whole keep-alive time (five seconds) at every test's end.
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~PictureServer() {
        release();
        server_.stop();
        thread_.join();
    }
    PictureServer(const PictureServer&) = delete;
    PictureServer& operator=(const PictureServer&) = delete;

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    std::string pic(int width) const { return url("/pic/" + std::to_string(width) + ".png"); }
    std::string slow(int width) const { return url("/slow/" + std::to_string(width) + ".png"); }

    // Lets the slow answers go.
    void release() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        released_.notify_all();
    }
    int hits(const std::string& path) const {
        std::lock_guard lock(mutex_);
        auto it = hits_.find(path);
        return it == hits_.end() ? 0 : it->second;
    }
    int totalHits() const {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (const auto& [path, count] : hits_) n += count;
        return n;
    }

private:
    void count(const std::string& path) {
        std::lock_guard lock(mutex_);
        ++hits_[path];
    }
    static void sendPNG(const httplib::Request& req, httplib::Response& res) {
        const int width = std::atoi(req.matches[1].str().c_str());
        const ns::Data png = redPNG(static_cast<std::size_t>(width > 0 ? width : 1));
        res.set_content(std::string(png.begin(), png.end()), "image/png");
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool open_ = false;
    std::map<std::string, int> hits_;
};

class WidgetsTest : public ::testing::Test {
protected:
    void SetUp() override { appRegisterClasses(); }
    // Turns the main loop until pred holds (real seconds at most).
    static bool waitFor(const std::function<bool()>& pred, double seconds = 5) {
        return ns::Clock::runUntil(pred, seconds);
    }
    // Lets queued work finish: the main loop turns until the background
    // queue and the main queue are idle.
    static void settle() {
        ns::Clock::runUntil([] { return false; }, 0.05);
    }
};

// The same with a shown key window to put views in.
class WindowTest : public WidgetsTest {
protected:
    ui::WindowPtr window;
    void SetUp() override {
        WidgetsTest::SetUp();
        window = ui::Window::create();
        window->makeKeyAndVisible();
    }
    void TearDown() override { window->setHidden(true); }
};

}  // namespace widgets_testing
