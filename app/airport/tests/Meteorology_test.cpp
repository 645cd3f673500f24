// The meteorology screen: its request and reply, the pager arrows, the kind
// picker, the first-use mask, the recycling pager and the chart player.

#include <gtest/gtest.h>

#include "ZelCore/tests/ServiceTesting.h"
#include "app/airport/AirportMeteorologyAnimationImageView.h"
#include "app/airport/AirportMeteorologyViewController.h"
#include "app/airport/InfiniteImageScrollView.h"
#include "app/airport/MeteorologyTypeSelectView.h"
#include "app/airport/tests/AirportPagesSupport.h"
#include "ns/Clock.h"
#include "ns/Settings.h"
#include "ui/Application.h"
#include "ui/BarButtonItem.h"
#include "ui/Image.h"
#include "ui/NavigationItem.h"

namespace airport_meteorology_test {

using airport_testing::AirportPagesTest;
using Screen = AirportMeteorologyViewController;

// Tests the weather chart screen at three depths. The screen tests answer request 109 with lists
// made here and read the labels and arrows. The pager tests call the scroll callbacks by hand to
// see which image each page holds, and the player tests move the test clock to follow an
// animation. Entry i has the key radar_PEK_i_640_480.png and the time 12:(10 + i), so the position
// in the list can be read off the result. Screen tests that want no first-use mask must store the
// flag before opening.
ns::Value images(std::size_t n, bool times = true) {
    ns::Value out = ns::Value::emptyArray();
    for (std::size_t i = 0; i < n; ++i) {
        ns::Value r = ns::Value::dictionary({{"imgKey", "radar_PEK_" + std::to_string(i) + "_640_480.png"}});
        if (times) r.set("sendTime", "12:" + std::to_string(10 + i));
        out.append(r);
    }
    return out;
}

// The titles count from 0 while the tiles that show them are tagged from 1, so the tile with tag 2
// reads 种类1.
ns::Value kinds(std::size_t n) {
    ns::Value out = ns::Value::emptyArray();
    for (std::size_t i = 0; i < n; ++i) out.append(ns::Value::dictionary({{"title", "种类" + std::to_string(i)}}));
    return out;
}

class MeteorologyTest : public AirportPagesTest {
protected:
    // The airport code goes in before the screen is shown, because the first request already
    // carries it.
    std::shared_ptr<Screen> open(const std::string& code = "PEK") {
        auto screen = Screen::create();
        screen->setAirportCode(code);
        show(screen);
        return screen;
    }
    // May be used several times after one request: a further reply replaces what the last one put
    // on the screen.
    void reply(const ns::Value& list, std::size_t kindCount = 7) {
        answer(envelope(ns::Value::dictionary({{"imgContentList", list}, {"titleList", kinds(kindCount)}})));
    }
    // An arrow is recognised as usable by its image, so `side` has to be "left" or "right" to name
    // an existing one.
    static bool enabled(const ui::ImageView& arrow, const char* side) {
        return arrow.image() == ui::Image::imageNamed(std::string("meteorology_") + side + "Arrow_enable");
    }
};

TEST_F(MeteorologyTest, AsksForKindZeroAndShowsTheFirstImage) {
    // With the flag stored the first-use mask stays away.
    ns::UserDefaults::standardUserDefaults()->setObject(ns::Value("1"), Screen::kFlagKey);
    auto screen = open();
    EXPECT_EQ(screen->title(), "北京气象图");
    ASSERT_EQ(count(109), 1);
    EXPECT_EQ(calls[0].params, ns::Value::dictionary({{"airPort", "PEK"}, {"index", 0}}));
    EXPECT_EQ(calls[0].loadingType, 2);
    EXPECT_EQ(screen->indexNumberLabel()->text(), "0/0");
    reply(images(6));
    EXPECT_EQ(screen->indexNumberLabel()->text(), "1/6");
    EXPECT_EQ(screen->timeLabel()->text(), "12:10");
    EXPECT_FALSE(enabled(*screen->leftArrowView(), "left"));
    EXPECT_TRUE(enabled(*screen->rightArrowView(), "right"));
    EXPECT_EQ(screen->typeArray().count(), 7u);
    // Six images share three pages, which the pager refills as it moves.
    EXPECT_EQ(screen->contentScrollView()->imageScrollViewArray().size(), 3u);
    // Called directly, in the pager's place. Its index counts from 0 and the label from 1, so 5
    // reads 6/6, and the time is 12:(10 + 5).
    screen->imageChanged(5);
    EXPECT_EQ(screen->indexNumberLabel()->text(), "6/6");
    EXPECT_EQ(screen->timeLabel()->text(), "12:15");
    EXPECT_TRUE(enabled(*screen->leftArrowView(), "left"));
    EXPECT_FALSE(enabled(*screen->rightArrowView(), "right"));

    // One image without a time: both arrows off, no time.
    reply(images(1, false));
    EXPECT_EQ(screen->indexNumberLabel()->text(), "1/1");
    EXPECT_EQ(screen->timeLabel()->text(), "");
    EXPECT_FALSE(enabled(*screen->leftArrowView(), "left"));
    EXPECT_FALSE(enabled(*screen->rightArrowView(), "right"));
}

TEST_F(MeteorologyTest, ReplyWithoutImagesShowsTheNoDataPanel) {
    auto screen = open();
    // Images are shown first, so that the 0/0 and the empty time below are a real change.
    reply(images(4));
    // An empty list and an absent one have to end the same way.
    for (const ns::Value& none : {ns::Value::emptyArray(), ns::Value()}) {
        answer(envelope(ns::Value::dictionary({{"imgContentList", none}, {"titleList", kinds(2)}})));
        EXPECT_EQ(screen->indexNumberLabel()->text(), "0/0");
        EXPECT_EQ(screen->timeLabel()->text(), "");
        ASSERT_TRUE(screen->noDataView());
        EXPECT_FALSE(screen->noDataView()->isHidden());
        EXPECT_TRUE(ui::testing::findViewWithText("气象图还在制作中,请稍后再来吧", screen->noDataView().get()));
        EXPECT_FALSE(enabled(*screen->leftArrowView(), "left"));
        EXPECT_FALSE(enabled(*screen->rightArrowView(), "right"));
        // The kinds are still taken from a reply without images, so another kind can be chosen
        // from there.
        EXPECT_EQ(screen->typeArray().count(), 2u);
    }
    // A failed code or a reply without data keeps what shows.
    answer(envelope(ns::Value::dictionary({{"imgContentList", images(3)}}), 1001, "x"));
    answer(envelope(ns::Value()));
    // The failed reply held three images; had it been used, the label would read 1/3.
    EXPECT_EQ(screen->indexNumberLabel()->text(), "0/0");
    reply(images(2));
    // The panel is hidden and kept, not thrown away.
    EXPECT_TRUE(screen->noDataView()->isHidden());
}

TEST_F(MeteorologyTest, KindPanelRowsAndChoosingAKind) {
    auto screen = open();
    reply(images(2));
    // The panel is a 44-point head, 84 points for each row of three tiles and 17 points below.
    // Seven kinds need three rows, 44 + 252 + 17 = 313; none leave 44 + 17 = 61.
    struct Case {
        std::size_t kinds;
        std::size_t tiles;
        double height;
    } cases[] = {{7, 7, 44 + 3 * 84 + 17}, {0, 0, 61}, {3, 3, 44 + 84 + 17}};
    for (const auto& c : cases) {
        // Sets the kinds directly, so that no reply is needed for each size.
        screen->setTypeArray(kinds(c.kinds));
        screen->selectType();
        ui::testing::advance(0.5);
        auto picker = screen->typeSelectView();
        ASSERT_TRUE(picker && picker->superview());
        long tiles = 0;
        // Tiles are the subviews with a tag above 0; the other parts of the panel are not counted.
        for (const auto& v : picker->contentView()->subviews()) tiles += v->tag() > 0;
        EXPECT_EQ(std::size_t(tiles), c.tiles) << c.kinds;
        EXPECT_DOUBLE_EQ(picker->contentView()->frame().size.height, c.height) << c.kinds;
        if (c.kinds == 7) {
            // The seventh tile is alone in the third row, so two full rows lie above it: 44 + 168
            // = 212.
            EXPECT_DOUBLE_EQ(picker->contentView()->viewWithTag(7)->frame().minY(), 44 + 2 * 84);
        }
        picker->hiden();
        ui::testing::advance(0.5);
        EXPECT_FALSE(picker->superview());
    }
    screen->setTypeArray(kinds(7));
    screen->selectType();
    ui::testing::advance(0.5);
    // Tag 2 is index 1. The choice sets the title and sends the request at once, and the panel
    // closes by itself afterwards.
    ui::testing::tap(*screen->typeSelectView()->contentView()->viewWithTag(2));
    EXPECT_EQ(screen->selectedTypeIndex(), 1);
    EXPECT_EQ(screen->meteorologyTitleLabel()->text(), "种类1");  // at once, before the reply
    EXPECT_EQ(screen->title(), "北京气象图");
    ASSERT_EQ(count(109), 2);
    EXPECT_EQ(calls.back().params["index"], ns::Value(1));
    ui::testing::advance(0.5);
    EXPECT_FALSE(screen->typeSelectView()->superview());
    // The next opening marks the chosen kind.
    screen->selectType();
    ui::testing::advance(0.5);
    auto tile = screen->typeSelectView()->contentView()->viewWithTag(2);
    EXPECT_DOUBLE_EQ(tile->subviews().at(0)->subviews().at(0)->layer()->borderWidth(), 2);
}

TEST_F(MeteorologyTest, FirstUseMaskClosesOnTouchDownForGood) {
    auto screen = open();
    auto mask = screen->fullScreenImageView();
    ASSERT_TRUE(mask && mask->superview());
    // The mask lies in the window and not in the screen's own view, so it can cover the navigation
    // bar too.
    EXPECT_EQ(mask->superview(), window.get());
    // The finger goes down and is not lifted, so the mask has to close on the touch itself and not
    // on its release.
    auto press = ui::testing::pressAndHold(*mask, 0.01);
    EXPECT_FALSE(mask->superview());
    EXPECT_EQ(ns::UserDefaults::standardUserDefaults()->stringForKey(Screen::kFlagKey), std::string("1"));
    (void)press;
    nav->popViewControllerAnimated(false);
    // The stored flag outlives the screen, so a second opening has no mask.
    auto again = open();
    EXPECT_FALSE(again->fullScreenImageView());
}

// The mask covers the bar: a tap on the back arrow under it goes back and
// ends the guide; a tap beside the arrow only ends the guide.
TEST_F(MeteorologyTest, ATapOnTheBackArrowUnderTheMaskGoesBack) {
    for (bool onArrow : {true, false}) {
        SCOPED_TRACE(onArrow ? "on the arrow" : "beside it");
        // The pass before has stored the flag, so without this the second pass would get no mask.
        ns::UserDefaults::standardUserDefaults()->removeObjectForKey(Screen::kFlagKey);
        auto screen = open();
        ASSERT_TRUE(screen->fullScreenImageView());
        auto item = screen->navigationItem()->leftBarButtonItem();
        ASSERT_TRUE(item && item->customView());
        // Converting to no view gives window coordinates, which the tap needs since the mask lies
        // over everything.
        const cg::Rect arrow = item->customView()->convertRectToView(item->customView()->bounds(), nullptr);
        // The second point is 60 points to the right of the arrow at the same height, so it is the
        // place in the bar that decides and not the height.
        ui::testing::tapAt(onArrow ? cg::Point{arrow.midX(), arrow.midY()}
                                   : cg::Point{arrow.maxX() + 60, arrow.midY()});
        ui::testing::advance(0.6);
        EXPECT_FALSE(screen->fullScreenImageView());
        EXPECT_EQ(ns::UserDefaults::standardUserDefaults()->stringForKey(Screen::kFlagKey), std::string("1"));
        // One check for both passes: the screen must still be on top exactly when the tap missed
        // the arrow.
        EXPECT_EQ(nav->topViewController() == screen, !onArrow);
        nav->popToRootViewControllerAnimated(false);
    }
}

// Keeps the reported indexes in order, so a test sees a missing or doubled report as well as a
// wrong one.
struct Recorder : InfiniteImageScrollViewDelegate {
    void imageChanged(long index) override { changes.push_back(index); }
    void tapImageView(const ui::ImagePtr&) override { ++taps; }
    std::vector<long> changes;
    int taps = 0;
};

class PagerTest : public AirportPagesTest {
protected:
    void SetUp() override {
        AirportPagesTest::SetUp();
        // A page is as wide as this frame, and swipe moves by the same 320 points; the two have to
        // be changed together.
        pager = InfiniteImageScrollView::createWithFrame({0, 0, 320, 290});
        pager->setImageDelegate(std::weak_ptr<InfiniteImageScrollViewDelegate>(recorder));
    }
    // A finished swipe of whole pages.
    void swipe(int pages) {
        // The callbacks come in the order of a real swipe: the start of the drag, the move, then
        // the standstill at which the pager works out its new page. Negative counts go back, and 0
        // ends where it began.
        pager->scrollViewWillBeginDragging(*pager);
        pager->setContentOffset({pager->contentOffset().x + 320 * pages, 0});
        pager->scrollViewDidEndDecelerating(*pager);
    }
    // Finds the page by its left edge and gives the address it is loading. The exact comparison
    // holds because pages stand on whole multiples of 320.
    std::string shownAt(double x) const {
        for (const auto& page : pager->imageScrollViewArray())
            if (page->frame().minX() == x) return InfiniteImageScrollView::imageViewOf(*page)->URL();
        return "<no page>";
    }
    std::string url(long i) const { return pager->imageAddress(i); }

    // The pager gets its delegate as a weak pointer, so the fixture keeps the recorder alive.
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    std::shared_ptr<InfiniteImageScrollView> pager;
};

TEST_F(PagerTest, ShortListsMapPagesOneToOne) {
    // Up to three images have a page each. The list of 3 comes last because the swipes below go
    // through it.
    for (std::size_t n : {0u, 1u, 3u}) {
        pager->setImageDataArray(images(n));
        EXPECT_EQ(pager->imageScrollViewArray().size(), n);
        EXPECT_DOUBLE_EQ(pager->contentSize().width, 320.0 * double(n));
    }
    swipe(1);
    swipe(1);
    EXPECT_EQ(recorder->changes, (std::vector<long>{1, 2}));
    EXPECT_EQ(shownAt(640), url(2));
    swipe(1);  // no fourth image
    EXPECT_EQ(recorder->changes.size(), 2u);
    // Emptying the list puts the index back to 0, and a swipe that ends afterwards must not report
    // an image.
    pager->setImageDataArray(images(0));
    EXPECT_EQ(pager->currentIndex(), 0);
    swipe(0);
    EXPECT_EQ(recorder->changes.size(), 2u);
}

TEST_F(PagerTest, FiveImagesRecycleThreePages) {
    pager->setImageDataArray(images(5));
    EXPECT_EQ(shownAt(0), url(0));
    // Image 1 already stands on the middle page, so nothing has to be moved yet.
    swipe(1);
    EXPECT_DOUBLE_EQ(pager->contentOffset().x, 320);
    swipe(1);  // image 2: back to the middle page, image 3 preloaded on the right
    EXPECT_DOUBLE_EQ(pager->contentOffset().x, 320);
    EXPECT_EQ(shownAt(320), url(2));
    EXPECT_EQ(shownAt(640), url(3));
    EXPECT_EQ(shownAt(0), url(1));
    // Image 3 is brought to the middle again, with the last one, 4, ready on its right.
    swipe(1);
    EXPECT_EQ(shownAt(640), url(4));
    swipe(1);
    EXPECT_EQ(recorder->changes, (std::vector<long>{1, 2, 3, 4}));
    // The last image stays on the right-hand page. Moving it to the middle would leave an empty
    // page after it.
    EXPECT_DOUBLE_EQ(pager->contentOffset().x, 640);
    EXPECT_EQ(shownAt(640), url(4));

    swipe(0);  // a swipe back to where it started changes nothing
    EXPECT_EQ(recorder->changes.size(), 4u);
    recorder->changes.clear();
    // The way back mirrors the way there: images 2 and 1 are brought to the middle, and image 0
    // stays on the left-hand page at offset 0.
    for (int i = 0; i < 4; ++i) swipe(-1);
    EXPECT_EQ(recorder->changes, (std::vector<long>{3, 2, 1, 0}));
    EXPECT_DOUBLE_EQ(pager->contentOffset().x, 0);
    EXPECT_EQ(shownAt(0), url(0));
    EXPECT_EQ(shownAt(320), url(1));
}

TEST_F(PagerTest, ZoomedPageGoesBackToOneWhenAnotherShows) {
    pager->setImageDataArray(images(3));
    auto first = pager->imageScrollViewArray()[0];
    first->setZoomScale(2.5);
    EXPECT_DOUBLE_EQ(first->zoomScale(), 2.5);
    swipe(1);
    EXPECT_DOUBLE_EQ(first->zoomScale(), 1);
    // The pager itself offers no view to zoom, only its pages do. Otherwise a pinch could scale
    // the whole strip of pages.
    EXPECT_FALSE(pager->viewForZoomingInScrollView(*pager));
    EXPECT_EQ(pager->viewForZoomingInScrollView(*first), InfiniteImageScrollView::imageViewOf(*first));
}

class PlayerTest : public AirportPagesTest {
protected:
    void SetUp() override {
        AirportPagesTest::SetUp();
        player = AirportMeteorologyAnimationImageView::createWithFrame({0, 0, 320, 568});
    }
    // Hands over the still image to show first and the keys of the series, then waits for the
    // opening to finish.
    void showWith(const ns::Value& keys) {
        player->showWithView(ui::Image::imageNamed("meteorology_0"), keys);
        ui::testing::advance(0.4);
    }
    std::shared_ptr<AirportMeteorologyAnimationImageView> player;
};

TEST_F(PlayerTest, SixChartsPlayThreeSecondsThenOfferAReplay) {
    showWith(images(6));
    ASSERT_EQ(player->superview(), window.get());
    EXPECT_EQ(player->titleLabel()->text(), "点击下载播放");
    EXPECT_FALSE(player->maskView()->isHidden());
    std::vector<ui::ImagePtr> frames(6, ui::Image::imageNamed("meteorology_1"));
    // The frames are handed over directly, so this test needs no download.
    player->showImageAnimation(frames);
    EXPECT_TRUE(player->contentImageView()->isAnimating());
    // Half a second for each frame: 6 * 0.5 = 3.
    EXPECT_DOUBLE_EQ(player->contentImageView()->animationDuration(), 3);
    EXPECT_EQ(player->contentImageView()->animationRepeatCount(), 1);
    // Looks just before and just after the end at 3 seconds, so a hint that comes too early fails
    // as well.
    ui::testing::advance(2.9);
    EXPECT_NE(player->titleLabel()->text(), "点击重新播放");
    ui::testing::advance(0.2);
    EXPECT_EQ(player->titleLabel()->text(), "点击重新播放");
    EXPECT_FALSE(player->maskView()->isHidden());
}

// The hint stands beside the play ring, at the overlay's middle height, on
// the screens of 320 and 375 points.
TEST_F(PlayerTest, TheHintStandsBesideTheRing) {
    for (const cg::Rect screen : {cg::Rect(0, 0, 320, 568), cg::Rect(0, 0, 375, 667)}) {
        auto p = AirportMeteorologyAnimationImageView::createWithFrame(screen);
        const cg::Rect hint = p->titleLabel()->frame(), ring = p->playButton()->frame();
        EXPECT_LE(hint.maxX(), ring.minX()) << screen.size.width;
        EXPECT_GE(hint.minX(), 0) << screen.size.width;
        EXPECT_NEAR(hint.midY(), ring.midY(), 1e-9) << screen.size.width;
    }
}

TEST_F(PlayerTest, ClosingDropsTheRunningReplayAndAnEmptySeriesFailsAtOnce) {
    showWith(images(2));
    // One frame plays for half a second. The player is closed at once and 0.4 seconds pass, so the
    // end of the series falls into the later one-second wait, where the replay hint must not
    // appear.
    player->showImageAnimation({ui::Image::imageNamed("meteorology_1")});
    player->tapImageView();
    ui::testing::advance(0.4);
    EXPECT_FALSE(player->superview());
    EXPECT_FALSE(player->contentImageView()->image());
    ui::testing::advance(1);
    EXPECT_NE(player->titleLabel()->text(), "点击重新播放");

    showWith(ns::Value::emptyArray());
    // Opening again starts at normal size.
    EXPECT_DOUBLE_EQ(player->zoomScale(), 1);
    // With no keys there is nothing to wait for, so the failure text is there right after the tap.
    ui::testing::tap(*player->playButton());
    EXPECT_EQ(player->titleLabel()->text(), "下载失败,点击重新下载");
    EXPECT_FALSE(player->maskView()->isHidden());
}

TEST_F(PlayerTest, DownloadsTheSeriesFromTheImageServer) {
    ASSERT_TRUE(service_testing::SampleBackendProcess::shared().running());
    // The server is set before the player opens, since the image addresses are built from it.
    service_testing::useServer(service_testing::SampleBackendProcess::shared().origin());
    ns::Value keys = images(3);
    // A key the server has no image for, to see that one failed download doesn't stop the rest
    // from playing.
    keys.append(ns::Value::dictionary({{"imgKey", "no_such_chart.png"}}));
    showWith(keys);
    EXPECT_EQ(player->imageURLs().size(), 4u);
    EXPECT_EQ(player->imageURLs()[0], service_testing::SampleBackendProcess::shared().origin() +
                                          "/zelvane/getImage?filekey=radar_PEK_0_640_480.png");
    ui::testing::tap(*player->playButton());
    EXPECT_TRUE(player->maskView()->isHidden());
    // The download takes real time, so the test waits for the animation to begin, up to 20
    // seconds, and not for a fixed moment.
    ns::Clock::runUntil([&] { return player->contentImageView()->isAnimating(); }, 20);
    ASSERT_TRUE(player->contentImageView()->isAnimating());
    // The chart that failed is left out; the frames are turned a quarter turn.
    EXPECT_EQ(player->contentImageView()->animationImages().size(), 3u);
    EXPECT_DOUBLE_EQ(player->contentImageView()->animationImages()[0]->size().width, 480);  // 640 x 480 turned
    // Three frames at half a second play for 1.5 seconds, so the replay hint is there after 1.6.
    ui::testing::advance(1.6);
    EXPECT_EQ(player->titleLabel()->text(), "点击重新播放");
}

TEST_F(MeteorologyTest, TappingAChartOpensThePlayerOnce) {
    ns::UserDefaults::standardUserDefaults()->setObject(ns::Value("1"), Screen::kFlagKey);
    auto screen = open();
    reply(images(3));
    screen->tapImageView(ui::Image::imageNamed("meteorology_0"));
    ui::testing::advance(0.4);
    auto player = screen->bigImageView();
    ASSERT_TRUE(player && player->superview());
    // The player gets the whole series the screen holds, not just the chart that was tapped.
    EXPECT_EQ(player->imageKeyArray().count(), 3u);
    // The still chart arrives turned: 82 x 57 points become 57 x 82.
    EXPECT_DOUBLE_EQ(player->contentImageView()->image()->size().width, 57);
    player->hidden();
    ui::testing::advance(0.4);
    // A later tap, here even without an image, keeps the player that was made before.
    screen->tapImageView(nullptr);
    EXPECT_EQ(screen->bigImageView(), player);
}

}  // namespace airport_meteorology_test
