// The neighbour-flight list: its shared order, the sorts, the stop switch,
// the domestic row and the international route row, and the way to the
// flight detail.

#include <cstdio>
#include <optional>
#include <set>

#include "app/flightstatus/FlightDetailViewController.h"
#include "app/ticket/NeighborFlightController.h"
#include "app/ticket/TicketCellInnerView.h"
#include "app/ticket/TicketTransferCell.h"
#include "app/ticket/tests/TicketTestSupport.h"
#include "app/ticket/SearchTicketResultListViewController.h"
#include "app/uifoundation/UIViewController+qorinUIViewController.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/UserDefaults.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/NavigationItem.h"

namespace ticket_neighbor_test {

using namespace ticket_testing;
using Neighbor = NeighborFlightController;

// Builds a complete domestic flight on which a test changes only what it is about: the keys in
// more are set last and so replace the defaults. There is no price by default, and the airline
// code is the first two characters of the number.
ns::Value record(const std::string& no, const std::string& dep, const ns::Value& more = ns::Value()) {
    ns::Value r = ns::Value::dictionary({{"pflynum", no},
                                         {"paircorpperfix", no.substr(0, 2)},
                                         {"paircorp", "航司"},
                                         {"pflytype", "A320"},
                                         {"pbegtime", dep},
                                         {"pendtime", "23:00"},
                                         {"pbegcode", "PEK"},
                                         {"pendcode", "SHA"},
                                         {"pflydate", "2016年05月10日"},
                                         {"stop", "0"}});
    // The nil default is no dictionary, so a call without extra keys skips the loop.
    if (more.isDictionary())
        for (const auto& [k, v] : more.asDictionary()) r.set(k, v);
    return r;
}
// Reduces a list to its flight numbers, so that one comparison checks both content and order and a
// failure prints readably.
std::vector<std::string> numbers(const ns::Value& list) {
    std::vector<std::string> out;
    for (const auto& r : list.asArray()) out.push_back(r["pflynum"].stringValue());
    return out;
}

// Opens the neighbour list and reads its rows and sort button by asking the screen directly, with
// no need for a row to be scrolled into view.
class NeighborTest : public TicketTest {
protected:
    // The list is set by its key before the push, so the screen has its flights when it comes up.
    std::shared_ptr<Neighbor> open(const ns::Value& list) {
        auto screen = Neighbor::create();
        screen->setValueForKey("ticketInfo", list);
        push(screen);
        return screen;
    }
    static std::string buttonTitle(Neighbor& s) {
        auto item = s.navigationItem()->rightBarButtonItem();
        auto b = item ? std::dynamic_pointer_cast<ui::Button>(item->customView()) : nullptr;
        return b ? b->titleForState(ui::ControlStateNormal).value_or("") : "<none>";
    }
    static ui::TableViewCellPtr row(Neighbor& s, long r) {
        return s.tableViewCellForRowAtIndexPath(*s.tableView(), ui::IndexPath{0, r});
    }
    static std::string tagText(const ui::TableViewCellPtr& cell, long tag) {
        auto l = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(tag));
        return l ? l->text() : "<none>";
    }
};

// The given order, MU, CA, HU, matches no sort by time or price, so an unsorted list can be told
// from a sorted one. Rising time and falling price both give CA, HU, MU, which is why the button
// title is checked as well.
const ns::Value kThree = ns::Value::array({record("MU5138", "10:30", ns::Value::dictionary({{"pprice", "680"}})),
                                          record("CA1519", "08:05", ns::Value::dictionary({{"pprice", "1280"}})),
                                          record("HU7605", "09:00", ns::Value::dictionary({{"pprice", "960"}}))});

TEST_F(NeighborTest, TheStoredOrderStartsTheListAndAChoiceIsStoredForBothLists) {
    struct Case {
        ns::Value stored;
        std::string title;
        std::vector<std::string> order;
        long storedAfter;
    };
    // With nothing stored the list starts by rising time and the key reads 0. The value 9 names no
    // order: the title is empty, the flights stay as given and the stored value is left alone.
    const std::vector<Case> cases{
        {ns::Value(), "时间升序", {"CA1519", "HU7605", "MU5138"}, 0},
        {ns::Value(3), "价格降序", {"CA1519", "HU7605", "MU5138"}, 3},
        {ns::Value(2), "价格升序", {"MU5138", "HU7605", "CA1519"}, 2},
        {ns::Value(9), "", {"MU5138", "CA1519", "HU7605"}, 9},
    };
    auto defaults = ns::UserDefaults::standardUserDefaults();
    for (const auto& c : cases) {
        // Removing the key gives the state before any choice was made, whatever an earlier case
        // stored.
        if (c.stored.isNil())
            defaults->removeObjectForKey(Neighbor::kSortIndexKey);
        else
            defaults->setObject(c.stored, Neighbor::kSortIndexKey);
        auto s = open(kThree);
        EXPECT_EQ(buttonTitle(*s), c.title) << c.title;
        EXPECT_EQ(numbers(s->ticketInfo), c.order) << c.title;
        EXPECT_EQ(defaults->objectForKey(Neighbor::kSortIndexKey).intValue(), c.storedAfter);
    }
    // The last case left 9 stored, so this screen opens unsorted and the airline order can come
    // only from the choice made below.
    auto s = open(kThree);
    s->sort();
    auto sheets = ui::ActionSheet::visibleSheets();
    ASSERT_FALSE(sheets.empty());
    EXPECT_EQ(sheets.back()->title(), "排序");
    // Looks for the button by its title, so its place in the sheet does not matter.
    for (long i = 0; i < sheets.back()->numberOfButtons(); ++i)
        if (sheets.back()->buttonTitleAtIndex(i) == "航空公司") sheets.back()->clickButtonAtIndex(i);
    // Lets the sheet's dismissal pass before the button and the stored value are read.
    ui::testing::advance(0.5);
    EXPECT_EQ(buttonTitle(*s), "航空公司");
    // The fare result list reads the same key.
    EXPECT_EQ(defaults->objectForKey(SearchTicketResultListViewController::kSortIndexKey).intValue(), 4);
    // Checks only that the screen uses this sort; the next test checks the order it gives.
    EXPECT_EQ(s->ticketInfo, *Neighbor::sortWithConditionOne("航空公司", 0, kThree));
}

TEST_F(NeighborTest, SortsAreStableAndPutUnpricedFlightsLast) {
    // A nil price leaves the key out, while an empty string stores an empty price; both kinds must
    // count as unpriced.
    auto priced = [](const std::string& no, const ns::Value& price) {
        ns::Value r = record(no, "08:00");
        if (!price.isNil()) r.set("pprice", price);
        return r;
    };
    // B1 at "900" and F1 at "900.00" cost the same once the decimals are cut, so this pair shows
    // whether equal prices keep their order.
    const ns::Value list = ns::Value::array({priced("A1", ""), priced("B1", "900"), priced("C1", ns::Value()),
                                             priced("D1", "500"), priced("E1", "0"), priced("F1", "900.00"),
                                             priced("G1", "0.50")});
    // "0.50" shows no price, so it counts as unpriced; those keep their order, as in the fare list.
    EXPECT_EQ(numbers(*Neighbor::sortWithConditionOne("价格", 1, list)),
              (std::vector<std::string>{"D1", "B1", "F1", "A1", "C1", "E1", "G1"}));
    // Falling order is not the rising list reversed: B1 still comes before F1, and the unpriced
    // flights stay at the end.
    EXPECT_EQ(numbers(*Neighbor::sortWithConditionOne("价格", 2, list)),
              (std::vector<std::string>{"B1", "F1", "D1", "A1", "C1", "E1", "G1"}));
    // A1 and C1 share a time to test a tie. The empty time counts as 0 and so comes first when
    // rising and last when falling; there is no group at the end for flights without a time.
    const ns::Value times = ns::Value::array({record("A1", "09:10"), record("B1", "07:45"), record("C1", "09:10"),
                                              record("D1", ""), record("E1", "7:4")});
    EXPECT_EQ(numbers(*Neighbor::sortWithConditionOne("时间", 1, times)),
              (std::vector<std::string>{"D1", "E1", "B1", "A1", "C1"}));
    EXPECT_EQ(numbers(*Neighbor::sortWithConditionOne("时间", 2, times)),
              (std::vector<std::string>{"A1", "C1", "B1", "E1", "D1"}));
    // Airline groups in the airline table's order, unknown and missing codes last in their order.
    ns::Value noCode = record("XX1", "08:00");
    // record() took the code XX from the number, so it is removed again here to get a flight
    // without a code.
    noCode.set("paircorpperfix", ns::Value());
    const ns::Value airlines = ns::Value::array({record("ZZ1", "08:00"), noCode, record("MU1", "08:00"),
                                                 record("CA1", "08:00"), record("MU2", "08:00")});
    const auto grouped = numbers(*Neighbor::sortWithConditionOne("航空公司", 0, airlines));
    ASSERT_EQ(grouped.size(), 5u);
    // Only the last two places and the order of the two MU flights are fixed. Where CA stands
    // against MU depends on the airline table, so the test leaves it open.
    EXPECT_EQ((std::vector<std::string>(grouped.end() - 2, grouped.end())), (std::vector<std::string>{"ZZ1", "XX1"}));
    EXPECT_LT(std::find(grouped.begin(), grouped.end(), "MU1"), std::find(grouped.begin(), grouped.end(), "MU2"));
    // An unknown sort name gives no list at all, so callers must check the result before they use
    // it.
    EXPECT_FALSE(Neighbor::sortWithConditionOne("机型", 1, list));
    // The sorts return a new list and leave the one they were given as it was.
    EXPECT_EQ(numbers(list), (std::vector<std::string>{"A1", "B1", "C1", "D1", "E1", "F1", "G1"}));
    // Hours and minutes are joined as digits and not turned into minutes: "07:45" becomes 745, and
    // an hour alone gets two zeros.
    EXPECT_EQ(Neighbor::subTime("07:45"), 745);
    EXPECT_EQ(Neighbor::subTime("23"), 2300);
    EXPECT_EQ(Neighbor::subTime(""), 0);
}

// A server's list of thousands, in about the worst order for a sort and with
// many equal keys, sorts in both directions as the short ones do.
TEST_F(NeighborTest, ALongListSortsStablyWithTheUnpricedLast) {
    constexpr int kCount = 6000;
    ns::Array records;
    for (int i = 0; i < kCount; ++i) {
        char time[8];
        // The hour drops by one every 250 flights, from 23 at flight 0 to 0 at flight 5999. The
        // minutes run from 59 down to 0 again and again, so four or five flights share each time.
        std::snprintf(time, sizeof time, "%02d:%02d", 23 - i * 24 / kCount, 59 - i % 60);
        // Prices fall along the list, five flights a price; one in seven has none.
        const std::string price = i % 7 == 3 ? "" : std::to_string(2000 - i / 5 * 10 % 1500);
        records.push_back(record("CA" + std::to_string(i), time, ns::Value::dictionary({{"pprice", price}})));
    }
    const ns::Value list(std::move(records));
    // The number after "CA" is the flight's place in the given list, which is all the stability
    // check needs.
    auto index = [](const ns::Value& r) { return std::stol(r["pflynum"].stringValue().substr(2)); };
    for (const std::string key : {"价格", "时间"}) {
        // Works out the sort key apart from the sort itself. An unpriced flight has no key, while
        // a time always has one. std::stol is enough because the prices made above are whole
        // numbers or empty.
        auto keyOf = [&key](const ns::Value& r) -> std::optional<long> {
            if (key == "时间") return Neighbor::subTime(r["pbegtime"].stringValue());
            const std::string price = r["pprice"].stringValue();
            return price.empty() ? std::nullopt : std::optional<long>(std::stol(price));
        };
        for (long two : {1L, 2L}) {
            SCOPED_TRACE(key + " " + std::to_string(two));
            const auto sorted = Neighbor::sortWithConditionOne(key, two, list);
            // Stops before the result is dereferenced if the sort did not know the name.
            ASSERT_TRUE(sorted);
            const ns::Array& out = sorted->asArray();
            ASSERT_EQ(out.size(), std::size_t(kCount));
            // The right length together with as many different places proves that no flight was
            // lost or doubled.
            std::set<long> seen;
            for (const auto& r : out) seen.insert(index(r));
            EXPECT_EQ(seen.size(), std::size_t(kCount));
            // Comparing each flight with the one before it is enough: if every neighbouring pair
            // is in order, so is the whole list.
            for (std::size_t k = 1; k < out.size(); ++k) {
                const auto a = keyOf(out[k - 1]), b = keyOf(out[k]);
                if (a && b) {
                    EXPECT_TRUE(two == 1 ? *a <= *b : *a >= *b) << k;
                }
                EXPECT_FALSE(!a && b) << "a price after the unpriced, at " << k;
                // Equal keys, the unpriced among them, keep the list's order.
                if (a == b) {
                    EXPECT_LT(index(out[k - 1]), index(out[k])) << k;
                }
            }
        }
    }
}

TEST_F(NeighborTest, TheSwitchHidesEveryFlightThatStopsAndRestoresTheOrder) {
    // Order 1 is falling time, the reverse of the list given below, so the restored list can be
    // told from the list as it was passed in.
    ns::UserDefaults::standardUserDefaults()->setObject(ns::Value(1), Neighbor::kSortIndexKey);
    // The stop count comes once as text and once as a number, and both must hide the flight.
    auto s = open(ns::Value::array({record("CA1", "08:00", ns::Value::dictionary({{"stop", "1"}})),
                                    record("CA2", "09:00", ns::Value::dictionary({{"stop", 2}})),
                                    record("CA3", "10:00")}));
    EXPECT_EQ(s->statInfo()->text(), "共3个结果");
    // The switch starts on, so the first tap turns it off and hides the flights with stops.
    ui::testing::tap(*s->stopSwitch());
    ui::testing::advance(0.5);
    EXPECT_FALSE(s->stopSwitch()->isOn());
    // Two stops hide the flight as one stop does.
    EXPECT_EQ(numbers(s->ticketInfo), (std::vector<std::string>{"CA3"}));
    EXPECT_EQ(s->statInfo()->text(), "共1个结果");
    ui::testing::tap(*s->stopSwitch());
    ui::testing::advance(0.5);
    // Switching back brings the hidden flights into their sorted places, not to the end.
    EXPECT_EQ(numbers(s->ticketInfo), (std::vector<std::string>{"CA3", "CA2", "CA1"}));
    EXPECT_EQ(s->statInfo()->text(), "共3个结果");

    // When every flight stops, the list must become empty and not fall back to showing them all.
    auto all = open(ns::Value::array({record("CA1", "08:00", ns::Value::dictionary({{"stop", "1"}}))}));
    ui::testing::tap(*all->stopSwitch());
    ui::testing::advance(0.5);
    EXPECT_EQ(all->statInfo()->text(), "共0个结果");
    EXPECT_EQ(all->tableViewNumberOfRowsInSection(*all->tableView(), 0), 0);
}

TEST_F(NeighborTest, TheDomesticRowShowsPriceMarksAndStatus) {
    // The texts belong to the labels tagged 129, 130 and 131; arrowY is the top of the view tagged
    // 139.
    struct Case {
        ns::Value keys;
        std::string yen, price, mark;
        double height, arrowY;
    };
    // A price equal to the base price reads as full price in spite of the discount 8. "0.50" shows
    // no price but keeps its discount mark, and discounts of 10 and 0.0 give no mark. A status
    // line makes the row 18 higher and moves the arrow down by half of that, 9 points.
    const std::vector<Case> cases{
        {ns::Value::dictionary({{"pprice", "1280.00"}, {"pdiscount", "8.5"}, {"baseprice", "1500"}}), "¥", "1280",
         "(8.5折)", 72, 28.5},
        {ns::Value::dictionary({{"pprice", "0.50"}, {"pdiscount", "3"}}), "", "", "(3折)", 72, 28.5},
        {ns::Value::dictionary({{"pprice", "1500"}, {"pdiscount", "8"}, {"baseprice", "1500"}}), "¥", "1500",
         "(全价)", 72, 28.5},
        {ns::Value::dictionary({{"pprice", "1500"}, {"pdiscount", "10"}, {"status", "前序已到达"}}), "¥", "1500", "",
         90, 37.5},
        {ns::Value::dictionary({{"pdiscount", "0.0"}}), "", "", "", 72, 28.5},
    };
    for (const auto& c : cases) {
        auto s = open(ns::Value::array({record("CA1521", "08:00", c.keys)}));
        auto cell = row(*s, 0);
        EXPECT_EQ(tagText(cell, 129), c.yen) << c.price;
        EXPECT_EQ(tagText(cell, 130), c.price);
        EXPECT_EQ(tagText(cell, 131), c.mark);
        EXPECT_DOUBLE_EQ(*s->tableViewHeightForRowAtIndexPath(*s->tableView(), ui::IndexPath{0, 0}), c.height);
        EXPECT_DOUBLE_EQ(cell->contentView()->viewWithTag(139)->frame().origin.y, c.arrowY);
        // The block hangs from x 290: mark, price, then "¥" each to the left of the next.
        const auto mark = cell->contentView()->viewWithTag(131)->frame();
        const auto price = cell->contentView()->viewWithTag(130)->frame();
        // The right edge is fixed and the widths follow the texts, so the right edge is what can
        // be checked for every case.
        EXPECT_DOUBLE_EQ(mark.origin.x + mark.size.width, 290);
        // With no mark there is no gap of 2 to its left, so the price's place is checked only
        // beside a mark.
        if (!c.mark.empty()) {
            EXPECT_DOUBLE_EQ(price.origin.x + price.size.width, mark.origin.x - 2);
        }
    }
    // Sets everything the earlier cases leave out, so that all the optional parts of the row show
    // at once.
    auto s = open(ns::Value::array({record("CA1521", "08:00",
                                           ns::Value::dictionary({{"ontimeperformance", "88%"},
                                                                  {"pcanCheckin2", "1"},
                                                                  {"stop", "2"},
                                                                  {"arrad", "+1"},
                                                                  {"pbegairport", "首都"},
                                                                  {"pbegterm", "T3"}}))}));
    auto cell = row(*s, 0);
    EXPECT_EQ(tagText(cell, 122), "航司(CA1521) A320");
    EXPECT_EQ(tagText(cell, 125), "首都T3");
    EXPECT_EQ(tagText(cell, 134), "准点率：");
    EXPECT_EQ(tagText(cell, 133), "88%");
    for (long tag : {128, 137, 138}) EXPECT_FALSE(cell->contentView()->viewWithTag(tag)->isHidden()) << tag;
    // A flight without these keys must hide the same three views and drop the punctuality caption,
    // which shows that they follow the record.
    auto plain = open(ns::Value::array({record("CA1521", "08:00")}));
    auto bare = row(*plain, 0);
    EXPECT_EQ(tagText(bare, 134), "");
    for (long tag : {128, 137, 138}) EXPECT_TRUE(bare->contentView()->viewWithTag(tag)->isHidden()) << tag;
    // The title comes from the airport codes PEK and SHA, and the date is rewritten from its
    // Chinese form.
    EXPECT_EQ(plain->title(), "北京-上海");
    EXPECT_EQ(plain->dateLabel()->text(), "2016-05-10");
    // The fallback "?" makes the check fail if no weekday can be worked out, where an empty string
    // could match an empty label.
    EXPECT_EQ(plain->weekLabel()->text(), qorinUIViewController::weekFromDate("2016-05-10").value_or("?"));
}

TEST_F(NeighborTest, TallScreensScaleRowsAndTheBars) {
    // This list is designed for a width of 320, so lengths grow by 375 / 320 here: 90 becomes
    // 105.46875 and the table's top moves from 60 to 70.3125. The fare row scales the other way,
    // down from 375.
    useScreen(375, 667);
    auto s = open(ns::Value::array({record("CA1521", "08:00", ns::Value::dictionary({{"status", "前序已到达"}}))}));
    EXPECT_DOUBLE_EQ(*s->tableViewHeightForRowAtIndexPath(*s->tableView(), ui::IndexPath{0, 0}), 90 * 375.0 / 320);
    EXPECT_DOUBLE_EQ(s->tableView()->frame().origin.y, 60 * 375.0 / 320);
    auto cell = row(*s, 0);
    EXPECT_DOUBLE_EQ(cell->contentView()->viewWithTag(139)->frame().origin.y, 37.5 * 375.0 / 320);
    shot("neighbour-list-375");
}

// Builds one leg of a route, whose keys differ from those of a domestic record. As in record(),
// the extra keys are set last and win over the defaults.
ns::Value leg(const std::string& no, const ns::Value& more = ns::Value()) {
    ns::Value l = ns::Value::dictionary({{"airLineShortName", "国航"},
                                         {"flightNo", no},
                                         {"aircraft", "B777"},
                                         {"airline", no.substr(0, 2)},
                                         {"departureTime", "13:00"},
                                         {"arrivalTime", "09:30"},
                                         {"departureAirport", "PEK"},
                                         {"arrivalAirport", "SHA"},
                                         {"departureTerm", "T3"},
                                         {"arrivalTerm", "T2"},
                                         {"selectedCabinDesc", "经济舱"},
                                         {"stop", "0"}});
    if (more.isDictionary())
        for (const auto& [k, v] : more.asDictionary()) l.set(k, v);
    return l;
}

TEST_F(NeighborTest, TheRouteRowShowsEveryLegWithBadgesAndMarks) {
    auto one = TicketTransferCell::create();
    // Only the airline code is replaced, by one without a logo, so the general image must appear
    // while the title still reads CA981.
    one->updateCellWith(ns::Value::array({leg("CA981", ns::Value::dictionary({{"airline", "QQ"}}))}));
    EXPECT_EQ(one->flightCodeLabel->text(), "国航(CA981) B777");
    // Searches from the cell and not from its content view, because the blocks are added to the
    // cell itself.
    auto blocks = ui::testing::findViewsOfClass("TicketCellInnerView", one.get());
    ASSERT_EQ(blocks.size(), 1u);
    auto b0 = std::dynamic_pointer_cast<TicketCellInnerView>(blocks[0]);
    EXPECT_TRUE(b0->indexLabel->isHidden());
    EXPECT_EQ(b0->startPortLabel->text(), "北京T3");
    EXPECT_TRUE(b0->startTomLabel->isHidden());
    EXPECT_TRUE(b0->stopImageView->isHidden());
    EXPECT_EQ(one->logoImageView->image(), ui::Image::imageNamed("morenairline.png"));

    auto two = TicketTransferCell::create();
    // The first leg has a real day mark and an unknown airport. The second stops twice, and its
    // "1" has no plus sign, so it must not show as a day mark.
    two->updateCellWith(ns::Value::array(
        {leg("CA1858", ns::Value::dictionary({{"depad", "+1"}, {"departureAirport", "ZZZ"}})),
         leg("CA983", ns::Value::dictionary({{"stop", "2"}, {"arrad", "1"}}))}));
    EXPECT_EQ(two->flightCodeLabel->text(), "国航(CA1858) B777/国航(CA983) B777");
    blocks = ui::testing::findViewsOfClass("TicketCellInnerView", two.get());
    ASSERT_EQ(blocks.size(), 2u);
    // Sorts the blocks from top to bottom, so the checks below do not depend on the order in which
    // the search finds them.
    std::sort(blocks.begin(), blocks.end(), [](const auto& a, const auto& b) { return a->frame().origin.y < b->frame().origin.y; });
    auto first = std::dynamic_pointer_cast<TicketCellInnerView>(blocks[0]);
    auto second = std::dynamic_pointer_cast<TicketCellInnerView>(blocks[1]);
    EXPECT_EQ(first->indexLabel->text(), "1");
    EXPECT_EQ(second->indexLabel->text(), "2");
    EXPECT_DOUBLE_EQ(second->frame().origin.y - first->frame().origin.y, 37);
    EXPECT_FALSE(first->startTomLabel->isHidden());
    EXPECT_EQ(first->startTomLabel->textLabel()->text(), "+1");
    // No city is found for ZZZ, which leaves the terminal alone.
    EXPECT_EQ(first->startPortLabel->text(), "T3");
    EXPECT_TRUE(second->arriveTomLabel->isHidden());
    EXPECT_FALSE(second->stopImageView->isHidden());

    // A route without legs must not fail: it has no logo, since that comes from the first leg, but
    // it still has a title label, with no text.
    auto none = TicketTransferCell::create();
    none->updateCellWith(ns::Value::emptyArray());
    EXPECT_FALSE(none->logoImageView);
    EXPECT_EQ(none->flightCodeLabel->text(), "");
}

TEST_F(NeighborTest, InternationalModeListsRoutesUnsortedAndDropsRoutesWithAStop) {
    auto s = Neighbor::create();
    // The mode and the route data are set before the push, in place of the ticketInfo list that a
    // domestic screen gets.
    s->isInternational = true;
    s->delegateTel = "400-810-0999";
    // Only the middle leg stops, which is enough to drop the whole route from the list without
    // stops.
    const ns::Value three = ns::Value::dictionary(
        {{"legInfos", ns::Value::array({leg("CA1"), leg("CA2", ns::Value::dictionary({{"stop", "1"}})), leg("CA3")})}});
    const ns::Value single = ns::Value::dictionary({{"legInfos", ns::Value::array({leg("CA9")})}});
    s->internationalInfo =
        ns::Value::dictionary({{"routeInfos", ns::Value::array({three, single})}, {"flightDate", "2016-05-10"}});
    push(s);
    // Routes are not sorted, so there is no button for choosing an order.
    EXPECT_FALSE(s->navigationItem()->rightBarButtonItem());
    EXPECT_EQ(s->title(), "北京-上海");
    EXPECT_EQ(s->dateLabel()->text(), "2016-05-10");
    EXPECT_TRUE(ui::testing::findViewWithText("相隔天数"));
    // Three legs of 37 below a top of 30 make 141.
    EXPECT_DOUBLE_EQ(*s->tableViewHeightForRowAtIndexPath(*s->tableView(), ui::IndexPath{0, 0}), 141);
    auto cell = row(*s, 0);
    ui::ViewPtr arrow;
    // The arrow is recognised by its image, as the leg blocks may hold image views of their own.
    for (const auto& v : ui::testing::findViewsOfClass("UIImageView", cell->contentView().get()))
        if (std::static_pointer_cast<ui::ImageView>(v)->image() == ui::Image::imageNamed("left_arrow.png")) arrow = v;
    ASSERT_TRUE(arrow);
    EXPECT_DOUBLE_EQ(arrow->frame().origin.y, 62.5);
    // Only the route with the single leg is left.
    EXPECT_EQ(s->noStopArray().count(), 1u);

    // Row 1 is the route with the single leg; the routes keep the order in which they were given.
    s->tableViewDidSelectRowAtIndexPath(*s->tableView(), ui::IndexPath{0, 1});
    ui::testing::advance(0.5);
    // The push must be finished before top() is asked for the new screen.
    settle();
    auto detail = std::dynamic_pointer_cast<FlightDetailViewController>(top());
    ASSERT_TRUE(detail);
    // The mode, the phone number and the date must all be handed on, since the detail gets them
    // from this list.
    EXPECT_TRUE(detail->isInternational());
    EXPECT_EQ(detail->delegateTel(), "400-810-0999");
    EXPECT_EQ(detail->flightDate(), "2016-05-10");
}

TEST_F(NeighborTest, ATapOpensTheFlightDetailWithoutTheSearchButton) {
    // Given in falling time, so the list's rising order puts CA1589 in row 1. Reading that row
    // from the unsorted list would open CA1521.
    auto s = open(ns::Value::array({record("CA1589", "12:00"), record("CA1521", "08:00")}));
    s->tableViewDidSelectRowAtIndexPath(*s->tableView(), ui::IndexPath{0, 1});
    ui::testing::advance(0.5);
    settle();
    auto detail = std::dynamic_pointer_cast<FlightDetailViewController>(top());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->ticketInfo()["pflynum"].stringValue(), "CA1589");
    // The detail is told where it was opened from, and its search button must then be missing.
    EXPECT_TRUE(detail->isFromNeighbor());
    EXPECT_FALSE(detail->isInternational());
    EXPECT_EQ(detail->flightDate(), "2016-05-10");
    EXPECT_FALSE(detail->navigationItem()->rightBarButtonItem());
    EXPECT_EQ(detail->title(), "北京-上海");
}

}  // namespace ticket_neighbor_test
