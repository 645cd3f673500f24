#include <memory>
#include <string>
#include <vector>

#include "WidgetsTestSupport.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/widgets/CustomizeSegmentControl.h"
#include "app/widgets/UICustomSwitch.h"
#include "app/widgets/ZelSwitch.h"
#include "ui/Testing.h"
#include "ui/Window.h"

namespace switches_test {

struct Switches : widgets_testing::WidgetsTest {
    ui::WindowPtr window = ui::Window::create();
    void SetUp() override {
        widgets_testing::WidgetsTest::SetUp();
        window->makeKeyAndVisible();
    }
};

TEST_F(Switches, TwoTitleSwitchEvents) {
    auto s = ZelSwitch::createWithFrame({20, 100, 120, 30});
    s->setLeftTitle("出港");
    s->setRightTitle("进港");
    s->setOffTitleColor(qorinColor::hexColor("#454545"));
    s->setOnTitleColor(qorinColor::hexColor("#ffffff"));
    s->setSwitchColor(qorinColor::hexColor("#4ca920"));
    s->setSwithType(0);
    window->addSubview(s);
    int events = 0;
    s->addTarget([&] { ++events; }, ui::ControlEventValueChanged);
    EXPECT_EQ(s->switchTapView()->frame().width(), 67.5);
    EXPECT_EQ(s->layer()->cornerRadius(), 15);
    EXPECT_EQ(s->switchTapView()->text(), "出港");

    ui::testing::tapAt({40, 115});  // on the knob
    EXPECT_EQ(events, 0);
    ui::testing::tapAt({125, 115});  // the other half
    ui::testing::advance(0.3);
    EXPECT_EQ(s->selectedIndex(), 1);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(s->switchTapView()->frame().minX(), 120 - 67.5);
    EXPECT_EQ(s->switchTapView()->text(), "进港");

    s->setSelectedIndex(1);
    EXPECT_EQ(events, 1);
    s->setSelectedIndex(0);
    EXPECT_EQ(events, 2);
    EXPECT_EQ(s->switchTapView()->frame().minX(), 0);
    EXPECT_EQ(s->switchTapView()->text(), "出港");

    // A completed drag of the knob sends it to the other side.
    ui::testing::drag({50, 115}, {60, 115});
    ui::testing::advance(0.3);
    EXPECT_EQ(s->selectedIndex(), 1);
    EXPECT_EQ(events, 3);
}

TEST_F(Switches, PictureSwitchFlipsOnlyWhenTheStateDiffers) {
    auto s = UICustomSwitch::createWithFrame({20, 200, 60, 30});
    window->addSubview(s);
    int heard = 0;
    s->addTarget([&](ui::GestureRecognizer&) { ++heard; });
    s->setTitleArray({"显示", "隐藏"});
    EXPECT_TRUE(s->isOpen());
    EXPECT_EQ(s->switchImageView()->frame().minX(), 32);
    EXPECT_EQ(s->titleLabel()->text(), "显示");

    s->setIsOpen(true);  // already open: nothing
    ui::testing::advance(0.4);
    EXPECT_TRUE(s->isOpen());
    EXPECT_EQ(s->switchImageView()->frame().minX(), 32);

    s->setIsOpen(false);
    s->setIsOpen(false);
    ui::testing::advance(0.4);
    EXPECT_FALSE(s->isOpen());
    EXPECT_EQ(s->switchImageView()->frame().minX(), 2);
    EXPECT_EQ(s->titleLabel()->frame().minX(), 30);
    EXPECT_EQ(s->titleLabel()->text(), "隐藏");
    EXPECT_EQ(s->titleLabel()->alpha(), 1);

    ui::testing::tap(*s);
    ui::testing::advance(0.4);
    EXPECT_TRUE(s->isOpen());
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(s->switchImageView()->frame().minX(), 32);

    // Disabled: taps and setIsOpen are ignored.
    s->setEnabled(false);
    ui::testing::tap(*s);
    s->setIsOpen(false);
    ui::testing::advance(0.4);
    EXPECT_TRUE(s->isOpen());
    EXPECT_EQ(heard, 1);

    // Without titles the knob still flips and the title stays.
    auto bare = UICustomSwitch::createWithFrame({0, 0, 60, 30});
    bare->titleLabel()->setText("x");
    bare->setIsOpen(false);
    EXPECT_FALSE(bare->isOpen());
    EXPECT_EQ(bare->titleLabel()->text(), "x");
}

struct Listener : CustomizeSegmentControlDelegate {
    std::vector<bool> seen;
    void customizeSegmentControlChanged(CustomizeSegmentControl& c) override { seen.push_back(c.isOn()); }
};

TEST_F(Switches, PictureTogglesSlideBetweenTheirFrames) {
    auto listener = std::make_shared<Listener>();
    CustomizeSegmentControl::Frames frames{{0, 0, 80, 30}, {0, 0, 80, 30}, {0, 0, 40, 30}, {50, 2, 26, 26},
                                           {4, 2, 26, 26}};
    auto t = CustomizeSegmentControl::createWithFrame(
        {20, 300, 80, 30}, {"", "input_bg.png", "right_arrow", "close.png", "close.png"}, frames, false, listener);
    window->addSubview(t);
    EXPECT_FALSE(t->isOn());
    EXPECT_EQ(t->indicator()->frame(), (cg::Rect{4, 2, 26, 26}));
    EXPECT_EQ(t->innerBg()->frame(), (cg::Rect{0, 0, 40, 30}));

    ui::testing::tap(*t);
    EXPECT_EQ(listener->seen, std::vector<bool>{true});
    ui::testing::advance(0.15);
    const double mid = t->indicator()->layer()->presentationLayer()->frame().minX();
    EXPECT_GT(mid, 4);
    EXPECT_LT(mid, 50);
    ui::testing::advance(0.2);
    EXPECT_EQ(t->indicator()->frame(), (cg::Rect{50, 2, 26, 26}));

    t->updateStatusAnimated(true, true);  // the current state: nothing
    EXPECT_EQ(listener->seen.size(), 1u);
    t->setIsOn(false);
    EXPECT_EQ(t->indicator()->frame(), (cg::Rect{50, 2, 26, 26}));

    auto plain = CustomizePlainSegmentControl::createWithFrame({20, 400, 60, 30}, "", "no-such-picture", "close.png",
                                                               {0, 0, 60, 30}, {0, 0, 0, 30}, {60, 0, 0, 30}, true,
                                                               nullptr);
    window->addSubview(plain);
    EXPECT_EQ(plain->onImageView()->frame(), plain->bounds());
    EXPECT_EQ(plain->offImageView()->frame(), (cg::Rect{60, 0, 0, 30}));
    ui::testing::tap(*plain);  // no delegate: it still flips
    ui::testing::advance(0.4);
    EXPECT_FALSE(plain->isOn());
    EXPECT_EQ(plain->onImageView()->frame(), (cg::Rect{0, 0, 0, 30}));
    EXPECT_EQ(plain->offImageView()->frame(), plain->bounds());
}

}  // namespace switches_test
