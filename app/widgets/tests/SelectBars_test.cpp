#include <memory>
#include <string>
#include <vector>

#include "WidgetsTestSupport.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/widgets/SingleSelectBar.h"
#include "app/widgets/SingleSelectBarPlain.h"
#include "ns/Settings.h"
#include "ui/Image.h"
#include "ui/Testing.h"
#include "ui/Window.h"

namespace select_bars_test {

void expectRect(const cg::Rect& got, const cg::Rect& want) {
    EXPECT_NEAR(got.origin.x, want.origin.x, 1e-3);
    EXPECT_NEAR(got.origin.y, want.origin.y, 1e-3);
    EXPECT_NEAR(got.size.width, want.size.width, 1e-3);
    EXPECT_NEAR(got.size.height, want.size.height, 1e-3);
}

class Form : public ns::Object {
    ZEL_OBJECT(Form, ns::Object)
public:
    std::vector<std::string> taps;
    void barTapped(SingleSelectBar& bar) { taps.push_back(bar.title()); }
    void plainTapped(SingleSelectBarPlain& row) { taps.push_back(row.titleLabel()->text()); }
    void tabTapped(const ns::Value& index) { taps.push_back("tab" + index.stringValue()); }
};
ZEL_DEFINE_CLASS_NAMED(Form, "SelectBarsTestForm")

struct SelectBars : widgets_testing::WidgetsTest {
    ui::WindowPtr window = ui::Window::create();
    std::shared_ptr<Form> form = std::make_shared<Form>();
    void SetUp() override {
        widgets_testing::WidgetsTest::SetUp();
        window->makeKeyAndVisible();
    }
    static void useScreen(double w, double h) {
        ns::Settings::shared()->setOverride("screen.width", ns::Value(w));
        ns::Settings::shared()->setOverride("screen.height", ns::Value(h));
    }
};

TEST_F(SelectBars, BoxedBarLayoutOnBothDesigns) {
    struct Case {
        bool refine;
        double w, h;
        double k;  // AdaptiveRectMake's factor (x and y alike on these screens)
    };
    for (const Case& c : {Case{false, 320, 568, 1}, Case{false, 375, 667, 375 / 320.0}, Case{true, 375, 667, 1}}) {
        SCOPED_TRACE(std::to_string(c.w) + (c.refine ? " refine" : ""));
        useScreen(c.w, c.h);
        auto bar = c.refine ? RefineSingleSelectBar::createWithFrame({0, 0, 300, 44}, 60)
                            : SingleSelectBar::createWithFrame({0, 0, 300, 44}, 60);
        bar->setTitle("出发");
        bar->setContent("北京");
        bar->setSubContent("首都机场");
        bar->layoutIfNeeded();
        const cg::Size t = bar->titleLabel()->sizeThatFits({300, 44});
        const cg::Size m = bar->mainContentLabel()->sizeThatFits({300, 44});
        const double k = c.k;
        expectRect(bar->titleLabel()->frame(), {0, (44 - t.height) / 2 * k, t.width * k, t.height * k});
        EXPECT_NEAR(bar->mainContentLabel()->frame().minX(), 70 * k, 1e-3);
        EXPECT_NEAR(bar->subContentLabel()->frame().minX(), float(m.width + 80) * k, 1e-3);
        expectRect(bar->bgImage()->frame(), {60 * k, 6.5 * k, 240 * k, 31 * k});
        expectRect(bar->rightArrow()->frame(), {287 * k, 14 * k, 8 * k, 16 * k});
        ASSERT_TRUE(bar->bgImage()->image());
        EXPECT_TRUE(bar->bgImage()->image()->isResizable());
    }
}

TEST_F(SelectBars, BoxTapsReachOnlyAnAnsweringTarget) {
    auto bar = SingleSelectBar::createWithFrame({0, 100, 320, 44}, 80);
    window->addSubview(bar);
    bar->setTitle("日期");
    bar->setTarget(form, &Form::barTapped);
    ui::testing::runLoopTurn();
    ui::testing::tap(*bar->bgImage());
    ui::testing::tap(*bar->titleLabel());  // outside the box
    EXPECT_EQ(form->taps, std::vector<std::string>{"日期"});

    // A target without the action, and a hidden box, take no taps.
    bar->setTarget(form, SingleSelectBar::Action{});
    ui::testing::tap(*bar->bgImage());
    bar->setTarget(form, &Form::barTapped);
    bar->setHideBgImage(true);
    ui::testing::runLoopTurn();
    EXPECT_TRUE(bar->bgImage()->isHidden());
    EXPECT_TRUE(bar->rightArrow()->isHidden());
    ui::testing::tapAt({200, 122});
    EXPECT_EQ(form->taps.size(), 1u);

    // The same text again asks for no layout.
    bar->layoutIfNeeded();
    bar->setContent("上海");
    EXPECT_TRUE(bar->needsLayout());
    bar->layoutIfNeeded();
    bar->setContent("上海");
    EXPECT_FALSE(bar->needsLayout());
}

TEST_F(SelectBars, PlainRowLooks) {
    useScreen(375, 667);
    auto row = SingleSelectBarPlain::createWithFrame({0, 0, 375, 50});
    row->titleLabel()->setText("卡类型");
    row->contentLabel()->setText("金卡");
    row->setTitleX(40);
    row->setContentX(120);
    row->layoutIfNeeded();
    EXPECT_TRUE(row->icon()->isHidden());
    EXPECT_EQ(row->titleLabel()->frame().minX(), 40);
    const cg::Size c = row->contentLabel()->sizeThatFits({375, 50});
    EXPECT_NEAR(row->contentLabel()->frame().width(), 2 * c.width, 1e-9);
    expectRect(row->rightArrow()->frame(), {355, 18, 7, 14});
    expectRect(row->line()->frame(), {0, 49, 375, 0.5});
    row->icon()->setImage(widgets_testing::solidImage(4, 4, 0, 0, 0));
    row->setIconX(10);
    row->layoutIfNeeded();
    EXPECT_FALSE(row->icon()->isHidden());
    expectRect(row->icon()->frame(), {10, 15.5, 19, 19});

    useScreen(320, 568);
    auto bag = SingleSelectBarPlain::createWithFrame({0, 0, 320, 50});
    bag->setIsBaggageView(true);
    bag->setTitleX(20);
    bag->setContentX(100);
    bag->layoutIfNeeded();
    const double k = 320 / 375.0;
    expectRect(bag->titleLabel()->frame(), {20, 15, 100 * k, 20 * k});
    expectRect(bag->contentLabel()->frame(), {100, 15, 200 * k, 20 * k});
    EXPECT_EQ(bag->titleLabel()->font()->pointSize(), 14);  // floor(17 x 320 / 375)
    EXPECT_EQ(bag->contentLabel()->font()->pointSize(), 12);
    EXPECT_EQ(bag->contentLabel()->textAlignment(), ui::TextAlignment::Right);
    expectRect(bag->rightArrow()->frame(), {293, 18, 7 * k, 14 * k});
    expectRect(bag->line()->frame(), {20, 48, 280, 0.5});

    window->addSubview(bag);
    bag->setTarget(form, &Form::plainTapped);
    bag->titleLabel()->setText("行李");
    ui::testing::tap(*bag);
    EXPECT_EQ(form->taps, std::vector<std::string>{"行李"});
}

TEST_F(SelectBars, TabSwitchBarMarksTheCurrentTab) {
    auto bar = TabSwitchBar::createWithFrame({0, 0, 320, 40}, {"国内", "国际", "港澳台"});
    window->addSubview(bar);
    bar->setTarget(form, &Form::tabTapped);
    ASSERT_EQ(bar->buttons().size(), 3u);
    expectRect(bar->buttons()[2]->frame(), {212, 0, 106, 40});
    EXPECT_EQ(bar->buttons()[1]->tag(), 1022);
    auto isCurrent = [&](std::size_t i) {
        return *bar->buttons()[i]->backgroundColor() == ui::Color::whiteColor() &&
               bar->buttons()[i]->layer()->borderWidth() == 0;
    };
    EXPECT_TRUE(isCurrent(0));
    EXPECT_FALSE(isCurrent(1));
    EXPECT_TRUE(*bar->buttons()[1]->backgroundColor() == qorinColor::hexColor("#f0f0f0"));
    ui::testing::tap(*bar->buttons()[2]);
    ui::testing::tap(*bar->buttons()[2]);
    EXPECT_EQ(bar->index(), 2);
    EXPECT_TRUE(isCurrent(2));
    EXPECT_FALSE(isCurrent(0));
    EXPECT_EQ(form->taps, (std::vector<std::string>{"tab2", "tab2"}));
    EXPECT_TRUE(TabSwitchBar::createWithFrame({0, 0, 320, 40})->buttons().empty());
}

}  // namespace select_bars_test
