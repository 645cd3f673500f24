/*
 * Checks the frames, fonts and colours of several buttons on different screen sizes, then the
 * button that repeats while it is held. The layout tests override the screen size first and create
 * the button afterwards, as sizes follow the screen. The counting tests share a window, a button
 * and a delegate that counts calls. They switch highlight, selection or the keep flag and advance
 * the clock to see whether the repeat timer runs.
 */
#include <cmath>
#include <memory>
#include <string>

#include "WidgetsTestSupport.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/widgets/CountButton.h"
#include "app/widgets/IconTitleButton.h"
#include "app/widgets/MultipleTitleButton.h"
#include "app/widgets/RoundRectTitleButton.h"
#include "app/widgets/TopImageBottomTextButton.h"
#include "ns/Settings.h"
#include "ui/Application.h"
#include "ui/Testing.h"
#include "ui/Window.h"

namespace buttons_test {

// Overrides the screen size in the shared settings, so it affects the views created after the
// call.
void useScreen(double w, double h) {
    ns::Settings::shared()->setOverride("screen.width", ns::Value(w));
    ns::Settings::shared()->setOverride("screen.height", ns::Value(h));
}

void expectRectNear(const cg::Rect& got, const cg::Rect& want) {
    EXPECT_NEAR(got.origin.x, want.origin.x, 1e-3);
    EXPECT_NEAR(got.origin.y, want.origin.y, 1e-3);
    EXPECT_NEAR(got.size.width, want.size.width, 1e-3);
    EXPECT_NEAR(got.size.height, want.size.height, 1e-3);
}

using Buttons = widgets_testing::WidgetsTest;

TEST_F(Buttons, DefaultActionButtonFrame) {
    struct Case {
        double w, h;
        cg::Rect want;
    };
    // The sizes are drawn for a width of 375 and scale by w / 375. At 414 the factor is 1.104,
    // giving 20 x 1.104 = 22.08 and 335 x 1.104 = 369.84. The top is used as passed in, unscaled.
    for (const Case& c : {Case{320, 568, {17.0667, 100, 285.8667, 29.8667}}, Case{375, 667, {20, 100, 335, 35}},
                          Case{414, 736, {22.08, 100, 369.84, 38.64}}}) {
        SCOPED_TRACE(c.w);
        useScreen(c.w, c.h);
        expectRectNear(RoundRectTitleButton::defaultRectAtTop(100), c.want);
    }
}

TEST_F(Buttons, RoundRectTitleButtonStates) {
    const ui::Color green = qorinColor::hexColor("#53ab3a");
    struct Case {
        bool plain, enabled;
        ui::Color title, background;
        double borderWidth;
    };
    // Only the filled style changes when disabled, with a grey title. The plain style keeps its
    // green title, white background and border in both states.
    const Case cases[] = {
        {false, true, ui::Color::whiteColor(), green, 0},
        {false, false, ui::Color::grayColor(), green, 0},
        {true, true, green, ui::Color::whiteColor(), 1},
        {true, false, green, ui::Color::whiteColor(), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.plain ? "plain " : "filled ") + (c.enabled ? "enabled" : "disabled"));
        auto b = c.plain ? RoundRectTitleButton::createPlainWithFrame({0, 0, 200, 35})
                         : RoundRectTitleButton::createWithFrame({0, 0, 200, 35});
        b->setTitle("确定", ui::ControlStateNormal);
        // Disabling first makes the enabled rows come back from the disabled look, which shows
        // that enabling restores the title colour.
        b->setEnabled(false);
        b->setEnabled(c.enabled);
        EXPECT_EQ(b->isPlain(), c.plain);
        EXPECT_EQ(b->isEnabled(), c.enabled);
        EXPECT_TRUE(b->currentTitleColor() == c.title);
        EXPECT_TRUE(b->backgroundColor() == c.background);
        EXPECT_EQ(b->layer()->cornerRadius(), 5);
        EXPECT_EQ(b->layer()->borderWidth(), c.borderWidth);
        if (c.plain) {
            EXPECT_TRUE(b->layer()->borderColor() == green);
        }
    }

    // The colour setters touch neither the border nor each other.
    auto plain = RoundRectTitleButton::createPlainWithFrame({0, 0, 200, 35});
    plain->setBgColor(ui::Color::redColor());
    plain->setTextColor(ui::Color::blueColor());
    EXPECT_TRUE(plain->backgroundColor() == ui::Color::redColor());
    EXPECT_TRUE(plain->currentTitleColor() == ui::Color::blueColor());
    EXPECT_TRUE(plain->layer()->borderColor() == green);
    // The button is enabled already, but the call still sets the title colour again. A custom text
    // colour therefore has to be set after setEnabled(), while a custom background survives it.
    plain->setEnabled(true);  // enabling puts the green back
    EXPECT_TRUE(plain->currentTitleColor() == green);
    EXPECT_TRUE(plain->backgroundColor() == ui::Color::redColor());
}

TEST_F(Buttons, TitleFontFollowsTheScreen) {
    // The title size is a fixed step for each screen width, the same for both styles, and not a
    // straight scale of the width.
    for (auto [w, h, size] : {std::tuple{320.0, 568.0, 17.0}, {375.0, 667.0, 19.0}, {414.0, 736.0, 21.0}}) {
        useScreen(w, h);
        EXPECT_EQ(RoundRectTitleButton::createWithFrame({0, 0, 10, 10})->titleLabel()->font()->pointSize(), size) << w;
        EXPECT_EQ(RoundRectTitleButton::createPlainWithFrame({0, 0, 10, 10})->titleLabel()->font()->pointSize(), size)
            << w;
    }
}

TEST_F(Buttons, MultipleTitleButtonLayout) {
    struct Case {
        double w, h, font;
    };
    for (const Case& c : {Case{375, 667, 12}, Case{320, 568, 10}, Case{414, 736, 13}}) {
        SCOPED_TRACE(c.w);
        useScreen(c.w, c.h);
        const double k = c.w / 375;
        auto b = MultipleTitleButton::createWithFrame({5, 5, 120, 30});
        ASSERT_TRUE(b->backView() && b->mainTitleLabel() && b->subTitleLabel() && b->iconImageView());
        EXPECT_EQ(b->backView()->superview(), b.get());
        EXPECT_EQ(b->backView()->frame(), cg::Rect(0, 0, 120, 30));
        EXPECT_EQ(b->mainTitleLabel()->superview(), b->backView().get());
        // The label starts at 34 k, but its width is the full 120 less 17 k. At 320, k is 0.8533,
        // so x is 29.01 and the width 105.49.
        expectRectNear(b->mainTitleLabel()->frame(), {34 * k, 0, 120 - 17 * k, 10 * k});
        expectRectNear(b->subTitleLabel()->frame(), {34 * k, 13 * k, 120 - 17 * k, 10 * k});
        expectRectNear(b->iconImageView()->frame(), {0, 0, 26 * k, 23 * k});
        // Font sizes are whole numbers: 12 scaled to 414 is 13.25 and becomes 13, and scaled to
        // 320 it is 10.24 and becomes 10.
        EXPECT_EQ(b->mainTitleLabel()->font()->pointSize(), c.font);
        EXPECT_TRUE(b->mainTitleLabel()->textColor() == qorinColor::hexColor("858585"));
        EXPECT_TRUE(b->subTitleLabel()->textColor() == qorinColor::hexColor("fda731"));
    }
}

TEST_F(Buttons, TopImageBottomTextButton) {
    auto bare = TopImageBottomTextButton::create();
    EXPECT_FALSE(bare->imageView());
    EXPECT_FALSE(bare->textLabel());
    // A button made without a frame has no image view or label, and initUI() has to cope with
    // that.
    bare->initUI();  // nothing to lay out

    auto b = TopImageBottomTextButton::createWithFrame({0, 0, 60, 80});
    // The image takes a square as wide as the button, 60 x 60, and the text gets the 20 points
    // left of the height.
    EXPECT_EQ(b->imageView()->frame(), cg::Rect(0, 0, 60, 60));
    EXPECT_EQ(b->textLabel()->frame(), cg::Rect(0, 60, 60, 20));
    EXPECT_EQ(b->textLabel()->textAlignment(), ui::TextAlignment::Center);
    b->imageView()->setFrame({10, 0, 40, 40});
    // initUI() keeps the image frame the caller has set and lays only the text out again: it
    // starts at the image's lower edge, 40, and takes the remaining 80 - 40.
    b->initUI();
    EXPECT_EQ(b->textLabel()->frame(), cg::Rect(0, 40, 60, 40));
}

TEST_F(Buttons, IconTitleButtonCentresIconAboveTitle) {
    for (auto [w, h] : {std::pair{375.0, 667.0}, {414.0, 736.0}}) {
        SCOPED_TRACE(w);
        useScreen(w, h);
        auto b = IconTitleButton::createWithFrame({0, 0, 100, 80});
        b->btTitle()->setText("分享");
        b->layoutIfNeeded();
        const cg::Size fit = b->btTitle()->sizeThatFits({100, 80});
        const double k = w == 375 ? 1 : w / 375;
        // Icon and title are centred as one block of the title's height plus 27, which is 25 for
        // the icon and 2 for the gap. A title 20 high would put the top at (80 - 47) / 2 = 16.5.
        // The finished offsets and sizes are then multiplied by k.
        const float top = static_cast<float>((80 - (fit.height + 27)) * 0.5);
        expectRectNear(b->btIcon()->frame(), {37.5 * k, top * k, 25 * k, 25 * k});
        expectRectNear(b->btTitle()->frame(),
                       {(100 - fit.width) * 0.5 * k, (top + 27) * k, fit.width * k, fit.height * k});
        EXPECT_EQ(b->layer()->borderWidth(), 1);
        EXPECT_TRUE(b->layer()->borderColor() == qorinColor::hexColor("#adafb2"));
    }
}

// ---- the press-and-hold counting button ----

class Counter : public CountButtonDelegate {
public:
    void valueChanged(const std::shared_ptr<CountButton>& button) override {
        ++count;
        // The pointer is kept only to compare identities. It owns nothing, so it must not be used
        // once the button is gone.
        last = button.get();
    }
    int count = 0;
    CountButton* last = nullptr;
};

// Puts a 44 x 44 button in a visible window. The button holds its delegate weakly, so the fixture
// keeps the counter alive in a member, and the three members exist before SetUp() runs.
class CountButtons : public widgets_testing::WidgetsTest {
protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        window->makeKeyAndVisible();
        window->addSubview(button);
        button->setDelegate(counter);
    }
    ui::WindowPtr window = ui::Window::create();
    CountButtonPtr button = CountButton::createWithFrame({100, 200, 44, 44});
    std::shared_ptr<Counter> counter = std::make_shared<Counter>();
};

TEST_F(CountButtons, Defaults) {
    EXPECT_FLOAT_EQ(button->animationButtonDuration(), 0.2f);
    EXPECT_FLOAT_EQ(button->fillTimerSpeed(), 4.0f);
    EXPECT_FLOAT_EQ(button->fillPercent(), 0.01f);
    // The interval is the product of the two values above, 4 x 0.01 = 0.04 s. A larger
    // fillTimerSpeed therefore makes the repeat slower.
    EXPECT_FLOAT_EQ(button->repeatInterval(), 0.04f);
    EXPECT_FALSE(button->keepHighlighted());
    EXPECT_FALSE(button->isIncrement());
    EXPECT_FALSE(button->pressingTimer());
}

// Highlight, selection and keepHighLighted against the timer (virtual clock,
// a repeat every 0.25 s, exact in binary).
TEST_F(CountButtons, RepeatStateTable) {
    struct Step {
        const char* what;
        std::function<void(CountButton&)> act;
        bool running;
        int countAfter;  // valueChanged calls in the following 0.6 s
    };
    button->setFillTimerSpeed(1.0f);
    button->setFillPercent(0.25f);
    // The steps run on one button and each starts from the state the last one left, so their order
    // matters. The timer runs as long as highlight, selection or the keep flag asks for it. With
    // 0.25 s between calls, two fall into each 0.6 s.
    const Step steps[] = {
        {"highlight", [](CountButton& b) { b.setHighlighted(true); }, true, 2},
        {"highlight again", [](CountButton& b) { b.setHighlighted(true); }, true, 2},
        {"lift", [](CountButton& b) { b.setHighlighted(false); }, false, 0},
        {"select", [](CountButton& b) { b.setSelected(true); }, true, 2},
        {"deselect", [](CountButton& b) { b.setSelected(false); }, false, 0},
        {"keep", [](CountButton& b) { b.keepHighLighted(true); }, true, 2},
        {"lift while kept", [](CountButton& b) { b.setHighlighted(false); }, true, 2},
        {"stop keeping", [](CountButton& b) { b.keepHighLighted(false); }, false, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // The old timer is held here so that a second request can be shown to reuse it. A new
        // timer beside it would double the calls.
        auto before = button->pressingTimer();
        s.act(*button);
        EXPECT_EQ(static_cast<bool>(button->pressingTimer()), s.running);
        if (before && s.running) {
            EXPECT_EQ(button->pressingTimer(), before);  // one timer only
        }
        // Cleared after the action, so that only calls made by the timer are counted.
        counter->count = 0;
        ui::testing::advance(0.6);
        EXPECT_EQ(counter->count, s.countAfter);
    }
    EXPECT_EQ(counter->last, button.get());
    EXPECT_FALSE(button->isSelected());
}

TEST_F(CountButtons, HoldingWithAFingerRepeatsAfterOneInterval) {
    button->setFillTimerSpeed(1.0f);
    button->setFillPercent(0.2f);
    int taps = 0;
    button->addTarget([&] { ++taps; }, ui::ControlEventTouchUpInside);
    auto app = ui::Application::sharedApplication();
    // The centre of the button, which reaches from 100 to 144 across and from 200 to 244 down.
    const cg::Point p{122, 222};
    ASSERT_TRUE(app->handleTouch(1, ui::TouchPhase::Began, p));
    EXPECT_TRUE(button->isHighlighted());
    ui::testing::advance(0.19);
    EXPECT_EQ(counter->count, 0);  // not at once
    // The first call is due at 0.2 s and this is 0.21 s. The next 0.4 s bring the calls at 0.4 and
    // 0.6, making three.
    ui::testing::advance(0.02);
    EXPECT_EQ(counter->count, 1);
    ui::testing::advance(0.4);
    EXPECT_EQ(counter->count, 3);
    app->handleTouch(1, ui::TouchPhase::Ended, p);
    EXPECT_FALSE(button->pressingTimer());
    ui::testing::advance(1);
    EXPECT_EQ(counter->count, 3);
    EXPECT_EQ(taps, 1);  // the tap's own step is the client's action
}

TEST_F(CountButtons, LeavingTheWindowStopsTheRepeat) {
    std::weak_ptr<CountButton> weak = button;
    button->setHighlighted(true);  // as a finger on it does
    // Both highlight and the keep flag now ask for the timer, and leaving the window must stop it
    // all the same.
    button->keepHighLighted(true);
    ui::testing::advance(0.1);
    // At the default interval of 0.04 s, calls fall at 0.04 and 0.08, so two are due within 0.1 s.
    EXPECT_EQ(counter->count, 2);

    button->removeFromSuperview();
    EXPECT_FALSE(button->pressingTimer());
    ui::testing::advance(1);
    EXPECT_EQ(counter->count, 2);

    // Nothing keeps the button alive once its owner lets go.
    button.reset();
    ui::testing::advance(0.1);
    EXPECT_TRUE(weak.expired());
}

TEST_F(CountButtons, RepeatsSilentlyWithoutAListeningDelegate) {
    for (int round = 0; round < 2; ++round) {
        // The delegate class can be used as it is, with a valueChanged() that does nothing. The
        // local pointer keeps it alive for the round, since the button does not.
        auto silent = std::make_shared<CountButtonDelegate>();  // answers nothing
        if (round == 0)
            button->setDelegate(std::weak_ptr<CountButtonDelegate>());
        else
            button->setDelegate(silent);
        button->setHighlighted(true);
        // Five default intervals pass, so the timer has fired both with no delegate and with a
        // silent one, and it must go on running.
        ui::testing::advance(0.2);
        EXPECT_TRUE(button->pressingTimer());
        button->setHighlighted(false);
    }
    // The fixture's counter was replaced in the first round, so it must have heard nothing.
    EXPECT_EQ(counter->count, 0);
}

}  // namespace buttons_test
