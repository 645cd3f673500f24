// A picture for people: a page of the form and switcher controls.

#include <memory>
#include <string>

#include "WidgetsTestSupport.h"
#include "app/testing/ScreenTesting.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/widgets/ASScroll.h"
#include "app/widgets/HYSegmentedControl.h"
#include "app/widgets/KVSegmentControl.h"
#include "app/widgets/SingleInputView.h"
#include "app/widgets/SingleSelectBar.h"
#include "app/widgets/SingleSelectBarPlain.h"
#include "app/widgets/UICustomSwitch.h"
#include "app/widgets/ZelInputView.h"
#include "app/widgets/ZelSwitch.h"
#include "ns/testing/Fixture.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/Testing.h"
#include "ui/Window.h"

namespace controls_page_test {

// Supplies the three options of the segment control. The count returned here must match the titles
// array below, which is indexed without a range check.
struct Modes : KVSegmentControlDelegate {
    std::int64_t numberOfOptionsInSegmentControl() override { return 3; }
    void segmentControlCustomizeCell(KVSegmentControl& control, KVSegmentCell& cell, std::int64_t index) override {
        static const char* titles[] = {"按航班号", "按起降地", "按区域"};
        // The label sits inside the cell, so its frame is in the cell's own coordinates. The frame
        // of cell 0 therefore serves for each index; the frame of a later cell would shift the
        // label by that cell's offset a second time.
        auto label = ui::Label::createWithFrame(control.cellFrameAtIndex(0));
        label->setText(titles[index]);
        label->setTextColor(ui::Color::whiteColor());
        label->setFont(ui::Font::systemFontOfSize(14));
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setBackgroundColor(ui::Color::clearColor());
        cell.addSubview(label);
    }
    // The interface asks for a click handler, but this page is only drawn and its segments are not
    // tapped.
    void segmentControlClickedAtIndex(std::int64_t) override {}
};

using ControlsPage = widgets_testing::WidgetsTest;

// Lays the controls out from top to bottom in one window and takes two pictures, one at rest and
// one after the switches are flipped and the banner has moved on.
TEST_F(ControlsPage, Screenshot) {
    auto window = ui::Window::create();
    window->setBackgroundColor(qorinColor::hexColor("#eeeeef"));
    window->makeKeyAndVisible();

    auto banner = ASScroll::createWithFrame({0, 20, 320, 110});
    window->addSubview(banner);
    // Each banner page is a dictionary with a picture address and a text. More than one page is
    // needed, since the second picture expects the banner to have changed page.
    ns::Value ads = ns::Value::emptyArray();
    for (const char* text : {"值机提醒：提前两小时到达机场", "积分兑换上新", "会员日"})
        ads.append(ns::Value::dictionary({{"picUrl", ""}, {"text", text}}));
    banner->setArrOfDatas(ads, true);

    auto city = ZelInputView::createWithFrame({0, 136, 320, 44});
    city->titleLabel()->setText("姓名");
    city->textField()->setPlaceholder("请输入乘机人姓名");
    window->addSubview(city);
    // Rows follow each other without a gap: the one above starts at 136 and is 44 high, so this
    // one starts at 180 and the next at 224.
    auto date = ZelInputView::createWithFrame({0, 180, 320, 44});
    date->titleLabel()->setText("证件类型");
    date->textField()->setText("身份证");
    date->iconButton()->setHidden(false);
    window->addSubview(date);
    auto user = SingleInputView::createWithFrame({0, 224, 320, 46});
    user->setBackgroundColor(ui::Color::whiteColor());
    user->titleField()->setText("用户名");
    user->textField()->setPlaceholder("手机号/邮箱");
    window->addSubview(user);

    // Held in a local variable for the whole test, so the delegate is still there whenever the
    // control asks for its cells.
    auto modes = std::make_shared<Modes>();
    auto segment = KVSegmentControl::createWithFrame({10, 280, 300, 36}, modes, 1);
    window->addSubview(segment);
    auto classes = HYSegmentedControl::createWithFrame({0, 322, 320, 40}, nullptr);
    classes->setBackgroundColor(ui::Color::whiteColor());
    classes->setTitles({"全部", "经济舱", "商务舱", "头等舱", "特价", "会员"});
    window->addSubview(classes);
    // Indexes start at 0, so 3 selects 头等舱, the fourth of the six titles. The selection also
    // scrolls the bar, which is checked below.
    classes->changeSegmentedControlWithIndex(3);

    auto from = SingleSelectBar::createWithFrame({10, 368, 300, 44}, 60);
    from->setTitle("出发");
    from->setContent("北京");
    from->setSubContent("首都");
    window->addSubview(from);
    auto card = SingleSelectBarPlain::createWithFrame({0, 416, 320, 44});
    card->setBackgroundColor(ui::Color::whiteColor());
    card->setTitleX(15);
    card->setContentX(120);
    card->titleLabel()->setText("卡类型");
    card->contentLabel()->setText("金卡");
    window->addSubview(card);
    auto tabs = TabSwitchBar::createWithFrame({10, 466, 300, 34}, {"国内", "国际", "港澳台"});
    window->addSubview(tabs);
    // Selects 国际, the middle tab.
    tabs->setButtonIndex(1);

    auto flow = ZelSwitch::createWithFrame({20, 512, 130, 30});
    flow->setBackgroundColor(ui::Color::whiteColor());
    flow->setTitleFont(ui::Font::systemFontOfSize(14));
    flow->setLeftTitle("出港");
    flow->setRightTitle("进港");
    // The colours go in pairs: the off title is dark against the white background, and the on
    // title is white against the green of the switch.
    flow->setOffTitleColor(qorinColor::hexColor("#454545"));
    flow->setOnTitleColor(qorinColor::hexColor("#ffffff"));
    flow->setSwitchColor(qorinColor::hexColor("#4ca920"));
    flow->setSwithType(0);
    window->addSubview(flow);
    auto show = UICustomSwitch::createWithFrame({200, 512, 80, 30});
    show->setBackgroundColor(qorinColor::hexColor("#53ab3a"));
    show->switchImageView()->setBackgroundColor(ui::Color::whiteColor());
    show->titleLabel()->setTextColor(ui::Color::whiteColor());
    show->titleLabel()->setFont(ui::Font::systemFontOfSize(12));  // the owner's choice
    show->setTitleArray({"显示", "隐藏"});
    window->addSubview(show);

    // Lets the running animations settle before positions are read and the first picture is taken.
    ui::testing::advance(1);
    // The bar's offset after the selection of index 3; with the first title selected there would
    // be no reason to scroll.
    EXPECT_EQ(classes->scrollView()->contentOffset().x, 120);
    // No index has been set on this switch yet, so its moving part rests at the left edge, on the
    // side of 出港.
    EXPECT_TRUE(flow->switchTapView()->frame().minX() == 0);
    EXPECT_TRUE(ui::testing::renderToPNG(*window, app_testing::ScreenHelpers::shotPath("controls")));

    // The banner a change later, the switches flipped.
    flow->setSelectedIndex(1);
    show->setIsOpen(false);
    // This step does two jobs: it lets both switches finish moving, and it gives the banner time
    // to turn.
    ui::testing::advance(3);
    // By now 4 s have passed since the banner got its data, and it must stand on its second page.
    // A longer or shorter advance, here or above, may land on another page.
    EXPECT_EQ(banner->pageControl()->currentPage(), 1);
    EXPECT_TRUE(ui::testing::renderToPNG(*window, app_testing::ScreenHelpers::shotPath("controls-changed")));
}

}  // namespace controls_page_test
