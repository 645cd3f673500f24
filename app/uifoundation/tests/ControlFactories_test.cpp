/*
 * Checks the helpers that build labels, buttons, text fields and navigation controllers, along
 * with the text rules in UIUtils for weather pictures, airline logos, airport names and day words.
 * The text rules are mostly tested as tables of input and expected result, where the rows sit on
 * the edges between two answers. The factory tests build one control with each helper, read its
 * properties back, and send control events to see which of them reach the action. A small Screen
 * class that prefers landscape serves as content for the navigation controllers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app/AppClasses.h"
#include "app/storage/DbHelper.h"
#include "app/uifoundation/CustomUINavigationController.h"
#include "app/uifoundation/MyNavigationController.h"
#include "app/uifoundation/UIButton+qorinButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UILabel+qorinLabel.h"
#include "app/uifoundation/UITextField+qorinTextField.h"
#include "app/uifoundation/UIUtils.h"
#include "ns/Clock.h"
#include "ns/Settings.h"
#include "ui/TabBarItem.h"
#include "ui/UIKitClasses.h"

namespace control_factories_test {

using W = UIUtils::WeatherIcons;

TEST(WeatherIcons, FirstKeywordInTheFamilysOrderWins) {
    struct Row {
        W family;
        std::optional<std::string> text;
        const char* image;
    };
    // A text can hold several keywords, and the order of testing decides: 雨夹雪 has both rain and
    // snow and gives snow. The families differ in what they know, so 霾 has its own picture for
    // Home and Airport, gives the sun for AirportHome and the dust picture for AirportDetail. Text
    // without a known keyword, empty text and no text all give the clear sky.
    const Row rows[] = {
        {W::Status, "雷阵雨", "雷.png"},  // thunder is tested before rain
        {W::Status, "雨夹雪", "雪.png"},
        {W::Status, "多云", "云.png"},
        {W::Status, "小雨转阴", "雨.png"},
        {W::Status, "晴", "晴.png"},
        {W::Status, "", "晴.png"},
        {W::Status, std::nullopt, "晴.png"},
        {W::Status, "霾", "晴.png"},  // haze is not tested here
        {W::Gray, "扬尘", "尘1.png"},
        {W::Gray, "霾", "晴1.png"},
        {W::Home, "霾", "home_霾.png"},
        {W::Home, "阴转霾", "home_阴.png"},
        {W::Home, "晴转多云", "home_云.png"},
        {W::Home, "sunny", "home_晴.png"},
        {W::Airport, "阴", "aiport_weather_cloud.png"},
        {W::Airport, "多云", "aiport_weather_overcast.png"},
        {W::Airport, "浮尘", "aiport_weather_wind.png"},
        {W::Airport, "霾", "aiport_weather_haze.png"},
        {W::Airport, std::nullopt, "aiport_weather_sun.png"},
        {W::AirportBig, "雷阵雨", "aiport_weather_thurder_big.png"},
        {W::AirportBig, "晴", "aiport_weather_sun_big.png"},
        {W::AirportHome, "沙尘", "aiport_home_weather_dust.jpg"},
        {W::AirportHome, "霾", "aiport_home_weather_sun.jpg"},
        {W::AirportHome, "多云", "aiport_home_weather_cloud.jpg"},
        {W::AirportDetail, "霾", "aiport_detail_weather_dust.jpg"},
        {W::AirportDetail, "沙尘", "aiport_detail_weather_sun.jpg"},
        {W::AirportDetail, "大雪", "aiport_detail_weather_snow.jpg"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(UIUtils::weatherImageName(r.family, r.text), r.image)
            << static_cast<int>(r.family) << " " << r.text.value_or("(nil)");
}

TEST(WeatherIcons, EveryFamilysPicturesAreInTheBundle) {
    // Seven families with eight texts make 56 lookups. The names have to match the resource files
    // letter for letter, spellings such as "aiport" and "thurder" included, so correcting one in
    // the code alone would lose the picture.
    for (W family : {W::Status, W::Gray, W::Home, W::Airport, W::AirportBig, W::AirportHome, W::AirportDetail}) {
        for (const char* text : {"雪", "尘", "雷", "雨", "阴", "云", "霾", "晴"}) {
            std::string name = UIUtils::weatherImageName(family, text);
            EXPECT_TRUE(ui::Image::imageNamed(name)) << name;
        }
    }
}

TEST(FlightLogo, FirstTwoCharactersNameTheResource) {
    EXPECT_EQ(UIUtils::flightIncImageName("CA1501"), "CA.png");
    EXPECT_EQ(UIUtils::flightIncImageName("MU"), "MU.png");
    // With fewer than two characters there is no airline code, so the answer is no name at all
    // rather than a name like "M.png".
    EXPECT_EQ(UIUtils::flightIncImageName("M"), std::nullopt);
    EXPECT_EQ(UIUtils::flightIncImageName(""), std::nullopt);
    EXPECT_EQ(UIUtils::flightIncImageName(std::nullopt), std::nullopt);
    EXPECT_EQ(UIUtils::getFlightIncWithName("CA1501"), ui::Image::imageNamed("CA.png"));
    EXPECT_FALSE(UIUtils::getFlightIncWithName("C"));
    EXPECT_FALSE(UIUtils::getFlightIncWithName("Z91234")) << "no logo, no image";
}

TEST(FlightCityName, AirportNameWithTheFlightUnlessItIsMissing) {
    appRegisterClasses();
    // The airport's name is looked up in the primary database, so the copy must be in place before
    // the first call.
    ASSERT_TRUE(DbHelper().copyDatabase(DbHelper::kPrimaryDB));
    EXPECT_EQ(UIUtils::getFlightCityName("PEK", std::nullopt), "首都国际机场");
    // A flight number of "--" is treated as missing and is not added to the name.
    EXPECT_EQ(UIUtils::getFlightCityName("PEK", "--"), "首都国际机场");
    EXPECT_EQ(UIUtils::getFlightCityName("PEK", "CA1501"), "首都国际机场 CA1501");
}

TEST(DayWords, MomentsAroundMidnightAndTheDaysBefore) {
    // 2026-12-16 00:00:00 in Shanghai, the device's zone.
    const std::int64_t midnight = 1797350400000;
    // The clock stands at five seconds past ten in the morning of that day, so the day words do
    // not depend on when the test runs. The clock takes seconds, while the rows below are in
    // milliseconds.
    ns::Clock::useVirtualTime(ns::Date::dateWithTimeIntervalSince1970(midnight / 1000 + 10 * 3600 + 5));
    const std::int64_t hour = 3600000, minute = 60000;
    struct Row {
        std::int64_t t;
        const char* text;
    };
    // Each day leaves out its first instant and includes the next midnight: midnight itself still
    // reads as yesterday, and one millisecond later reads as today. The same holds 24 hours
    // earlier, between yesterday and the day before. From 48 hours before midnight backwards no
    // day word applies, and the caller's format is used instead.
    const Row rows[] = {
        {midnight + 1, "今天 00:00:00"},
        {midnight + 10 * hour + 999, "今天 10:00:00"},  // milliseconds cut off
        {midnight + 30 * hour, "今天 06:00:00"},        // tomorrow reads as today
        {midnight, "昨天 00:00:00"},
        {midnight - 1, "昨天 23:59:59"},
        {midnight - 24 * hour + 1, "昨天 00:00:00"},
        {midnight - 24 * hour, "前天 00:00:00"},
        {midnight - 47 * hour - 59 * minute, "前天 00:01:00"},
        {midnight - 48 * hour, "2026/12/14 00:00"},
        {midnight - 72 * hour - 30 * minute, "2026/12/12 23:30"},
    };
    for (const auto& r : rows) EXPECT_EQ(UIUtils::transformStringFromLongLong(r.t, "yyyy/MM/dd HH:mm"), r.text) << r.t;
    // 1.2345678 seconds are 1234.5678 milliseconds, and the fraction is cut off, not rounded up to
    // 1235.
    EXPECT_EQ(UIUtils::transformLonglongFromDate(ns::Date::dateWithTimeIntervalSince1970(1.2345678)), 1234);
}

TEST(UIUtilsFactories, LabelButtonImageViewAndText) {
    auto label = UIUtils::getLabel({1, 2, 100, 30}, ui::Font::systemFontOfSize(13), qorinColor::hexColor("#454545"),
                                   ui::TextAlignment::Center, "航班");
    EXPECT_EQ(label->frame(), (cg::Rect{1, 2, 100, 30}));
    EXPECT_EQ(label->font()->pointSize(), 13);
    EXPECT_EQ(label->textColor(), qorinColor::hexColor("#454545"));
    EXPECT_EQ(label->textAlignment(), ui::TextAlignment::Center);
    EXPECT_EQ(label->text(), "航班");
    // Zero means no limit on the number of lines, so long text wraps instead of being cut after
    // the first line.
    EXPECT_EQ(label->numberOfLines(), 0);
    EXPECT_EQ(label->backgroundColor(), ui::Color::clearColor());

    int taps = 0;
    auto button = UIUtils::getButton({0, 0, 44, 44}, "nav_goback.png", "", [&](ui::Control&) { ++taps; });
    EXPECT_EQ(button->buttonType(), ui::ButtonType::Custom);
    EXPECT_EQ(button->imageForState(ui::ControlStateNormal), ui::Image::imageNamed("nav_goback.png"));
    // Both events are sent but only one tap is counted, because getButton ties the action to touch
    // up inside.
    button->sendActionsForControlEvents(ui::ControlEventTouchDown);
    button->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_EQ(taps, 1);

    auto image = ui::Image::imageNamed("CA.png");
    auto view = UIUtils::getImageName(image, {5, 5, 20, 20});
    EXPECT_EQ(view->image(), image);
    EXPECT_EQ(view->frame(), (cg::Rect{5, 5, 20, 20}));
    EXPECT_EQ(UIUtils::getImageView({0, 0, 1, 1}, "CA.png")->image(), image);

    // A missing text becomes an empty one, so the result can go straight into a label.
    EXPECT_EQ(UIUtils::getTextString(std::nullopt), "");
    EXPECT_EQ(UIUtils::getTextString("MU5101"), "MU5101");
}

TEST(QorinButton, FactoriesSetTitleFontBackgroundsAndAction) {
    int sent = 0;
    auto count = [&](ui::Control&) { ++sent; };
    // The right inset of -6 lets the title reach past the button's edge, which sets it apart from
    // the plain button below. No frame is given to this factory, so the caller has to size the
    // button before it can be seen.
    auto back = qorinButton::backButtonWithTitle("返回", "nav_goback.png", "", count, ui::ControlEventTouchUpInside);
    EXPECT_EQ(back->titleEdgeInsets(), (ui::EdgeInsets{0, 0, 0, -6}));
    EXPECT_EQ(back->frame(), cg::RectZero);

    // An event that a tap does not cause is used here, to show that the factory passes on the
    // events it is given and does not fall back to touch up inside.
    auto plain =
        qorinButton::buttonWithTitle("确定", "nav_goback.png", "nav_more.png", count, ui::ControlEventValueChanged);
    EXPECT_EQ(plain->titleEdgeInsets(), (ui::EdgeInsets{0, 0, 0, 0}));
    EXPECT_EQ(plain->backgroundImageForState(ui::ControlStateNormal), ui::Image::imageNamed("nav_goback.png"));
    EXPECT_EQ(plain->backgroundImageForState(ui::ControlStateHighlighted), ui::Image::imageNamed("nav_more.png"));
    plain->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_EQ(sent, 0) << "only the given events";
    plain->sendActionsForControlEvents(ui::ControlEventValueChanged);
    EXPECT_EQ(sent, 1);

    auto coloured =
        qorinButton::buttonWithTitle("查询", qorinColor::hexColor("#53ab3a"), count, ui::ControlEventTouchUpInside);
    EXPECT_EQ(coloured->backgroundColor(), qorinColor::hexColor("#53ab3a"));

    // No title and empty image names are allowed: the title stays unset rather than empty, and no
    // background image is set.
    auto framed =
        qorinButton::imageButtonWithTitle(std::nullopt, "", "", count, ui::ControlEventTouchUpInside, {10, 10, 60, 30});
    EXPECT_EQ(framed->frame(), (cg::Rect{10, 10, 60, 30}));
    EXPECT_EQ(framed->titleForState(ui::ControlStateNormal), std::nullopt);
    EXPECT_FALSE(framed->backgroundImageForState(ui::ControlStateNormal));

    auto image = qorinButton::imageButton("nav_share.png", count, ui::ControlEventTouchUpInside, {0, 0, 30, 30});
    EXPECT_EQ(image->imageForState(ui::ControlStateNormal), ui::Image::imageNamed("nav_share.png"));
    EXPECT_EQ(image->titleForState(ui::ControlStateNormal), std::nullopt);

    for (const auto& b : {back, plain, coloured, framed}) {
        EXPECT_EQ(b->buttonType(), ui::ButtonType::Custom);
        EXPECT_EQ(b->titleLabel()->font()->pointSize(), 14);
    }
    EXPECT_EQ(back->titleForState(ui::ControlStateNormal), "返回");
}

TEST(QorinButton, ActionDoesNotKeepItsTargetAlive) {
    struct Target {
        int hits = 0;
        void hit() { ++hits; }
    };
    // The weak pointer shows whether anything else still owns the target once the test lets go of
    // it.
    auto target = std::make_shared<Target>();
    std::weak_ptr<Target> weak = target;
    auto button =
        qorinButton::imageButton("", zelAction(target, &Target::hit), ui::ControlEventTouchUpInside, {0, 0, 1, 1});
    button->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_EQ(target->hits, 1);
    // The button still holds the action at this point. If the action owned its target, the target
    // would outlive this reset and the next check would fail.
    target.reset();
    EXPECT_TRUE(weak.expired());
    // Sending the event after the target is gone must do nothing. There is no value left to
    // compare, so the test passes by getting through this line.
    button->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
}

TEST(QorinLabel, FactoriesAndMeasuring) {
    // The type of the second argument picks the overload. With 7ul it is the tag and the font size
    // comes third; with a plain 15, as in the next call, it is the font size and a colour follows.
    // Dropping the suffix would change the meaning.
    auto tagged = qorinLabel::labelWithRect({0, 0, 50, 20}, 7ul, 12);
    EXPECT_EQ(tagged->tag(), 7);
    EXPECT_EQ(tagged->font()->pointSize(), 12);
    EXPECT_EQ(tagged->backgroundColor(), ui::Color::clearColor());
    auto coloured = qorinLabel::labelWithRect({0, 0, 50, 20}, 15, qorinColor::hexColor("#484848"));
    EXPECT_EQ(coloured->textColor(), qorinColor::hexColor("#484848"));
    EXPECT_EQ(coloured->font()->pointSize(), 15);
    auto both = qorinLabel::labelWithRect({0, 0, 50, 20}, 15, ui::Color::redColor(), 3ul);
    EXPECT_EQ(both->tag(), 3);
    EXPECT_EQ(both->textColor(), ui::Color::redColor());

    auto label = qorinLabel::labelWithRect({10, 20, 50, 20}, 14, std::nullopt);
    label->setText("own");
    std::string longText;
    // Twelve copies of 29 characters make 348, far more than fits on one line, so the measuring
    // has to wrap.
    for (int i = 0; i < 12; ++i) longText += "Flight information for today ";
    // Measuring also changes the label: its size becomes that of the wrapped text and its line
    // limit is lifted, while its origin and its own text stay. A caller that only wants the number
    // still gets a resized label.
    float width = qorinLabel::labelWidthWithString(*label, longText, 14);
    EXPECT_LE(width, 320);
    EXPECT_GT(width, 200);
    EXPECT_GT(label->frame().size.height, 2 * ui::Font::systemFontOfSize(14)->lineHeight());
    EXPECT_EQ(label->frame().origin, (cg::Point{10, 20}));
    EXPECT_EQ(label->numberOfLines(), 0);
    EXPECT_EQ(label->text(), "own") << "measuring leaves the label's text";

    cg::Size small = qorinLabel::labelSizeWithString(*label, "MU", 14);
    // The returned size and the new frame size agree, and the label shrinks again for a shorter
    // text.
    EXPECT_EQ(label->frame().size, small);
    EXPECT_LT(small.width, 40);
}

TEST(QorinTextField, ClearCentredFieldWithTheDelegate) {
    struct Delegate : ui::TextFieldDelegate {};
    auto delegate = std::make_shared<Delegate>();
    // The test keeps its own pointer to the delegate until the end, so the last check compares two
    // live objects.
    auto field = qorinTextField::textFieldWithRect({0, 0, 200, 30}, 16, delegate);
    EXPECT_EQ(field->frame(), (cg::Rect{0, 0, 200, 30}));
    EXPECT_EQ(field->font()->pointSize(), 16);
    EXPECT_TRUE(field->isEnabled());
    EXPECT_EQ(field->backgroundColor(), ui::Color::clearColor());
    EXPECT_EQ(field->contentVerticalAlignment(), ui::ControlContentVerticalAlignment::Center);
    EXPECT_EQ(field->delegate(), delegate);
}

// A screen that asks for LandscapeLeft, an answer easily told apart from portrait, so a test can
// see when a navigation controller has asked its top screen.
struct Screen : ui::ViewController {
    ZEL_OBJECT(Screen, ui::ViewController)
public:
    ui::InterfaceOrientation preferredInterfaceOrientationForPresentation() const override {
        return ui::InterfaceOrientation::LandscapeLeft;
    }
};

TEST(NavigationContainers, PresentedScreenContainerSetUp) {
    // The shadow under the bar is as wide as the screen, so the width is set before the controller
    // is made.
    ns::Settings::shared()->setOverride("screen.width", ns::Value(375));
    auto screen = Screen::create();
    auto icon = ui::Image::imageNamed("CA.png");
    auto nav = UIUtils::createNavigationControllerWithViewController(screen, "首页", icon, 1000);
    ASSERT_TRUE(nav);
    EXPECT_EQ(nav->topViewController(), screen);
    EXPECT_EQ(nav->tabBarItem()->title(), "首页");
    EXPECT_EQ(nav->tabBarItem()->image(), icon);
    const auto& bar = nav->navigationBar();
    EXPECT_EQ(bar->barStyle(), ui::BarStyle::Black);
    EXPECT_EQ(bar->tag(), 1000);
    EXPECT_EQ(bar->tintColor(), ui::Color::colorWithRed(10 / 255.0, 70 / 255.0, 120 / 255.0));
    std::shared_ptr<ui::ImageView> shadow;
    for (const auto& v : bar->subviews())
        if (auto iv = std::dynamic_pointer_cast<ui::ImageView>(v);
            iv && iv->image() == ui::Image::imageNamed("navshadow.png"))
            shadow = iv;
    ASSERT_TRUE(shadow);
    // The shadow begins at 44, right below the navigation bar, and so lies outside the bar's own
    // height.
    EXPECT_EQ(shadow->frame(), (cg::Rect{0, 44, 375, 4}));
    EXPECT_EQ(shadow->alpha(), 0.5);
    EXPECT_TRUE(nav->shouldAutorotate());
    // The mask has one bit for each orientation value from 1 to 4: 2 + 4 + 8 + 16 = 30, so all
    // four are supported.
    EXPECT_EQ(nav->supportedInterfaceOrientations(), 30u);
}

TEST(NavigationContainers, ByClassUsesThePlainControllerAndFullShadow) {
    ui::registerClasses();
    // The screen is made from its class object here and not passed in ready-made, so the class is
    // registered first.
    Screen::classObject().registerClass();
    auto nav = UIUtils::createViewControllerWithClass(Screen::classObject(), "行程", nullptr);
    ASSERT_TRUE(nav);
    EXPECT_FALSE(nav->isKindOf<CustomUINavigationController>());
    EXPECT_TRUE(nav->topViewController()->isKindOf<Screen>());
    // No tag was passed, so 1001 is the helper's default.
    EXPECT_EQ(nav->navigationBar()->tag(), 1001);
    // Without this flag the test would pass when the bar has no shadow at all, since the check
    // inside the loop would never run.
    bool found = false;
    for (const auto& v : nav->navigationBar()->subviews())
        if (auto iv = std::dynamic_pointer_cast<ui::ImageView>(v); iv && iv->frame().size.height == 4) {
            found = true;
            EXPECT_EQ(iv->alpha(), 1);
        }
    EXPECT_TRUE(found);
    // A class that is not a view controller gives null instead of a navigation controller with
    // unusable content.
    EXPECT_FALSE(UIUtils::createViewControllerWithClass(ui::View::classObject(), "x", nullptr, 1))
        << "not a screen class";
}

TEST(MyNavigationController, PresentsInTheDevicesOrientationOrAsTheTopScreenPrefers) {
    auto nav = MyNavigationController::createWithRootViewController(Screen::create());
    EXPECT_EQ(nav->supportedInterfaceOrientations(), ui::InterfaceOrientationMaskAll);
    struct Row {
        long device;
        ui::InterfaceOrientation expected;
    };
    // Device values 1 to 4 are taken over as interface values by number. On the platform the two
    // landscape names are swapped between device and interface, so rows 3 and 4 compare numbers,
    // not names. Flat or unknown positions say nothing about the screen's direction, and there the
    // top screen's preference decides.
    const Row rows[] = {
        {1, ui::InterfaceOrientation::Portrait},
        {2, ui::InterfaceOrientation::PortraitUpsideDown},
        {3, static_cast<ui::InterfaceOrientation>(3)},  // same value, as the platform answers
        {4, static_cast<ui::InterfaceOrientation>(4)},
        {5, ui::InterfaceOrientation::LandscapeLeft},  // face up: the top screen's choice
        {6, ui::InterfaceOrientation::LandscapeLeft},
        {0, ui::InterfaceOrientation::LandscapeLeft},
    };
    for (const auto& r : rows) {
        // The same controller is asked each time, so it has to read the device's orientation on
        // every call and not remember the first answer.
        ns::Settings::shared()->setOverride("deviceOrientation", ns::Value(r.device));
        EXPECT_EQ(nav->preferredInterfaceOrientationForPresentation(), r.expected) << r.device;
    }
}

}  // namespace control_factories_test

// Describes the class behind Screen::classObject(), which createViewControllerWithClass uses above
// to make the screen. It has no properties to declare.
ZEL_DEFINE_CLASS_NAMED(control_factories_test::Screen, "FactoriesTestScreen")
