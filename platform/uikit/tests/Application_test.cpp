/*
 * Exercises the application and what hangs on it: window order and key state, screen metrics, URL
 * handlers, the launch sequence, image views and headless rendering. Many checks go through shared
 * objects, namely the application, the main screen, the settings and the notification centre, so a
 * step often depends on state set just before it. Time is moved by hand for animations, and
 * drawing is checked by reading single pixels of a snapshot.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "UIKitTestSupport.h"
#include "ns/Dispatch.h"
#include "ns/NotificationCenter.h"
#include "ns/Settings.h"
#include "ns/testing/Fixture.h"
#include "ui/Application.h"
#include "ui/GraphicsContext.h"
#include "ui/HeadlessWindowHost.h"
#include "ui/ImageView.h"
#include "ui/Screen.h"
#include "ui/Testing.h"

namespace uikit_application_test {

using uikit_test::viewAt;

TEST(Windows, KeyWindowAndOrderByLevel) {
    auto app = ui::Application::sharedApplication();
    auto main = ui::Window::create();
    EXPECT_TRUE(main->isHidden());
    auto alert = ui::Window::create();
    alert->setWindowLevel(ui::WindowLevelAlert);
    auto bar = ui::Window::create();
    bar->setWindowLevel(ui::WindowLevelStatusBar);
    // The list goes by level and not by creation: the alert window was made before the bar but
    // comes last. Hidden windows are listed too, though they have no layer on the screen yet, as
    // the next check shows.
    EXPECT_EQ(app->windows(), (std::vector<ui::WindowPtr>{main, bar, alert}));
    EXPECT_TRUE(app->screenLayer()->sublayers().empty());

    main->makeKeyAndVisible();
    alert->makeKeyAndVisible();
    // Showing a window without making it key leaves the key state with the alert window.
    bar->setHidden(false);
    EXPECT_TRUE(alert->isKeyWindow());
    EXPECT_EQ(app->screenLayer()->sublayers(),
              (std::vector<ca::LayerPtr>{main->layer(), bar->layer(), alert->layer()}));

    // Hiding the key window gives the key back to the one before.
    alert->setHidden(true);
    EXPECT_EQ(app->keyWindow(), main);
    EXPECT_EQ(app->screenLayer()->sublayers(), (std::vector<ca::LayerPtr>{main->layer(), bar->layer()}));

    // A visible window is kept by the application.
    std::weak_ptr<ui::Window> weakBar = bar;
    bar.reset();
    EXPECT_FALSE(weakBar.expired());
    // The temporary from lock() is the last outside reference. Hiding makes the application let
    // go, so the window dies at the end of this statement and its destructor takes it off the
    // window list.
    weakBar.lock()->setHidden(true);
    EXPECT_TRUE(weakBar.expired());
    EXPECT_EQ(app->windows(), (std::vector<ui::WindowPtr>{main, alert}));
}

TEST(Windows, RootViewFillsTheWindow) {
    auto window = uikit_test::keyWindow();
    auto root = viewAt(0, 0, 10, 10);
    window->setRootView(root);
    // The 10 by 10 frame is overwritten with the window's bounds. The flexible width and height
    // set along with it make the root view follow the resize below.
    EXPECT_EQ(root->frame(), window->bounds());
    window->setFrame({0, 0, 375, 667});
    EXPECT_EQ(root->frame(), cg::Rect(0, 0, 375, 667));
    auto other = viewAt(0, 0, 10, 10);
    window->setRootView(other);
    EXPECT_EQ(root->superview(), nullptr);
    EXPECT_EQ(window->subviews(), (std::vector<ui::ViewPtr>{other}));
}

TEST(ScreenMetrics, ComeFromTheSettings) {
    auto screen = ui::Screen::mainScreen();
    EXPECT_EQ(screen->bounds(), cg::Rect(0, 0, 320, 568));
    EXPECT_EQ(screen->scale(), 2);
    // The status bar takes 20 points from the top: 568 - 20 = 548. Hiding it gives the full height
    // back.
    EXPECT_EQ(screen->applicationFrame(), cg::Rect(0, 20, 320, 548));
    ui::Application::sharedApplication()->setStatusBarHidden(true);
    EXPECT_EQ(screen->applicationFrame(), cg::Rect(0, 0, 320, 568));
    ns::Settings::shared()->setOverride("screen.width", ns::Value(414));
    ns::Settings::shared()->setOverride("screen.height", ns::Value(736));
    // The same screen object reports the new size, so bounds must not be cached from an earlier
    // call. A window created without a frame takes its size from here.
    EXPECT_EQ(screen->bounds(), cg::Rect(0, 0, 414, 736));
    EXPECT_EQ(ui::Window::create()->frame(), cg::Rect(0, 0, 414, 736));
    // Values above the range are clamped, so 1.5 is stored as 1.
    screen->setBrightness(1.5);
    EXPECT_EQ(screen->brightness(), 1);
}

TEST(ApplicationURLs, GoToTheHandlerOfTheirScheme) {
    auto app = ui::Application::sharedApplication();
    std::vector<std::string> opened;
    app->registerURLHandler("tel", [&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    // The scheme is matched without regard to case, but the handler receives the URL as it was
    // written, which the final check on the list confirms.
    EXPECT_TRUE(app->canOpenURL("TEL:10086"));
    EXPECT_TRUE(app->openURL("TEL:10086"));
    EXPECT_FALSE(app->canOpenURL("weixin://app"));
    EXPECT_FALSE(app->openURL("weixin://app"));
    // Text without a scheme is refused and does not reach a handler.
    EXPECT_FALSE(app->openURL("no scheme"));
    app->removeURLHandler("tel");
    EXPECT_FALSE(app->openURL("tel:1"));
    EXPECT_EQ(opened, (std::vector<std::string>{"TEL:10086"}));
}

// Records the launch callbacks in order. Termination is queued on the main queue and not called
// directly, so the launch can finish and the application become active before it ends.
class LifeDelegate : public ui::Responder, public ui::ApplicationDelegate {
public:
    std::vector<std::string> calls;
    ns::Value options;
    bool applicationDidFinishLaunchingWithOptions(ui::Application&, const ns::Value& launchOptions) override {
        calls.push_back("launch");
        options = launchOptions;
        // Ends the program once it runs.
        ns::dispatchAsync(ns::mainQueue(), [] { ui::Application::sharedApplication()->terminate(); });
        return true;
    }
    void applicationDidBecomeActive(ui::Application& app) override {
        calls.push_back("active");
        EXPECT_EQ(app.applicationState(), ui::ApplicationState::Active);
    }
    void applicationWillTerminate(ui::Application&) override { calls.push_back("terminate"); }
};

TEST(ApplicationMain, LaunchesRunsAndTerminatesThroughTheDelegate) {
    ui::HeadlessWindowHost host;
    std::shared_ptr<LifeDelegate> delegate;
    // The strings own the writable characters that argv needs and must outlive the call. The count
    // of 3 leaves out the closing null pointer, as is usual for argv.
    std::string a0 = "zelvane", a1 = "--open-url", a2 = "ZelvanePro://open?x=1";
    char* argv[] = {a0.data(), a1.data(), a2.data(), nullptr};
    int becameActive = 0;
    auto token = ns::NotificationCenter::defaultCenter()->addObserverForName(
        ui::kApplicationDidBecomeActiveNotification, nullptr, [&](const ns::Notification&) { ++becameActive; });
    const int status = ui::ApplicationMain(
        3, argv,
        [&] {
            // The delegate is created inside ApplicationMain and also kept here, so its log can be
            // read after the run has ended.
            delegate = std::make_shared<LifeDelegate>();
            return delegate;
        },
        host);
    EXPECT_EQ(status, 0);
    ASSERT_NE(delegate, nullptr);
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"launch", "active", "terminate"}));
    EXPECT_EQ(delegate->options[ui::kApplicationLaunchOptionsURLKey].asString(), "ZelvanePro://open?x=1");
    EXPECT_EQ(becameActive, 1);
    // The delegate is a responder: the end of the chain.
    EXPECT_EQ(ui::Application::sharedApplication()->nextResponder(), delegate);
    ns::NotificationCenter::defaultCenter()->removeObserver(token);
}

// Draws one colour into an offscreen context. The image has to be taken before the context is
// ended, and the default scale of 2 gives 60 by 40 pixels for a size of 30 by 20.
ui::ImagePtr solidImage(cg::Size size, const ui::Color& color, double scale = 2) {
    ui::GraphicsBeginImageContextWithOptions(size, false, scale);
    ui::GraphicsGetCurrentContext()->setFillColor(color);
    ui::RectFill({0, 0, size.width, size.height});
    auto image = ui::GraphicsGetImageFromCurrentImageContext();
    ui::GraphicsEndImageContext();
    return image;
}

TEST(ImageViews, ShowTheirImagesAndPlayAnimations) {
    auto red = solidImage({30, 20}, ui::Color::redColor());
    auto blue = solidImage({30, 20}, ui::Color::blueColor());
    // The second image is the highlighted one. The frame comes from the first image's size in
    // points, not pixels.
    auto view = ui::ImageView::createWithImage(red, blue);
    EXPECT_EQ(view->frame(), cg::Rect(0, 0, 30, 20));
    EXPECT_FALSE(view->isUserInteractionEnabled());
    EXPECT_EQ(view->sizeThatFits({100, 100}), cg::Size(30, 20));
    EXPECT_EQ(view->layer()->contents(), red->CGImage());
    EXPECT_EQ(view->layer()->contentsScale(), 2);
    view->setHighlighted(true);
    EXPECT_EQ(view->layer()->contents(), blue->CGImage());
    view->setContentMode(ui::ViewContentMode::ScaleAspectFit);
    EXPECT_EQ(view->layer()->contentsGravity(), ca::ContentsGravity::ResizeAspect);

    view->setAnimationImages({red, blue, red});
    // The duration covers one cycle, so three images share 0.3 s and each shows for 0.1 s. The
    // step of 0.1 lands on the second image.
    view->setAnimationDuration(0.3);
    view->setAnimationRepeatCount(2);
    view->startAnimating();
    EXPECT_TRUE(view->isAnimating());
    EXPECT_EQ(view->layer()->contents(), red->CGImage());
    ui::testing::advance(0.1);
    EXPECT_EQ(view->layer()->contents(), blue->CGImage());
    // The total is now 0.65 s, past the 0.6 s that two cycles take.
    ui::testing::advance(0.55);
    EXPECT_FALSE(view->isAnimating());                      // two cycles of 0.3 s
    EXPECT_EQ(view->layer()->contents(), blue->CGImage());  // highlighted again
}

TEST(HeadlessHost, RendersTheVisibleWindowsByLevel) {
    ui::HeadlessWindowHost host;
    auto main = uikit_test::keyWindow();
    main->setBackgroundColor(ui::Color::whiteColor());
    auto box = viewAt(10, 10, 100, 100);
    box->setBackgroundColor(ui::Color::redColor());
    main->addSubview(box);
    auto alert = ui::Window::createWithFrame({50, 50, 100, 100});
    alert->setWindowLevel(ui::WindowLevelAlert);
    alert->setBackgroundColor(ui::Color::blueColor());
    // The window is shown without becoming key, because rendering depends on visibility and level
    // alone.
    alert->setHidden(false);

    auto shot = host.snapshot();
    ASSERT_NE(shot, nullptr);
    // At scale 2 the 320 by 568 point screen gives 640 by 1136 pixels, which is why the helper
    // below doubles its coordinates.
    EXPECT_EQ(shot->pixelSize(), cg::Size(640, 1136));
    // Colour at a point (in points) of the screen.
    auto pixel = [&](double x, double y) { return shot->CGImage()->pixelAt(std::size_t(x * 2), std::size_t(y * 2)); };
    using RGBA = cg::Image::RGBA;
    // The box covers 10 to 110 and the alert window 50 to 150 on both axes. So (20, 20) hits only
    // the box, (60, 60) lies in both and shows the upper one, and (200, 300) shows the background.
    EXPECT_EQ(pixel(20, 20), (RGBA{255, 0, 0, 255}));
    EXPECT_EQ(pixel(60, 60), (RGBA{0, 0, 255, 255}));  // the alert window is above
    EXPECT_EQ(pixel(200, 300), (RGBA{255, 255, 255, 255}));

    const std::string path = ns::testing::testHome() + "/screen.png";
    ASSERT_TRUE(host.writePNG(path));
    EXPECT_GT(std::filesystem::file_size(path), 100u);
    ASSERT_TRUE(ui::testing::renderToPNG(*box, ns::testing::testHome() + "/box.png"));
    // A single view is rendered at its own size, 100 points at scale 2, and not at the size of the
    // screen.
    EXPECT_EQ(ui::testing::renderImage(*box)->pixelSize(), cg::Size(200, 200));
}

}  // namespace uikit_application_test
