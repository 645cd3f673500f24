// The radial-menu bar with its markers, the new-function records, and the
// banner strip with its picture files.
#include "HomeTestSupport.h"
#include "app/home/AdsCellView.h"
#include "app/home/AdsView.h"
#include "app/shell/NewFunctionManeger.h"
#include "app/shell/TabBarView.h"
#include "ns/UserDefaults.h"
#include "ui/Testing.h"

namespace bar_and_banners_test {

using home_testing::HomeTest;
using ui::testing::advance;

// Both kinds of callback go into one list, so a test can check the order between tabs and menu
// items as well as the numbers. The prefix tells the kind: menu index 2 becomes "menu2" and tab
// index 0 becomes "tab0".
class BarOwner : public ns::Object, public TabBarViewDelegate {
    ZEL_OBJECT(BarOwner, ns::Object)
public:
    void tabBarItemClickedAtIndex(long index) override { events.push_back("tab" + std::to_string(index)); }
    void menuClickedAtIndex(long index) override { events.push_back("menu" + std::to_string(index)); }
    std::vector<std::string> events;
};

}  // namespace bar_and_banners_test

ZEL_DEFINE_CLASS_NAMED(bar_and_banners_test::BarOwner, "HomeTestBarOwner")

namespace bar_and_banners_test {

using BarAndBanners = HomeTest;

TEST_F(BarAndBanners, NewFunctionRecords) {
    EXPECT_TRUE(NewFunctionManeger::isNewFunction("25", "1111"));
    // The second question shows that asking alone does not mark the pair as seen.
    EXPECT_TRUE(NewFunctionManeger::isNewFunction("25", "1111"));
    NewFunctionManeger::setNewFunction(false, "25", "1111");
    EXPECT_FALSE(NewFunctionManeger::isNewFunction("25", "1111"));
    EXPECT_TRUE(NewFunctionManeger::isNewFunction("25", "2222"));
    NewFunctionManeger::setNewFunction(true, "7", "1");
    const ns::Value list = ns::UserDefaults::standardUserDefaults()->objectForKey(NewFunctionManeger::kListKey);
    // Both setNewFunction calls left an entry, in call order, although the second one set its pair
    // to new; the question about "2222" left none. The count is asserted first because the next
    // lines index the list.
    ASSERT_EQ(list.count(), 2u);
    EXPECT_EQ(list[0], ns::Value("25"));
    EXPECT_EQ(list[1], ns::Value("7"));
}

TEST_F(BarAndBanners, TheBarsBadgeMarkersAndTaps) {
    auto owner = BarOwner::create();
    auto bar = TabBarView::createWithFrame(cg::Rect(0, 438, 320, 130));
    bar->setDelegate(owner);
    window->addSubview(bar);
    bar->setBadge("3");
    ASSERT_TRUE(bar->badgeView());
    EXPECT_EQ(bar->badgeView()->superview(), bar->attentionButton().get());
    bar->setBadge("0");
    EXPECT_FALSE(bar->badgeView());

    // The flight-status item's marker goes for good once it is chosen.
    auto item = bar->menu()->items().at(2);
    // The marker has to be there before the choice, or its absence afterwards would prove nothing.
    ASSERT_TRUE(item->viewWithTag(TabBarView::kNewMarkTag));
    bar->menuSelected(2);
    EXPECT_FALSE(item->viewWithTag(TabBarView::kNewMarkTag));
    EXPECT_EQ(ns::UserDefaults::standardUserDefaults()->objectForKey(TabBarView::kAirportSeenKey), ns::Value("1"));
    // A second bar starts without the first one's state, so a missing marker here can only come
    // from the stored key.
    auto again = TabBarView::createWithFrame(cg::Rect(0, 0, 320, 130));
    EXPECT_FALSE(again->menu()->items().at(2)->viewWithTag(TabBarView::kNewMarkTag));

    ui::testing::tap(*bar->homeButton());
    ui::testing::tap(*bar->attentionButton());
    // "menu2" comes first because menuSelected(2) above already reported to the owner. The badge
    // changes report nothing.
    const std::vector<std::string> expected = {"menu2", "tab0", "tab1"};
    EXPECT_EQ(owner->events, expected);
}

class Banners : public HomeTest {
protected:
    // Captions count from 1, since i is raised before it is written: three addresses give 第1页, 第2页
    // and 第3页. The tests use the caption to tell which page they got.
    static ns::Value items(const std::vector<std::string>& urls) {
        ns::Value list = ns::Value::emptyArray();
        int i = 0;
        for (const auto& u : urls)
            list.append(ns::Value::dictionary({{"picUrl", u}, {"text", "第" + std::to_string(++i) + "页"}}));
        return list;
    }
};

TEST_F(Banners, RotationAndTaps) {
    auto strip = AdsView::createWithFrame(cg::Rect(0, 0, 320, 100));
    window->addSubview(strip);
    std::vector<std::string> tapped;
    strip->adsViewImageTapBlock = [&](const ns::Value& item) { tapped.push_back(item["text"].stringValue()); };
    strip->initView(items({"", "", ""}), {}, {});
    ASSERT_EQ(strip->pages().size(), 3u);
    strip->startAnimation();
    // A second start must not add a second rotation. With two running, the strip would stand at
    // page 2 after 3.05 seconds instead of page 1.
    strip->startAnimation();
    advance(3.05);
    EXPECT_EQ(strip->selectedIndex(), 1);
    // Six more seconds make two steps, from 1 to 2 and then round to 0, as there are three pages.
    advance(6);
    EXPECT_EQ(strip->selectedIndex(), 0);
    strip->pages()[0]->imageTaped();
    EXPECT_EQ(tapped, std::vector<std::string>{"第1页"});
    strip->stopAnimation();
    // The same six seconds would have brought a running strip to page 2.
    advance(6);
    EXPECT_EQ(strip->selectedIndex(), 0);

    // One page never changes.
    strip->initView(items({""}), {}, {});
    strip->changeLayoutView();
    EXPECT_EQ(strip->selectedIndex(), 0);
}

TEST_F(Banners, AStripShowsOnlyItsFirstPages) {
    auto strip = AdsView::createWithFrame(cg::Rect(0, 0, 320, 100));
    window->addSubview(strip);
    strip->initView(items(std::vector<std::string>(2000, "")), {}, {});
    EXPECT_EQ(strip->pages().size(), AdsView::kMaxPages);
    EXPECT_EQ(strip->layoutDataArray().count(), AdsView::kMaxPages);
    // This caption ties the limit to 20, so a change of kMaxPages has to change this line too.
    EXPECT_EQ(strip->pages().back()->textLabel()->text(), "第20页");
}

TEST_F(Banners, APageIsItsPictureWithTheCaptionInsideAndTakesTaps) {
    auto page = AdsCellView::createWithFrameAndData(
        cg::Rect(0, 0, 320, 100), cg::Rect(10, 5, 300, 90), cg::Rect(8, 60, 200, 20),
        ns::Value::dictionary({{"picUrl", ""}, {"text", "五一出行季"}}), true);
    window->addSubview(page);
    ASSERT_TRUE(page->textLabel());
    EXPECT_EQ(page->textLabel()->superview(), page->imageView().get());
    EXPECT_EQ(page->textLabel()->text(), "五一出行季");
    int taps = 0;
    page->imageTapBlock = [&] { ++taps; };
    // The point lies within the second rectangle (x 10 to 310, y 5 to 95) and far from the
    // caption, so the tap must count for the picture as a whole.
    ui::testing::tapAt(cg::Point(300, 10));
    EXPECT_EQ(taps, 1);
    auto plain = AdsCellView::createWithFrameAndData(cg::Rect(0, 0, 320, 100), cg::Rect(0, 0, 320, 100),
                                                     cg::Rect(0, 0, 320, 100), ns::Value::emptyDictionary(), false);
    EXPECT_FALSE(plain->textLabel());
}

}  // namespace bar_and_banners_test
