// The Today host: when the widget's view appears and goes, where it sits
// before and from system 10, and its URL reaching the phone program's side.

#include "nc/TodayView.h"

#include <gtest/gtest.h>

#include "ns/Clock.h"
#include "ns/Settings.h"
#include "ns/URLOpener.h"
#include "ui/Testing.h"
#include "ui/Window.h"

namespace today_view_test {

class RecordingWidget : public ui::ViewController, public nc::WidgetProviding {
    ZEL_OBJECT(RecordingWidget, ui::ViewController)
public:
    void viewDidLoad() override { setPreferredContentSize({0, 214}); }
    void viewWillAppear(bool) override { calls.push_back("willAppear"); }
    void viewDidAppear(bool) override { calls.push_back("didAppear"); }
    void viewWillDisappear(bool) override { calls.push_back("willDisappear"); }
    void viewDidDisappear(bool) override { calls.push_back("didDisappear"); }
    void widgetPerformUpdateWithCompletionHandler(const std::function<void(nc::UpdateResult)>& done) override {
        calls.push_back("update");
        done(nc::UpdateResult::NoData);
    }
    std::optional<ui::EdgeInsets> widgetMarginInsetsForProposedMarginInsets(const ui::EdgeInsets& proposed) override {
        calls.push_back("margins " + std::to_string(static_cast<int>(proposed.left)));
        return ui::EdgeInsets{0, 30, 0, 0};
    }
    void widgetActiveDisplayModeDidChange(nc::DisplayMode mode, cg::Size max) override {
        calls.push_back(std::string(mode == nc::DisplayMode::Expanded ? "expanded " : "compact ") +
                        std::to_string(static_cast<int>(max.height)));
    }
    // The calls since the last look, then forgotten.
    std::string take() {
        std::string out;
        for (const auto& c : calls) out += (out.empty() ? "" : ", ") + c;
        calls.clear();
        return out;
    }
    std::vector<std::string> calls;
};

}  // namespace today_view_test

ZEL_DEFINE_CLASS(today_view_test::RecordingWidget)

namespace today_view_test {

struct Shown {
    std::shared_ptr<RecordingWidget> widget = RecordingWidget::create();
    std::shared_ptr<nc::TodayViewHost> host = nc::TodayViewHost::createWithWidget(widget);
    std::shared_ptr<ui::Window> window = ui::Window::createWithFrame({0, 0, 320, 568});
    Shown() {
        ui::setRootViewController(*window, host);
        window->makeKeyAndVisible();
        ui::testing::runLoopTurn();
    }
};

TEST(TodayView, TheWidgetAppearsAtItsMarginsAndHeightAndGoesAgain) {
    Shown s;
    EXPECT_TRUE(s.host->show());
    EXPECT_EQ(s.widget->take(), "margins 48, willAppear, didAppear, update");
    EXPECT_EQ(s.host->lastUpdateResult(), nc::UpdateResult::NoData);
    EXPECT_NE(s.widget->extensionContext(), nullptr);
    EXPECT_EQ(s.host->widgetFrame(), cg::Rect(30, 62, 290, 214));
    EXPECT_EQ(s.widget->view()->frame().size, cg::Size(290, 214));
    EXPECT_FALSE(s.host->show());

    s.widget->setPreferredContentSize({0, 405});
    EXPECT_EQ(s.widget->take(), "");
    EXPECT_EQ(s.widget->view()->frame().size.height, 405);

    EXPECT_TRUE(s.host->hide());
    EXPECT_EQ(s.widget->take(), "willDisappear, didDisappear");
    EXPECT_EQ(s.widget->view()->superview(), nullptr);
    EXPECT_FALSE(s.host->hide());
    EXPECT_TRUE(s.host->show());
    EXPECT_EQ(s.widget->take(), "margins 48, willAppear, didAppear, update");
}

TEST(TodayView, FromSystemTenTheWidgetIsCompactUntilItOffersMoreAndTheUserExpandsIt) {
    ns::Settings::shared()->setOverride("systemVersion", ns::Value("10.0"));
    Shown s;
    s.host->show();
    EXPECT_EQ(s.widget->take(), "willAppear, didAppear, update");  // no margins asked
    EXPECT_EQ(s.host->widgetMargins(), ui::EdgeInsets{});
    EXPECT_EQ(s.host->widgetFrame(), cg::Rect(8, 68, 304, 110));
    auto expand = ui::testing::findViewWithText("展开");
    ASSERT_NE(expand, nullptr);
    EXPECT_TRUE(expand->isHidden());
    s.host->setActiveDisplayMode(nc::DisplayMode::Expanded);
    EXPECT_EQ(s.host->widgetFrame().size.height, 110);

    s.widget->extensionContext()->setWidgetLargestAvailableDisplayMode(nc::DisplayMode::Expanded);
    ui::testing::runLoopTurn();
    EXPECT_FALSE(expand->isHidden());
    ASSERT_TRUE(ui::testing::tap(*expand));
    EXPECT_EQ(s.widget->take(), "expanded 480");
    EXPECT_EQ(s.host->widgetFrame().size.height, 214);
    EXPECT_EQ(s.widget->view()->frame().size.height, 214);
    s.widget->setPreferredContentSize({0, 900});
    EXPECT_EQ(s.host->widgetFrame().size.height, 480);

    s.widget->extensionContext()->setWidgetLargestAvailableDisplayMode(nc::DisplayMode::Compact);
    EXPECT_EQ(s.widget->extensionContext()->widgetActiveDisplayMode(), nc::DisplayMode::Compact);
    EXPECT_EQ(s.host->widgetFrame().size.height, 110);
}

TEST(TodayView, TheContextsURLReachesTheListeningPhoneProgram) {
    std::vector<std::string> opened;
    ASSERT_TRUE(ns::URLOpener::startListening([&](const std::string& url) { opened.push_back(url); }));
    Shown s;
    s.host->show();
    std::optional<bool> handed;
    s.widget->extensionContext()->openURL("ZelvaneProTodayWidget://MyTrip", [&](bool ok) { handed = ok; });
    EXPECT_TRUE(ns::Clock::runUntil([&] { return handed.has_value() && !opened.empty(); }, 10));
    EXPECT_EQ(handed, true);
    EXPECT_EQ(opened, std::vector<std::string>{"ZelvaneProTodayWidget://MyTrip"});
    ns::URLOpener::stopListening();
}

}  // namespace today_view_test
