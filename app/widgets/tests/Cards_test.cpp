/*
 * Exercises a swipeable card and the two containers that stack such cards, mostly through
 * simulated drags and taps on a real window. The first tests take a card alone: when a swipe
 * removes it, how long the slide lasts and when a gesture is left to others. The overlay tests
 * feed a list from one object that is both data source and delegate, then compare the y of the
 * cards with places worked out from row height, overlap and scroll offset. The last test drives
 * the sectioned stack, where one card is popped out while the rest gather at the bottom.
 * Animations run on the test clock, so a check comes after an advance long enough for the movement
 * it looks at.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "WidgetsTestSupport.h"
#include "app/testing/ScreenTesting.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/widgets/ZelCard.h"
#include "app/widgets/ZelCardsView.h"
#include "app/widgets/ZelOverlayCardsView.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"
#include "ui/Testing.h"
#include "ui/Window.h"

namespace cards_test {

// Counts what a card reports and also answers its question whether a card is popped out, which a
// test can switch to hold swipes back.
struct CardLog : ZelCardViewDelegate {
    int taps = 0, removed = 0, drops = 0;
    bool poped = false;
    void didTapOnCard(ZelCard&) override { ++taps; }
    void didRemoveFromSuperview(ZelCard&) override { ++removed; }
    void didDropCardWithVelocity(ZelCard&, cg::Point) override { ++drops; }
    std::optional<bool> isCardPoped() override { return poped; }
};

// Puts cards on the window so that drags reach them by hit testing, in window coordinates.
struct Cards : widgets_testing::WindowTest {
    ZelCardPtr card(const std::shared_ptr<CardLog>& log, double x = 10) {
        auto c = ZelCard::createWithFrame(cg::Rect(x, 100, 300, 120));
        c->setBackgroundColor(ui::Color::whiteColor());
        c->setDelegate(log);
        window->addSubview(c);
        return c;
    }
    // A horizontal drag from the card's centre, slow enough to end near zero velocity.
    static void swipeBy(const ZelCard& c, double dx, double duration = 0.6) {
        const cg::Point from = c.center();
        ui::testing::drag(from, {from.x + dx, from.y}, duration, 12);
    }
};

TEST_F(Cards, CardBuildsItsShadowStripAndRecognisers) {
    auto log = std::make_shared<CardLog>();
    auto c = card(log, 12);
    // The starting x is remembered by the card, which is why this test places it at 12 and not at
    // 0.
    EXPECT_EQ(c->orignX(), 12.0f);
    ASSERT_TRUE(c->shadowView());
    EXPECT_EQ(c->shadowView()->frame(), cg::Rect(0, 0, 300, 1));
    EXPECT_DOUBLE_EQ(c->shadowView()->layer()->shadowOpacity(), 0.75);
    // The strip is one point high and throws its shadow upwards, over the card that lies behind.
    EXPECT_EQ(c->shadowView()->layer()->shadowOffset(), (cg::Size{0, -2}));
    EXPECT_FALSE(c->panGestureEnabled());
    // The recognisers are attached from the start, even though free dragging is still switched
    // off.
    EXPECT_EQ(c->gestureRecognizers().size(), 3u);
    // The number is split into one byte for each of red, green and blue, scaled by 255.
    EXPECT_EQ(ZelCard::colorWithRGBHex(0x5E5C5C), ui::Color::colorWithRed(0x5E / 255.0, 0x5C / 255.0, 0x5C / 255.0));
}

// Only a left swipe past half the width removes a card. A right swipe comes back even at 0.8 of
// the width.
TEST_F(Cards, SwipeRemovesPastHalfAndBouncesBackOtherwise) {
    struct Case {
        double dx;
        bool removed;
    };
    for (auto cs : {Case{-180, true}, Case{-120, false}, Case{120, false}, Case{240, false}}) {  // -0.6, -0.4, 0.4, 0.8
        SCOPED_TRACE(cs.dx);
        auto log = std::make_shared<CardLog>();
        auto c = card(log, 0);
        swipeBy(*c, cs.dx);
        ui::testing::advance(0.5);
        EXPECT_EQ(log->removed, cs.removed ? 1 : 0);
        EXPECT_EQ(c->superview() != nullptr, !cs.removed);
        if (!cs.removed) {
            EXPECT_EQ(c->frame().origin.x, 0);
            EXPECT_DOUBLE_EQ(c->alpha(), 1);
        } else {
            // A removed card ends one whole width to the left, outside the place it had.
            EXPECT_EQ(c->frame().origin.x, -300);
        }
        // Clears the window for the next case, whose card has the same frame.
        c->removeFromSuperview();
    }
}

// Checks the calculations behind a swipe without a gesture, then one fast swipe from start to end.
TEST_F(Cards, SwipeStepsAndDurations) {
    auto c = ZelCard::createWithFrame(cg::Rect(0, 0, 300, 100));
    struct Case {
        double velocity, duration;
    };
    // The time falls evenly from 0.35 to 0.2 seconds as the speed nears one card width per second,
    // whatever its sign. 150 is half of 300, so 0.35 - 0.15 / 2 = 0.275; 900 is already past the
    // limit.
    for (auto cs : {Case{0, 0.35}, Case{150, 0.275}, Case{-300, 0.2}, Case{900, 0.2}})
        EXPECT_NEAR(c->animationDurationWithVelocity(cs.velocity), cs.duration, 1e-12) << cs.velocity;
    for (auto [p, d] : std::vector<std::pair<double, int>>{
             {-0.6, ZelCard::Left}, {-0.4, ZelCard::None}, {0.4, ZelCard::None}, {0.8, ZelCard::Right}})
        EXPECT_EQ(ZelCard::directionWithPercentage(p), d) << p;
    // -450 / 300 would be -1.5; the share is held at -1.
    EXPECT_EQ(ZelCard::percentageWithOffset(-450, 300), -1);
    // Left at -0.6 slides away within the fastest duration, then removes itself.
    auto log = std::make_shared<CardLog>();
    auto fast = card(log, 0);
    swipeBy(*fast, -190, 0.1);  // a fast swipe: beyond a card's width a second
    // At 190 points in 0.1 seconds the slide takes its shortest time, 0.2, so 0.21 is just enough
    // for the removal to be reported.
    ui::testing::advance(0.21);
    EXPECT_EQ(log->removed, 1);
}

// Lists the cases in which a card must leave a touch alone, next to the same gestures when they
// are allowed.
TEST_F(Cards, VerticalStartsPopedContainersAndTableCellsHoldGesturesBack) {
    auto log = std::make_shared<CardLog>();
    auto c = card(log, 0);
    const cg::Point centre = c->center();
    ui::testing::drag(centre, {centre.x + 20, centre.y + 80}, 0.4, 8);  // more vertical than horizontal
    ui::testing::advance(0.5);
    EXPECT_EQ(c->frame().origin, (cg::Point{0, 100}));  // neither swiped nor dragged
    EXPECT_EQ(log->drops, 0);

    c->setPanGestureEnabled(true);
    // With dragging on, the same vertical movement carries the card along and reports one drop.
    // The card stays where it was let go; what happens next is up to the delegate.
    ui::testing::drag(centre, {centre.x, centre.y + 50}, 0.4, 8);
    EXPECT_NEAR(c->frame().origin.y, 150, 1);
    EXPECT_EQ(log->drops, 1);
    c->setPanGestureEnabled(false);

    log->poped = true;
    // -200 of 300 would be enough to remove the card, so its staying is due to the popped state
    // alone.
    swipeBy(*c, -200);
    ui::testing::advance(0.5);
    EXPECT_EQ(log->removed, 0);
    EXPECT_EQ(c->frame().origin.x, 0);
    log->poped = false;

    ui::testing::tap(*c);
    EXPECT_EQ(log->taps, 1);
    auto cell = ui::TableViewCell::create();
    cell->contentView()->setFrame(cg::Rect(0, 40, 300, 40));
    // The cell's content view is placed inside the card, so a tap on it also passes over the card.
    // It belongs to the cell, and the card's count must stay at 1.
    c->addSubview(cell->contentView());
    ui::testing::tap(*cell->contentView());
    EXPECT_EQ(log->taps, 1);
}

// ---- the overlay cards

struct Rows : ZelOverlayCardsViewDataSource, ZelOverlayCardsViewDelegate {
    int rows = 5;
    float covered = 100, overlay = 20;
    std::optional<float> header, separator;
    std::vector<int> deleted, tapped, refilled;
    bool skipRow2 = false;
    std::optional<long> numberOfRowsInCardsView(ZelOverlayCardsView&) override { return rows; }
    ZelCardPtr cardsViewCardForRowAtIndex(ZelOverlayCardsView&, int i) override {
        // Stands for a data source with no card for one row, to show whether the view asks for it
        // at all.
        if (skipRow2 && i == 2) return nullptr;
        auto c = ZelCard::createWithFrame(cg::Rect(10, 0, 300, 120));
        c->setBackgroundColor(i % 2 ? qorinColor::hexColor("#53ab3a") : qorinColor::hexColor("#39a5f1"));
        c->layer()->setCornerRadius(6);
        const char* flights[] = {"CA1501 北京首都 → 上海虹桥",
                                 "MU5101 上海虹桥 → 北京首都",
                                 "CZ3101 广州 → 北京",
                                 "HU7601 北京 → 杭州",
                                 "MU5183 经停",
                                 "CA1831 备降"};
        auto label = ui::Label::createWithFrame(cg::Rect(15, 0, 270, 20));
        label->setText(flights[i % 6]);
        label->setTextColor(ui::Color::whiteColor());
        label->setFont(ui::Font::boldSystemFontOfSize(14));
        c->addSubview(label);
        return c;
    }
    // Called for a card that is kept over a reload, so the list shows which cards were reused and
    // not created.
    void cardsViewUpadteCardForRowAtIndex(ZelOverlayCardsView&, ZelCard&, int i) override { refilled.push_back(i); }
    std::optional<float> heightForCoveredRowInCardsView(ZelOverlayCardsView&) override { return covered; }
    std::optional<float> heightForOverlayInCardsView(ZelOverlayCardsView&) override { return overlay; }
    std::optional<float> heightForHeaderInCardsView(ZelOverlayCardsView&) override { return header; }
    std::optional<float> heightForSeparatorInCardsView(ZelOverlayCardsView&) override { return separator; }
    void cardsViewDeleteCardAtIndex(ZelOverlayCardsView&, ZelCard&, int i) override { deleted.push_back(i); }
    void cardsViewTapOnCardAtIndex(ZelOverlayCardsView&, ZelCard&, int i) override { tapped.push_back(i); }
};

// Adds a list with its data source and delegate set but not yet loaded, so each test chooses its
// rows and heights before the first reload.
struct OverlayCards : Cards {
    std::shared_ptr<Rows> rows = std::make_shared<Rows>();
    std::shared_ptr<ZelOverlayCardsView> view(double height = 200) {
        auto v = ZelOverlayCardsView::createWithFrame(cg::Rect(0, 64, 320, height));
        v->setBackgroundColor(qorinColor::hexColor("#eeeeef"));
        v->setDataSource(rows);
        v->setDelegate(rows);
        window->addSubview(v);
        return v;
    }
    static std::vector<double> ys(const ZelOverlayCardsView& v) {
        std::vector<double> out;
        for (const auto& c : v.aryCards()) out.push_back(c->frame().origin.y);
        return out;
    }
};

TEST_F(OverlayCards, StacksAtTheTopAndBottomEdges) {
    auto v = view();
    v->reloadData();
    // Cards 2 to 4 belong at 200, 300 and 400, too low for a height of 200. They stack up from the
    // bottom edge instead, at 200 - 60, 200 - 40 and 200 - 20.
    EXPECT_EQ(ys(*v), (std::vector<double>{0, 100, 140, 160, 180}));
    EXPECT_EQ(v->scrollView()->contentSize(), (cg::Size{320, 500}));
    // Scrolled by 150: cards 0 and 1 stay in the top stack, 2 and 3 are in place, 4 stacks at the bottom.
    v->scrollView()->setContentOffset({0, 150});
    // The window now spans 150 to 350. Card 0 sticks to its top, card 1 lies one strip lower at
    // 170, and card 4 is held at 350 - 20 = 330.
    EXPECT_EQ(ys(*v), (std::vector<double>{150, 170, 200, 300, 330}));
    // Header and separator move the list places.
    rows->header = 30;
    rows->separator = 10;
    v->scrollView()->setContentOffset({0, 0});
    v->reloadData();
    // A card's own place is now 30 + 110 * row, so card 1 comes to 140, the same height at which
    // card 2 is held in the bottom stack.
    EXPECT_EQ(ys(*v), (std::vector<double>{30, 140, 140, 160, 180}));
    EXPECT_EQ(v->scrollView()->contentSize().height, 5 * 110 + 30);
}

// Covers the life of the cards over several reloads: none without both partners, then created,
// reused, cut down and extended.
TEST_F(OverlayCards, ReloadNeedsBothPartnersFadesInOnceAndReusesCards) {
    auto bare = ZelOverlayCardsView::createWithFrame(cg::Rect(0, 0, 320, 200));
    bare->reloadData();
    EXPECT_TRUE(bare->aryCards().empty());
    bare->setDataSource(rows);
    bare->reloadData();  // still no delegate
    EXPECT_TRUE(bare->aryCards().empty());

    auto v = view();
    v->reloadData();
    EXPECT_EQ(v->aryCards().size(), 5u);
    EXPECT_DOUBLE_EQ(v->layer()->presentationLayer()->opacity(), 0);  // fading in
    ui::testing::advance(0.31);
    EXPECT_DOUBLE_EQ(v->layer()->presentationLayer()->opacity(), 1);
    // Kept to check by identity that the next reload reuses this card.
    const auto first = v->aryCards()[0];

    rows->rows = 3;
    v->reloadData();
    EXPECT_DOUBLE_EQ(v->layer()->presentationLayer()->opacity(), 1);  // no second fade
    EXPECT_EQ(v->aryCards().size(), 3u);
    EXPECT_EQ(v->aryCards()[0], first);
    EXPECT_EQ(rows->refilled, (std::vector<int>{0, 1, 2}));

    rows->rows = 6;
    rows->skipRow2 = true;  // rows 3..5 new; 2 is kept and refilled
    v->reloadData();
    // Row 2 would give no card if it were asked for again, so six cards show that the old one was
    // kept.
    EXPECT_EQ(v->aryCards().size(), 6u);

    // The deferred reload runs after the current event, and keeps the view alive.
    rows->rows = 1;
    // A weak pointer watches the view without holding it. Once the window and v have let go, the
    // pending reload is its last owner, and the view must go away when that has run.
    std::weak_ptr<ZelOverlayCardsView> weak = v;
    v->setNeedsReload();
    v->removeFromSuperview();
    v.reset();
    ASSERT_FALSE(weak.expired());
    ui::testing::runLoopTurn();
    EXPECT_TRUE(weak.expired());
}

// A swipe inside the list removes the card and reports the index it had before the others moved
// up.
TEST_F(OverlayCards, SwipedCardIsReportedAtItsPlaceAndTheOthersCloseUp) {
    auto v = view(400);
    v->reloadData();
    ui::testing::advance(0.4);
    EXPECT_EQ(ys(*v), (std::vector<double>{0, 100, 200, 300, 380}));
    ui::testing::tap(*v->aryCards()[1]);
    EXPECT_EQ(rows->tapped, (std::vector<int>{1}));
    // Holds the card after the list drops it, so that its removal can be checked at the end.
    auto second = v->aryCards()[1];
    // The point is 30 below the card's top, within the 100 points that the next card leaves
    // uncovered, and is converted to window coordinates for the drag.
    const cg::Point c = second->convertPointToView(cg::Point{150, 30}, nullptr);
    ui::testing::drag(c, {c.x - 200, c.y}, 0.6, 12);
    ui::testing::advance(0.4);
    EXPECT_EQ(rows->deleted, (std::vector<int>{1}));
    EXPECT_EQ(v->aryCards().size(), 4u);
    ui::testing::advance(0.4);
    // The list closes the gap by itself, although the data source still says five rows. The last
    // card returns from the bottom stack at 380 to its place at 300.
    EXPECT_EQ(ys(*v), (std::vector<double>{0, 100, 200, 300}));
    EXPECT_FALSE(second->superview());
}

// A vertical drag that starts on a card must reach the scroll view behind it and must not remove a
// card.
TEST_F(OverlayCards, UpAndDownOnACardScrollsTheList) {
    auto v = view(300);
    v->reloadData();
    ui::testing::advance(0.4);
    const cg::Point c = v->aryCards()[1]->convertPointToView(cg::Point{150, 50}, nullptr);
    ui::testing::drag(c, {c.x, c.y - 120}, 0.5, 10);
    ui::testing::advance(2);
    // Only a lower bound is checked, since the final offset also depends on how the drag is
    // recognised and how the scrolling runs out.
    EXPECT_GT(v->scrollView()->contentOffset().y, 50);
    EXPECT_EQ(v->aryCards().size(), 5u);
}

// The picture for people: a list scrolled so that cards stack at both edges.
TEST_F(OverlayCards, PictureOfStackedCards) {
    rows->rows = 6;
    rows->covered = 130;
    rows->overlay = 24;
    auto v = view(360);
    v->reloadData();
    ui::testing::advance(0.4);
    // Six rows of 130 make 780 points, so at this offset a height of 360 leaves cards beyond both
    // edges.
    v->scrollView()->setContentOffset({0, 190});
    auto img = ui::testing::renderImage(*v);
    ASSERT_TRUE(img);
    EXPECT_TRUE(app_testing::ScreenHelpers::shot(*v, "overlay_cards"));
}

// ---- the sectioned stack

struct Sections : ZelCardsViewDataSource, ZelCardsViewDelegate {
    std::optional<long> numberOfSectionsInCardsView(ZelCardsView&) override { return 3; }
    std::optional<long> cardsViewNumberOfRowsInSection(ZelCardsView&, long s) override { return s == 1 ? 0 : 2; }
    ZelCardPtr cardsViewCardForRowAtIndexPath(ZelCardsView&, const ui::IndexPath&) override {
        return ZelCard::createWithFrame(cg::Rect(0, 0, 300, 200));
    }
    std::optional<double> heightForHeaderInCardsView(ZelCardsView&) override { return 10; }
    std::optional<double> heightForSeparatorInCardsView(ZelCardsView&) override { return 5; }
    std::optional<double> heightForCoveredRowInCardsViewInSection(ZelCardsView&, long) override { return 60; }
};

TEST_F(Cards, SectionedStackListsPopsAndGathers) {
    auto sections = std::make_shared<Sections>();
    auto v = ZelCardsView::createWithFrame(cg::Rect(0, 0, 320, 480));
    v->setDataSource(sections);
    v->setDelegate(sections);
    window->addSubview(v);
    v->reloadData();
    ASSERT_EQ(v->arySections().size(), 2u);  // the empty section is not kept
    std::vector<double> y;
    for (const auto& s : v->arySections())
        for (const auto& c : s) y.push_back(c->frame().origin.y);
    // Rows inside a section are 60 apart, and the separator of 5 comes only between sections: 70 +
    // 60 + 5 = 135.
    EXPECT_EQ(y, (std::vector<double>{10, 70, 135, 195}));
    const auto& last = v->arySections()[1][1];
    EXPECT_EQ(v->indexForCard(*last), 3);
    // The path counts the kept sections, so the data source's section 2 is section 1 here; the
    // plain index runs on over the sections.
    EXPECT_EQ(v->indexPathForCard(*last), ui::IndexPath::indexPathForRowInSection(1, 1));

    // Popping a card switches its dragging on and the list's scrolling off, so that a vertical
    // drag moves the card and not the list.
    v->didTapOnCard(*last);
    EXPECT_TRUE(v->cardIsPoped());
    EXPECT_TRUE(last->panGestureEnabled());
    EXPECT_FALSE(v->scrollView()->isScrollEnabled());
    ui::testing::advance(0.5);
    EXPECT_EQ(last->frame().origin.y, 20);
    // The other cards gather at the bottom, the first of them 60 points above the edge.
    EXPECT_EQ(v->arySections()[0][0]->frame().origin.y, 480 - 60);

    // A short drop pops it back; a long one sends it down and opens the list again.
    last->setFrame(cg::Rect(0, 50, 320, 200));
    // With zero velocity the distance alone decides: 50 is only 30 below the popped place at 20,
    // while 300 is far enough to close it.
    v->didDropCardWithVelocity(*last, {0, 0});
    ui::testing::advance(0.4);
    EXPECT_EQ(last->frame().origin.y, 20);
    EXPECT_TRUE(v->cardIsPoped());
    last->setFrame(cg::Rect(0, 300, 320, 200));
    v->didDropCardWithVelocity(*last, {0, 0});
    // Waits longer than after the short drop, because the card goes down first and the list then
    // opens again.
    ui::testing::advance(0.7);
    EXPECT_FALSE(v->cardIsPoped());
    EXPECT_EQ(last->frame().origin.y, 195);
    EXPECT_FALSE(last->panGestureEnabled());
}

}  // namespace cards_test
