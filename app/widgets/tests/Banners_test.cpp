/*
 * Tests the paging widgets: a self-advancing banner, a horizontal scroller, two kinds of page dots
 * and a card view. Time, taps, swipes and drags are simulated, and after each one the tests read
 * offsets, current pages and delegate reports. The small delegate structs answer with three pages
 * and record the indexes they are told. Expected positions follow from the frame or screen size,
 * so a screen override has to come before the view is created.
 */
#include <memory>
#include <string>
#include <vector>

#include "WidgetsTestSupport.h"
#include "app/widgets/ASScroll.h"
#include "app/widgets/HorizontalScroller.h"
#include "app/widgets/PageIndicators.h"
#include "app/widgets/PagingCardView.h"
#include "ns/Settings.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/Testing.h"
#include "ui/Window.h"

namespace banners_test {

// Items without picture addresses: the pages keep their placeholder.
ns::Value items(int n) {
    ns::Value list = ns::Value::emptyArray();
    for (int i = 0; i < n; ++i)
        list.append(ns::Value::dictionary({{"picUrl", ""},
                                           {"text", "活动" + std::to_string(i)}}));
    return list;
}

struct Banners : widgets_testing::WidgetsTest {
    ui::WindowPtr window = ui::Window::create();
    // The base set-up runs first, then the window is made visible, because the banner moves on
    // only while it is in a window.
    void SetUp() override {
        widgets_testing::WidgetsTest::SetUp();
        window->makeKeyAndVisible();
    }
    static void useScreen(double w, double h) {
        ns::Settings::shared()->setOverride("screen.width", ns::Value(w));
        ns::Settings::shared()->setOverride("screen.height", ns::Value(h));
    }
    // Returns the index of the page with alpha 1, or 99 if none or more than one has it. With at
    // most three pages, 99 cannot be mistaken for a real index.
    static std::size_t visiblePage(const ASScroll& banner) {
        std::size_t shown = 99, count = 0;
        for (std::size_t i = 0; i < banner.pages().size(); ++i)
            if (banner.pages()[i]->alpha() == 1) shown = i, ++count;
        return count == 1 ? shown : 99;
    }
};

TEST_F(Banners, CyclesOnTheClockAndRestsOffWindow) {
    auto banner = ASScroll::createWithFrame({0, 64, 320, 130});
    window->addSubview(banner);
    banner->setArrOfDatas(items(3), true);
    ASSERT_EQ(banner->pages().size(), 3u);
    EXPECT_EQ(banner->pageBack()->superview(), banner.get());
    // The strip is the last subview, so it is drawn over the pictures.
    EXPECT_EQ(banner->subviews().back(), banner->pageBack());
    // Tags count from 1, so the page at index 1 has tag 2.
    EXPECT_EQ(banner->pages()[1]->tag(), 2);
    ASSERT_TRUE(banner->pages()[0]->textLabel());
    EXPECT_EQ(banner->pages()[0]->textLabel()->text(), "活动0");
    EXPECT_EQ(banner->pages()[0]->textLabel()->frame(), (cg::Rect{20, 16, 270, 104}));
    // The placeholder shows while the picture cannot be had.
    EXPECT_TRUE(banner->pages()[0]->imageView()->image());
    EXPECT_EQ(visiblePage(*banner), 0u);

    std::vector<long> seen;
    ui::testing::advance(0.4);  // past each change's 0.3-s scroll
    // The changes fall every 3 s and the checks 0.4 s later, at 3.4, 6.4, 9.4 and 12.4 s, when
    // each scroll is over. The fourth step shows the wrap from the last page to the first.
    for (int step = 0; step < 4; ++step) {
        ui::testing::advance(3);
        seen.push_back(banner->pageControl()->currentPage());
        EXPECT_EQ(visiblePage(*banner), std::size_t(seen.back()));
    }
    EXPECT_EQ(seen, (std::vector<long>{1, 2, 0, 1}));

    // Off window the chain rests and holds nothing; back on it goes on.
    banner->removeFromSuperview();
    ui::testing::advance(10);
    EXPECT_EQ(banner->pageControl()->currentPage(), 1);
    window->addSubview(banner);
    ui::testing::advance(3);
    EXPECT_EQ(banner->pageControl()->currentPage(), 2);
    // The window holds its subviews, so the banner has to leave it before the test drops its own
    // pointer. If the waiting timer still held the banner, the weak pointer would not expire.
    banner->removeFromSuperview();
    std::weak_ptr<ASScroll> weak = banner;
    banner.reset();
    EXPECT_TRUE(weak.expired());
}

TEST_F(Banners, OneItemNeitherMovesNorShowsTheStrip) {
    auto banner = ASScroll::createWithFrame({0, 64, 320, 130});
    window->addSubview(banner);
    banner->setArrOfDatas(items(1), false);
    EXPECT_EQ(banner->pageBack()->superview(), nullptr);
    EXPECT_EQ(banner->pages()[0]->textLabel(), nullptr);
    // Seven seconds is more than two intervals, so a banner that moved with one page would have
    // shown it by now.
    ui::testing::advance(7);
    EXPECT_EQ(banner->scrollview()->contentOffset().x, 0);

    // A second set replaces the first.
    banner->setArrOfDatas(items(2), false);
    EXPECT_EQ(banner->subviews().size(), 4u);  // two pages, the scroll view and the strip
}

TEST_F(Banners, TapsAndSwipesOnAWideScreen) {
    useScreen(375, 667);
    auto banner = ASScroll::createWithFrame({0, 64, 375, 150});
    window->addSubview(banner);
    std::vector<std::string> tapped;
    banner->setAdsViewImageTapBlock([&](const ns::Value& item) { tapped.push_back(item["text"].stringValue()); });
    banner->setArrOfDatas(items(3), true);
    // The indicator sits at 98/320 of the width on a strip 12 x 375/320 high.
    EXPECT_NEAR(banner->pageControl()->frame().minX(), 98 / 320.0 * 375, 1e-9);
    EXPECT_NEAR(banner->pageBack()->frame().height(), 12 * 375 / 320.0, 1e-9);

    // At 3.5 s the first change and its scroll are over, so the tap lands on the second picture
    // and the block receives that item.
    ui::testing::advance(3.5);
    ui::testing::tap(*banner);
    EXPECT_EQ(tapped, std::vector<std::string>{"活动1"});

    // A swipe to the third picture restarts the interval.
    ui::testing::swipe(*banner, ui::testing::SwipeDirection::Left, 200);
    ui::testing::advance(1);
    EXPECT_EQ(banner->pageControl()->currentPage(), 2);
    EXPECT_EQ(visiblePage(*banner), 2u);
    // This is 2.8 s after the swipe. Without a restart the next change would have come about 2.5 s
    // after it, 6 s into the test, so page 2 still showing proves the new interval. The next 1.5 s
    // pass the 3 s mark and wrap to page 0.
    ui::testing::advance(1.8);
    EXPECT_EQ(banner->pageControl()->currentPage(), 2);
    ui::testing::advance(1.5);
    EXPECT_EQ(banner->pageControl()->currentPage(), 0);
}

struct Strip : HorizontalScrollerDelegate {
    std::vector<std::int64_t> reports;
    std::int64_t numberOfViewsForHorizontalScroller(HorizontalScroller&) override { return 3; }
    ui::ViewPtr horizontalScrollerViewAtIndex(HorizontalScroller&, std::int64_t) override {
        return ui::View::createWithFrame({});
    }
    void horizontalScrollerClickedViewAtIndex(HorizontalScroller&, std::int64_t index) override {
        reports.push_back(index);
    }
};

TEST_F(Banners, HorizontalScrollerReportsTappedAndRestingPages) {
    auto strip = std::make_shared<Strip>();
    auto scroller = HorizontalScroller::createWithFrame({0, 64, 320, 504});
    scroller->reload();  // no delegate: nothing
    EXPECT_TRUE(scroller->scroller()->subviews().empty() ||
                scroller->scroller()->contentSize().width == 0);
    // No reload() follows, so setting the delegate or entering the window must load the pages.
    // Three pages of 320 give the width of 960.
    scroller->setDelegate(strip);
    window->addSubview(scroller);
    EXPECT_EQ(scroller->scroller()->contentSize().width, 960);
    EXPECT_EQ(scroller->scroller()->frame().height(), 568 - 64);

    ui::testing::swipe(*scroller, ui::testing::SwipeDirection::Left, 150);
    ui::testing::advance(1);
    // Stops the test here if nothing was reported, since back() on an empty vector is undefined.
    ASSERT_FALSE(strip->reports.empty());
    EXPECT_EQ(strip->reports.back(), 1);
    EXPECT_EQ(scroller->scroller()->contentOffset().x, 320);

    // The tap is at x = 160 in the window, but the scroller has moved by 640. That is 800 in the
    // content, which lies in the third page, index 2.
    scroller->scroller()->setContentOffset({640, 0});
    ui::testing::tapAt({160, 300});
    EXPECT_EQ(strip->reports.back(), 2);
}

TEST_F(Banners, PageIndicators) {
    auto dot = widgets_testing::solidImage(8, 8, 0, 0, 0);
    auto lit = widgets_testing::solidImage(8, 8, 0, 255, 0);
    auto control = KVPageControl::createWithCenterPoint({100, 50}, 4, 2, 6.7, dot, lit);
    EXPECT_EQ(control->frame().width(), 64);
    EXPECT_EQ(control->frame().midX(), 100);
    std::vector<double> xs;
    for (const auto& p : control->pointArray()) xs.push_back(p->frame().minX());
    // The dots stand 14 apart, 8 for the dot and 6 for the gap, so the 6.7 passed in takes effect
    // as a whole 6.
    EXPECT_EQ(xs, (std::vector<double>{6, 20, 34, 48}));
    EXPECT_EQ(control->currentPageIndex(), 0);
    EXPECT_EQ(control->pointArray()[0]->image(), lit);
    control->setCurrentPageIndex(3);
    control->setCurrentPageIndex(4);  // ignored
    EXPECT_EQ(control->currentPageIndex(), 3);
    EXPECT_EQ(control->pointArray()[0]->image(), dot);
    EXPECT_EQ(control->pointArray()[3]->image(), lit);
    control->setPageCount(2);  // the current page falls back to the last
    EXPECT_EQ(control->currentPageIndex(), 1);
    EXPECT_EQ(control->pointArray()[1]->image(), lit);

    // Two plain images against one lit image do not pair up, and no dots are made.
    EXPECT_TRUE(ZelPageIndexView::createWithImages({dot, dot}, {lit})->aryDotView().empty());
    auto index = ZelPageIndexView::createWithImages({dot, dot, dot}, {lit, lit, lit});
    index->setFrame({0, 0, 60, 20});
    index->layoutIfNeeded();
    // The middle dot of three is centred in the 60 x 20 view: (60 - 5) / 2 = 27.5 and (20 - 5) / 2
    // = 7.5. Layout has to run before the frames are read.
    EXPECT_EQ(index->aryDotView()[1]->frame(), (cg::Rect{27.5, 7.5, 5, 5}));
    index->setIndex(1);
    EXPECT_EQ(index->aryDotView()[1]->image(), lit);
    EXPECT_EQ(index->aryDotView()[0]->image(), dot);
    // Index 3 is past the last of three dots, so it is ignored and dot 1 stays lit.
    index->setIndex(3);
    EXPECT_EQ(index->aryDotView()[1]->image(), lit);
}

// Serves as data source and delegate at once. Pages are made with an empty frame because the card
// view sizes them itself.
struct Cards : PagingCardViewDataSource, PagingCardViewDelegate {
    std::vector<std::int64_t> rested;
    std::int64_t numberOfPagesInCardView(PagingCardView&) override { return 3; }
    std::shared_ptr<PagingCardPage> cardViewPageAtIndex(PagingCardView&, std::int64_t) override {
        return MyPageView::createWithFrame({});
    }
    void cardViewDidScrollToPage(PagingCardView&, std::int64_t index) override { rested.push_back(index); }
};

TEST_F(Banners, PagingCardViewCentresOneCardAtATime) {
    auto cards = std::make_shared<Cards>();
    auto view = PagingCardView::createWithFrame({0, 100, 320, 200});
    view->setPageSize({260, 180});
    view->setDataSource(cards);
    view->setDelegate(cards);
    window->addSubview(view);
    view->reloadData();
    ASSERT_EQ(view->pages().size(), 3u);
    // The scroll view is one page in size and centred: (320 - 260) / 2 = 30 and (200 - 180) / 2 =
    // 10. Cards away from the centre shrink to nine tenths, 260 x 0.9 = 234.
    EXPECT_EQ(view->scrollView()->frame(), (cg::Rect{30, 10, 260, 180}));
    EXPECT_EQ(view->pages()[0]->frame().width(), 260);
    EXPECT_NEAR(view->pages()[1]->frame().width(), 234, 1e-9);
    auto page = std::dynamic_pointer_cast<MyPageView>(view->pages()[0]);
    ASSERT_TRUE(page);
    // The scroll view inside each card is switched off so that the drag below moves the cards and
    // not a card's own content.
    for (const auto& p : view->pages())  // as the card list does
        std::dynamic_pointer_cast<ui::ScrollView>(p->viewWithTag(10))->setScrollEnabled(false);
    EXPECT_TRUE(std::dynamic_pointer_cast<ui::Label>(page->viewWithTag(1)));
    EXPECT_TRUE(std::dynamic_pointer_cast<ui::ImageView>(page->viewWithTag(2)));
    EXPECT_TRUE(std::dynamic_pointer_cast<ui::ScrollView>(page->viewWithTag(10)));

    // The finger travels 120 points, less than half a page of 260, but in 0.1 s. The view still
    // has to come to rest on the next card, at offset 260, and that card then has the full width.
    ui::testing::drag({200, 150}, {80, 150}, 0.1, 5);  // over the first card's picture
    ui::testing::advance(1);
    EXPECT_EQ(view->scrollView()->contentOffset().x, 260);
    EXPECT_EQ(view->currentPageIndex(), 1);
    ASSERT_FALSE(cards->rested.empty());
    EXPECT_EQ(cards->rested.back(), 1);
    EXPECT_EQ(view->pages()[1]->frame().width(), 260);
}

}  // namespace banners_test
