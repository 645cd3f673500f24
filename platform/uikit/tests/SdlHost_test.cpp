// The SDL host on a real X server: the desktop's when DISPLAY is set,
// otherwise an Xvfb that the test starts (skipped when there is none).

#include <SDL.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "UIKitTestSupport.h"
#include "ns/Dispatch.h"
#include "ns/testing/TestDisplay.h"
#include "ui/Application.h"
#include "ui/SdlHost.h"

extern char** environ;

namespace uikit_sdlhost_test {

using ns::testing::TestDisplay;

// Fills just the part of the SDL_Event union that belongs to the type: a left-button press or
// release at x, y, or a window close, for which x and y are ignored. Another type would go out
// with no more than its type set. SDL copies the event into its queue, so the local may go out of
// scope.
void push(std::uint32_t type, std::uint32_t windowID, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP) {
        e.button.windowID = windowID;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
    } else if (type == SDL_WINDOWEVENT) {
        e.window.windowID = windowID;
        e.window.event = SDL_WINDOWEVENT_CLOSE;
    }
    SDL_PushEvent(&e);
}

// Builds a screen with one touchable view, clicks it, then closes the window.
class ClickingDelegate : public ui::ApplicationDelegate {
public:
    ui::SdlHost* host = nullptr;
    ui::WindowPtr window;
    std::shared_ptr<uikit_test::RecordingView> target;
    std::vector<std::string> log;
    bool shown = false;
    std::uint64_t frames = 0;

    bool applicationDidFinishLaunchingWithOptions(ui::Application&, const ns::Value&) override {
        window = uikit_test::keyWindow();
        window->setBackgroundColor(ui::Color::whiteColor());
        // The view records its touches into the same log that applicationWillTerminate writes to,
        // so one list shows the order of both.
        target = uikit_test::recordingView({100, 100, 50, 50}, "target", &log);
        target->setBackgroundColor(ui::Color::redColor());
        window->addSubview(target);
        // Runs once the loop turns, with the window on screen.
        ns::dispatchAsync(ns::mainQueue(), [this] {
            shown = host->isShown();
            frames = host->framesPresented();
            // Window pixels at scale 2: the view's centre (125, 125) is at (250, 250).
            push(SDL_MOUSEBUTTONDOWN, host->windowID(), 250, 250);
            push(SDL_MOUSEBUTTONUP, host->windowID(), 250, 250);
            // The click is delivered before the close is queued, so both touch lines reach the log
            // while the window is still open.
            host->pumpEvents();
            push(SDL_WINDOWEVENT, host->windowID(), 0, 0);
            host->pumpEvents();
        });
        return true;
    }
    void applicationWillTerminate(ui::Application&) override { log.push_back("terminate"); }
};

TEST(SdlHostWindow, ShowsTheScreenTurnsAClickIntoATapAndClosesTheApplication) {
    TestDisplay display;
    // Skips before the host is constructed, so without a display no SDL host is made.
    if (!display.ready()) GTEST_SKIP() << display.why();
    ui::SdlHost host({2, "uikit test"});
    std::shared_ptr<ClickingDelegate> delegate;
    std::string name = "uikit_tests";
    char* argv[] = {name.data(), nullptr};
    // Returns once the close event pushed by the delegate has ended the loop. The factory keeps a
    // second reference to the delegate, so its log and counters can still be read afterwards.
    const int status = ui::ApplicationMain(
        1, argv,
        [&] {
            delegate = std::make_shared<ClickingDelegate>();
            delegate->host = &host;
            return delegate;
        },
        host);
    EXPECT_EQ(status, 0);
    ASSERT_NE(delegate, nullptr);
    EXPECT_TRUE(delegate->shown);
    EXPECT_GE(delegate->frames, 1u);
    EXPECT_EQ(delegate->log, (std::vector<std::string>{"target began", "target ended", "terminate"}));
    EXPECT_FALSE(host.isShown());
}

TEST(SdlHostWindow, TakesTheScaleFromTheCommandLine) {
    std::string a0 = "p", a1 = "--scale", a2 = "2", a3 = "--headless";
    char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data(), nullptr};
    int argc = 4;
    EXPECT_EQ(ui::SdlHost::optionsFromCommandLine(argc, argv).scale, 2);
    // Both the option and its value are taken out of argv: 4 - 2 = 2 arguments stay, --headless
    // moves from index 3 to 1, and the terminating null moves from index 4 to 2.
    EXPECT_EQ(argc, 2);
    EXPECT_EQ(std::string(argv[1]), "--headless");
    EXPECT_EQ(argv[2], nullptr);
}

}  // namespace uikit_sdlhost_test
