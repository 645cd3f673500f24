// The seat map on the sample's two-deck wide body and one-deck narrow body:
// widths, exits, the last cell, reserved seats, touches, badges, the bars
// that follow scrolling, and maps larger than the bounds.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CheckinTestSupport.h"
#include "app/checkin/SelectSeatView.h"

namespace checkin_seat_map_test {

class SeatMapTest : public checkin_testing::CheckinTest {
protected:
    SelectSeatViewPtr makeMap(const ns::Value& decks, const std::string& preselected = "") {
        auto map = SelectSeatView::createWithFrame({0, 0, 320, 400});
        map->setTarget([this](const ns::Value& cell) { told.push_back(cell); });
        map->setSelectedSeatNum(preselected);
        map->updateSeat(decks);
        window->addSubview(map);
        return map;
    }
    static PassengerInfoPtr passenger(const std::string& ticket, const std::string& reserved = "") {
        auto p = PassengerInfo::create();
        p->tktNum = ticket;
        if (!reserved.empty()) p->reservedSeatNum = reserved;
        return p;
    }
    static ns::Value wideBody() { return samplePdata("API_CHECKIN_SHOWSEATMAP")["seatMapInfo"]; }
    static ns::Value narrowBody() {
        return samplePdata("API_CHECKIN_SHOWSEATMAP",
                           ns::Value::dictionary({{"rparams.tktNo", "880-2153400066"}}))["seatMapInfo"];
    }
    std::vector<ns::Value> told;
};

TEST_F(SeatMapTest, TheWideBodyIsDrawnDeckByDeckWithAislesGapsAndExits) {
    auto map = makeMap(wideBody());
    ASSERT_EQ(map->aryFloor().size(), 2u);
    ASSERT_TRUE(map->floorSwitch());
    EXPECT_EQ(map->floorSwitch()->frame(), (cg::Rect{80, 10, 160, 30}));
    const auto& lower = *map->aryFloor()[0];
    EXPECT_FALSE(lower.floor->isHidden());
    EXPECT_TRUE(map->aryFloor()[1]->floor->isHidden());
    EXPECT_EQ(lower.floor->frame(), (cg::Rect{0, 41, 320, 359}));
    // Ten seats of 41 and two aisles of 10, narrowed so that the view's edge
    // falls where G ends (at 297); twelve rows of 30 under the header (the
    // exit row and the spacer row take their height too).
    const double fit = 290.0 / 297;
    EXPECT_DOUBLE_EQ(lower.grid->frame().size.width, 430 * fit);
    EXPECT_EQ(lower.grid->frame().size.height, 360);
    auto seat33D = map->seatWithTag(0, 3 * 100 + 5);
    ASSERT_TRUE(seat33D);
    EXPECT_DOUBLE_EQ(seat33D->frame().origin.x, 133 * fit);
    EXPECT_DOUBLE_EQ(seat33D->frame().size.width, 41 * fit);
    EXPECT_EQ(seat33D->frame().origin.y, 60);
    // The exit row holds no seats; its bar shows only the exit picture.
    for (long col = 1; col <= 12; ++col) EXPECT_FALSE(map->seatWithTag(0, 5 * 100 + col)) << col;
    // "Z" and gaps draw nothing; an unknown type is a seat that cannot be taken.
    EXPECT_FALSE(map->seatWithTag(0, 6 * 100 + 6));
    EXPECT_FALSE(map->seatWithTag(0, 11 * 100 + 5));
    ASSERT_TRUE(map->seatWithTag(0, 7 * 100 + 7));
    EXPECT_EQ(map->seatWithTag(0, 707)->pictureName(), "checkin_seat_no.png");
    // The last cell, which repeats the row number, is never drawn.
    EXPECT_FALSE(map->seatWithTag(0, 1 * 100 + 13));
    // Deck 1 is narrower, so its grid is centred and its labels sit over it.
    const auto& upper = *map->aryFloor()[1];
    EXPECT_EQ(upper.grid->frame().size.width, 174);
    EXPECT_EQ(upper.gridX, (290 - 174) / 2.0);
    EXPECT_EQ(upper.topBar->frame().origin.x, upper.gridX);
    shot("checkin-seatmap-lower");
}

// At rest no seat and no column label is cut by the view's edge, on the
// sample's maps at the phones' widths: each is wholly in view or wholly
// beyond it.
TEST_F(SeatMapTest, TheViewsEdgeCutsNoSeat) {
    for (double width : {320.0, 375.0, 414.0}) {
        for (const auto& [what, decks] : {std::pair{"wide body", wideBody()}, {"narrow body", narrowBody()}}) {
            auto map = SelectSeatView::createWithFrame({0, 0, width, 400});
            map->updateSeat(decks);
            for (std::size_t d = 0; d < map->aryFloor().size(); ++d) {
                const auto& deck = *map->aryFloor()[d];
                const double shown = deck.scrollView->bounds().size.width;
                // x within the shown width of the grid's (or the label bar's) own x.
                auto whole = [&](double from, double to) { return to <= shown + 1e-6 || from >= shown - 1e-6; };
                for (const auto& [tag, seat] : deck.seats) {
                    const double from = deck.gridX + seat->frame().origin.x;
                    EXPECT_TRUE(whole(from, from + seat->frame().size.width))
                        << what << " deck " << d << " at " << width << ": seat " << tag << " from " << from;
                    EXPECT_GE(seat->frame().size.width, SelectSeatView::kSeatWidth * SelectSeatView::kLeastFit);
                }
                for (const auto& label : deck.topBar->subviews()) {
                    const double from = deck.topBar->frame().origin.x + label->frame().origin.x;
                    EXPECT_TRUE(whole(from, from + label->frame().size.width))
                        << what << " deck " << d << " at " << width << ": label from " << from;
                }
            }
        }
    }
}

TEST_F(SeatMapTest, OneDeckFillsTheViewWithoutASwitch) {
    auto map = makeMap(narrowBody());
    ASSERT_EQ(map->aryFloor().size(), 1u);
    EXPECT_FALSE(map->floorSwitch());
    EXPECT_EQ(map->aryFloor()[0]->floor->frame(), (cg::Rect{0, 0, 320, 400}));
    EXPECT_EQ(map->aryFloor()[0]->grid->frame().size.width, 41 * 6 + 10);
}

TEST_F(SeatMapTest, ReservedSeatsAreFoundByDeckRowAndColumn) {
    struct Case {
        const char* number;
        bool wide;
        long deck, tag;  // -1: not found
    } cases[] = {{"U31A", true, 1, 101}, {"31K", true, 0, 112}, {"5A", true, -1, 0},
                 {"101A", true, -1, 0},  {"U31A", false, -1, 0}, {"U", true, -1, 0}};
    for (const auto& c : cases) {
        auto map = makeMap(c.wide ? wideBody() : narrowBody());
        map->addUser(passenger("880-1"));
        map->addUser(passenger("880-2", c.number));
        auto held = map->userSeat(1);
        if (c.deck < 0) {
            EXPECT_FALSE(held) << c.number;
        } else {
            ASSERT_TRUE(held) << c.number;
            EXPECT_EQ(held, map->seatWithTag(c.deck, c.tag)) << c.number;
            EXPECT_TRUE(held->reserved);
            EXPECT_EQ(held->badgeText(), "2");
        }
        map->removeFromSuperview();
    }
}

TEST_F(SeatMapTest, TouchesHoldReleaseDescribeOrRefuse) {
    auto map = makeMap(wideBody(), "33C");
    ASSERT_TRUE(map->seatWithTag(0, 303));
    EXPECT_EQ(map->seatWithTag(0, 303)->pictureName(), "checkin_selected_seat.png");
    map->addUser(passenger("880-1"));
    map->addUser(passenger("880-2"));
    auto a = map->seatWithTag(0, 305), b = map->seatWithTag(0, 306), taken = map->seatWithTag(0, 101);
    ASSERT_TRUE(a && b && taken);
    map->seatClicked(*a);
    EXPECT_EQ(map->userSeat(0), a);
    EXPECT_EQ(a->pictureName(), "checkin_seat_cur.png");
    EXPECT_EQ(told.back()["seatNum"].stringValue(), "33D");
    map->seatClicked(*b);  // the same passenger moves
    EXPECT_EQ(map->userSeat(0), b);
    EXPECT_EQ(a->userIndex, -1);
    EXPECT_EQ(a->pictureName(), "checkin_seat_empty.png");
    map->setUserIndex(1);
    const std::size_t before = told.size();
    map->seatClicked(*b);  // another passenger's seat: nothing
    EXPECT_EQ(told.size(), before);
    EXPECT_FALSE(map->userSeat(1));
    map->seatClicked(*taken);  // type B: described, not held
    EXPECT_EQ(told.back()["seatType"].stringValue(), "B");
    EXPECT_EQ(taken->userIndex, -1);
    map->setUserIndex(0);
    map->seatClicked(*b);  // its own seat: released, the screen told null
    EXPECT_TRUE(told.back().isNil());
    EXPECT_EQ(map->selectedSeatCount(), 0);

    map->addUser(passenger("880-3", "31K"));
    map->setUserIndex(2);
    map->seatClicked(*a);
    EXPECT_EQ(alertText(), "当前用户有保留座位，不能再选座位");
    EXPECT_EQ(a->userIndex, -1);
    dismissAlerts();
}

TEST_F(SeatMapTest, RemovingAPassengerRenumbersTheBadgesAfterIt) {
    auto map = makeMap(wideBody());
    for (const char* t : {"880-1", "880-2", "880-3"}) map->addUser(passenger(t));
    ASSERT_TRUE(map->seatWithTag(0, 305) && map->seatWithTag(0, 307));
    for (long k : {0L, 2L}) {
        map->setUserIndex(k);
        map->seatClicked(*map->seatWithTag(0, 305 + k));
    }
    map->deleteUserAtIndex(1);  // holds no seat
    EXPECT_EQ(map->aryPassengerInfo().size(), 2u);
    EXPECT_EQ(map->seatWithTag(0, 307)->badgeText(), "2");
    EXPECT_EQ(map->seatWithTag(0, 307)->userIndex, 1);
    map->deleteUserAtIndex(0);
    EXPECT_EQ(map->seatWithTag(0, 305)->badgeText(), "");
    EXPECT_EQ(map->seatWithTag(0, 307)->badgeText(), "1");
}

TEST_F(SeatMapTest, EachDecksBarsFollowItsOwnScrolling) {
    auto map = makeMap(wideBody());
    ASSERT_EQ(map->aryFloor().size(), 2u);
    const auto& lower = *map->aryFloor()[0];
    lower.scrollView->setContentOffset({40, 25});
    EXPECT_EQ(lower.leftBar->frame().origin.y, -25);
    EXPECT_EQ(lower.topBar->frame().origin.x, lower.gridX - 40);
    map->switchFloor(1);
    EXPECT_TRUE(lower.floor->isHidden());
    const auto& upper = *map->aryFloor()[1];
    upper.scrollView->setContentOffset({0, 10});
    EXPECT_EQ(upper.leftBar->frame().origin.y, -10);
    EXPECT_EQ(upper.topBar->frame().origin.x, upper.gridX);
    EXPECT_EQ(lower.leftBar->frame().origin.y, -25);  // the hidden deck keeps its place
    shot("checkin-seatmap-upper");
}

TEST_F(SeatMapTest, MapsBeyondTheBoundsAreCutNotCrashed) {
    auto row = [](int places) {
        ns::Value r = ns::Value::emptyArray();
        r.append(ns::Value::dictionary({{"seatNum", "1"}, {"seatSymbol", ""}, {"seatType", ""}}));
        for (int j = 0; j < places; ++j)
            r.append(ns::Value::dictionary({{"seatNum", "S" + std::to_string(j)}, {"seatSymbol", "A"}, {"seatType", "A"}}));
        r.append(ns::Value::dictionary({{"seatNum", "1"}, {"seatSymbol", ""}, {"seatType", ""}}));
        return r;
    };
    ns::Value big = ns::Value::emptyArray();
    big.append(row(120));       // header
    big.append(row(120));       // 120 places in a row
    big.append(ns::Value("x"));  // a row of the wrong kind
    for (int i = 0; i < 260; ++i) big.append(row(3));
    ns::Value decks = ns::Value::emptyArray();
    decks.append(big).append(ns::Value(7)).append(big);
    auto map = makeMap(decks);
    ASSERT_EQ(map->aryFloor().size(), 2u);
    EXPECT_TRUE(map->seatWithTag(0, 199));
    EXPECT_FALSE(map->seatWithTag(0, 1 * 100 + 100));
    EXPECT_EQ(map->aryFloor()[0]->grid->frame().size.height, 200 * 30);
    EXPECT_TRUE(map->aryFloor()[1]->seats.empty());
}

}  // namespace checkin_seat_map_test
