// The fare-side flight detail: its domestic card forms, the leg cards with
// their switch and stop-overs, the cabins, and the actions of the tool
// bar and the cards.

#include "app/flightstatus/FlightDetailViewController.h"
#include "app/flightstatus/ShowAirModelViewController.h"
#include "app/flightstatus/tests/FlightStatusTestSupport.h"
#include "app/sharing/ShareManager.h"
#include "app/storage/CityHelper.h"
#include "app/ticket/SearchTicketViewController.h"
#include "app/ticket/TicketDetailCell.h"
#include "ns/UserDefaults.h"
#include "ui/ActionSheet.h"
#include "ui/Application.h"
#include "ui/NavigationItem.h"

namespace flightstatus_detail_test {

using namespace flightstatus_testing;
using Detail = FlightDetailViewController;

// A complete domestic record that a case alters by naming just the keys it cares about. The flight
// number is in small letters on purpose: some requests pass it on as it is, another needs
// capitals. The second cabin has nothing but a price of 0 and yields the row of dashes.
ns::Value domestic(const ns::Value& changes = ns::Value()) {
    ns::Value r = ns::Value::dictionary({
        {"pflydate", "2016年05月10日"}, {"paircorpperfix", "CA"}, {"paircorp", "中国国航"}, {"pflynum", "ca1521"},
        {"pbegcode", "PEK"}, {"pendcode", "SHA"}, {"pbegtime", "10:00"}, {"pendtime", "12:10"},
        {"pbegterm", "T3"}, {"pendterm", "T2"}, {"pflytype", "B747-8"}, {"preflightflag", "0"},
        {"status", "前序已到达"}, {"ontimeperformance", "88%"}, {"pflykilo", "1178"}, {"pflytime", "2小时10分"},
        {"peat", "正餐"}, {"pyq", "0"}, {"pcn", "50"}, {"pcanCheckin2", "1"}, {"stop", "0"}, {"ptel", "95583"},
        {"pcabinInfos", ns::Value::array({ns::Value::dictionary({{"code", "Y"}, {"price", 1500}, {"discount", 10}, {"seatNum", "A"}}),
                                          ns::Value::dictionary({{"price", 0}})})},
    });
    // Without an argument the value is no dictionary and the record stays as built. A change
    // replaces a key of the base or adds a new one, such as "arrad".
    if (changes.isDictionary())
        for (const auto& [k, v] : changes.asDictionary()) r.set(k, v);
    return r;
}
// One leg of a route, under other key names than the domestic record. The airline is the first two
// characters of the number, so "NH7" gives "NH"; a number shorter than that would give a shorter
// code.
ns::Value leg(const std::string& no, const ns::Value& changes = ns::Value()) {
    ns::Value l = ns::Value::dictionary({
        {"flightDate", "2016-05-10"}, {"airline", no.substr(0, 2)}, {"airLineShortName", "国航"}, {"flightNo", no},
        {"departureAirport", "PVG"}, {"arrivalAirport", "LAX"}, {"departureTime", "13:00"}, {"arrivalTime", "09:30"},
        {"aircraft", "B777"}, {"meal", "正餐"}, {"stop", "0"}, {"tel", "95583"},
        {"cabinInfos", ns::Value::array({ns::Value::dictionary({{"code", "Y"}, {"price", 5200}, {"description", "经济舱"}})})},
    });
    if (changes.isDictionary())
        for (const auto& [k, v] : changes.asDictionary()) l.set(k, v);
    return l;
}
// Wraps the legs as the page expects a route; their order sets the card order and the numbers in
// the button tags.
ns::Value route(std::initializer_list<ns::Value> legs) {
    return ns::Value::dictionary({{"legInfos", ns::Value(ns::Array(legs))}});
}
// A successful reply with one stop. Its "flyno" tells the page which leg the stop belongs to, so
// it has to name the flight that was asked for. The terminals can be left out, as the domestic
// form test does.
ns::Value stopReply(const std::string& no, bool terminals = true) {
    ns::Value stop = ns::Value::dictionary({{"stoparvport", "济南遥墙"}, {"stoparvtime", "11:20"},
                                            {"stopdepport", "济南遥墙"}, {"stopdeptime", "11:55"}});
    if (terminals) {
        stop.set("stoparvterm", "T1");
        stop.set("stopdepterm", "T1");
    }
    return ns::Value::dictionary({{"presp", ns::Value::dictionary({{"perrcode", 0}, {"pdata",
        ns::Value::dictionary({{"flyno", no}, {"stops", ns::Value::array({stop})}})}})}});
}

// Opens the detail page and looks into it by text and by tag, so the cases depend on what is shown
// rather than on how the cards are built.
class FlightDetailTest : public FlightStatusTest {
protected:
    // The setters come before show, because loading the view already builds the cards and sends
    // the stop-over requests. With the neighbour flag set, the page has no search button on the
    // right.
    std::shared_ptr<Detail> openDetail(const ns::Value& record, bool international = false,
                                       const std::string& agent = "") {
        auto d = Detail::createWithTicketInfo(record);
        d->setIsInternational(international);
        d->setDelegateTel(agent);
        d->setIsFromNeighbor(true);
        show(d);
        return d;
    }
    // Searches below the given view, so the same text on another card does not count.
    static bool shows(const ui::View& root, const std::string& text) {
        return static_cast<bool>(ui::testing::findViewWithText(text, &root));
    }
    // Picks the telephone addresses out of the ones the application has opened. The list grows
    // during a case, so the checks look at its last entry or compare its size before and after.
    static std::vector<std::string> dialled() {
        std::vector<std::string> out;
        for (const auto& u : ui::Application::sharedApplication()->openedSystemURLs())
            if (u.rfind("tel://", 0) == 0) out.push_back(u);
        return out;
    }
    // Null when no view has the tag or the view is no button; a caller has to check before tapping
    // it.
    static ui::ButtonPtr buttonTagged(Detail& d, long tag) {
        return std::dynamic_pointer_cast<ui::Button>(d.contentView()->viewWithTag(tag));
    }
};

// Two choices make four forms: with or without the previous-flight line, and with or without a
// stop-over. The full card is 206 high and the compact one 180; with a stop-over they become 250
// and 220.
TEST_F(FlightDetailTest, TheDomesticCardTakesItsFourForms) {
    struct Case {
        ns::Value changes;
        bool stopReply;
        double height;
        bool compact;
    };
    // The compact form is reached in two ways: flag "1" with an empty rate, or an empty status
    // with a null rate. The stop count is given once as text and once as a number, and both must
    // be understood.
    const std::vector<Case> cases{
        {ns::Value(), false, 206, false},
        {ns::Value::dictionary({{"preflightflag", "1"}, {"ontimeperformance", ""}}), false, 180, true},
        {ns::Value::dictionary({{"stop", "1"}}), true, 250, false},
        {ns::Value::dictionary({{"stop", 1}, {"status", ""}, {"ontimeperformance", ns::Value::null()}}), true, 220, true},
    };
    for (const auto& c : cases) {
        // Drops the requests of the case before, so that the count below belongs to this page
        // alone.
        calls.clear();
        auto d = openDetail(domestic(c.changes));
        if (c.stopReply) {
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].api, 85);
            EXPECT_EQ(calls[0].loadingType, 0);
            // The Chinese date becomes plain digits, while the flight number goes out in small
            // letters.
            EXPECT_EQ(calls[0].params, ns::Value::dictionary({{"flyno", "ca1521"}, {"flydate", "20160510"}}));
            // The reply has the number in capitals and must still find its card. It brings no
            // terminals, so the line below shows "--" after the airport.
            answer(stopReply("CA1521", false));
        } else {
            // A direct flight must not ask for stops.
            EXPECT_TRUE(calls.empty());
        }
        ASSERT_EQ(d->cards().size(), 1u);
        const auto& card = *d->cards()[0];
        EXPECT_DOUBLE_EQ(card.frame().size.height, c.height) << c.height;
        EXPECT_EQ(shows(card, "前序航班:"), !c.compact);
        EXPECT_EQ(shows(card, "经停详情:"), c.stopReply);
        if (c.stopReply) {
            EXPECT_TRUE(shows(card, "11:20在济南遥墙--降落"));
        }
        auto fees = ui::testing::findViewWithText("燃油费¥0,机建费¥50", &card);
        ASSERT_TRUE(fees);
        // The compact form moves the fees up by 30, with or without a stop-over.
        EXPECT_DOUBLE_EQ(fees->frame().origin.y, c.compact ? 151 : 181);
        // The cabins start 15 below the card.
        auto table = std::dynamic_pointer_cast<ui::TableView>(d->flightTypeInfoViewArray()[0]);
        ASSERT_TRUE(table);
        // For the first form the list starts at 206 + 15 = 221.
        EXPECT_DOUBLE_EQ(table->frame().origin.y, c.height + 15);
    }
    // Flag "1" again, but with the rate kept: the rate then moves to 105, with its value at 150.
    auto d = openDetail(domestic(ns::Value::dictionary({{"preflightflag", "1"}, {"arrad", "+1"}})));
    const auto& card = *d->cards()[0];
    EXPECT_DOUBLE_EQ(ui::testing::findViewWithText("准点率:", &card)->frame().origin.x, 105);
    EXPECT_DOUBLE_EQ(ui::testing::findViewWithText("88%", &card)->frame().origin.x, 150);
    EXPECT_TRUE(shows(card, "05月"));
    EXPECT_TRUE(shows(card, "10"));
    EXPECT_TRUE(shows(card, "中国国航  ca1521"));
    EXPECT_TRUE(shows(card, "可手机值机"));
    EXPECT_EQ(d->title(), "北京-上海");
    EXPECT_FALSE(d->navigationItem()->rightBarButtonItem());
}

// A date without a day, no cabins, a meal of blanks and an empty terminal must each lead to a
// placeholder, not to a failure or an empty label.
TEST_F(FlightDetailTest, OddRecordsShowDashesAndNoCabins) {
    ns::Value odd = domestic(ns::Value::dictionary({{"pflydate", "2016年5月"}, {"pcabinInfos", ns::Value::emptyArray()},
                                                    {"peat", "  "}, {"pbegterm", ""}}));
    auto d = openDetail(odd);
    const auto& card = *d->cards()[0];
    EXPECT_TRUE(shows(card, "--月"));
    EXPECT_TRUE(shows(card, "---"));
    // The name comes from the same helper that serves the app, so the case checks the " --" for
    // the missing terminal and not the wording of the name.
    EXPECT_TRUE(shows(card, CityHelper().findAirportNameByCode("PEK").value_or("?") + " --"));
    EXPECT_TRUE(ui::testing::findViewWithText(Detail::kNoCabinText, d->contentView().get()));
    // The array still has an entry for the leg, but it is the notice and no table; code that takes
    // a view from it has to check the type.
    EXPECT_FALSE(std::dynamic_pointer_cast<ui::TableView>(d->flightTypeInfoViewArray()[0]));
}

// Both cabins of the base record get a row: a complete one and one with a price of 0 and nothing
// else.
TEST_F(FlightDetailTest, CabinRowsShowPricesDiscountsAndDashes) {
    auto d = openDetail(domestic());
    auto table = std::dynamic_pointer_cast<ui::TableView>(d->flightTypeInfoViewArray()[0]);
    ASSERT_TRUE(table);
    EXPECT_EQ(d->tableViewNumberOfRowsInSection(*table, 0), 2);
    // Two rows of 40.
    EXPECT_DOUBLE_EQ(table->frame().size.height, 80);
    auto full = std::dynamic_pointer_cast<TicketDetailCell>(d->tableViewCellForRowAtIndexPath(*table, {0, 0}));
    auto bare = std::dynamic_pointer_cast<TicketDetailCell>(d->tableViewCellForRowAtIndexPath(*table, {0, 1}));
    ASSERT_TRUE(full && bare);
    EXPECT_EQ(full->seatLabel()->text(), "舱Y");
    EXPECT_EQ(full->priceLabel()->text(), "1500");
    EXPECT_EQ(full->discountLabel()->text(), "(10折)");
    EXPECT_EQ(full->remainsLabel()->text(), "A");
    // No code and a price of 0 both read as dashes. The discount and the currency sign are hidden,
    // and the row does not react to touches.
    EXPECT_EQ(bare->seatLabel()->text(), "舱--");
    EXPECT_EQ(bare->priceLabel()->text(), "--");
    EXPECT_TRUE(bare->discountLabel()->isHidden());
    EXPECT_TRUE(bare->curencyLabel()->isHidden());
    EXPECT_FALSE(bare->isUserInteractionEnabled());
}

// First measures the layout for one to three legs, then lets stop-over replies arrive while
// another leg is selected.
TEST_F(FlightDetailTest, LegCardsSwitchAndStopOversRebuildThem) {
    struct Case {
        int legs;
        bool hasSwitch;
        double x, width;
    };
    // One leg needs no switch. With two, 59 + 202 + 59 fills the width of 320, and with three 30 +
    // 260 + 30, so the switch is centred.
    for (const Case& c : {Case{1, false, 0, 0}, Case{2, true, 59, 202}, Case{3, true, 30, 260}}) {
        ns::Array legs;
        for (int i = 0; i < c.legs; ++i) legs.push_back(leg("CA98" + std::to_string(i)));
        auto d = openDetail(ns::Value::dictionary({{"legInfos", ns::Value(legs)}}), true);
        ASSERT_EQ(d->cards().size(), static_cast<std::size_t>(c.legs));
        EXPECT_DOUBLE_EQ(d->cards()[0]->frame().origin.y, 10);
        EXPECT_DOUBLE_EQ(d->cards()[0]->frame().size.height, 118);
        const auto last = d->cards().back()->frame();
        EXPECT_EQ(static_cast<bool>(d->legSwitch()), c.hasSwitch);
        if (c.hasSwitch) {
            EXPECT_DOUBLE_EQ(d->legSwitch()->frame().origin.x, c.x);
            EXPECT_DOUBLE_EQ(d->legSwitch()->frame().size.width, c.width);
            // Segments are counted from 0 and their titles from 1, so the last one carries the
            // number of legs.
            EXPECT_EQ(d->legSwitch()->titleForSegmentAtIndex(c.legs - 1).value_or(""), "第" + std::to_string(c.legs) + "程");
        }
        // The switch takes its room between the last card and the cabins. For one leg the cabins
        // start at 10 + 118 + 10 = 138.
        const double gap = c.hasSwitch ? 54 : 10;
        EXPECT_DOUBLE_EQ(d->flightTypeInfoViewArray()[0]->frame().origin.y, last.origin.y + last.size.height + gap);
        EXPECT_EQ(d->title(), "上海-洛杉矶");
    }

    calls.clear();
    // The first two legs have stops, given as text and as a number; the third has none and no
    // cabins either. Two requests must follow, in leg order.
    auto d = openDetail(route({leg("MU523", ns::Value::dictionary({{"stop", "1"}})), leg("MU577", ns::Value::dictionary({{"stop", 2}})),
                               leg("MU9", ns::Value::dictionary({{"cabinInfos", ns::Value::emptyArray()}}))}),
                        true);
    ASSERT_EQ(calls.size(), 2u);
    // On a route the date is sent with its dashes, unlike the digits of the domestic request.
    EXPECT_EQ(calls[0].params, ns::Value::dictionary({{"flyno", "MU523"}, {"flydate", "2016-05-10"}}));
    EXPECT_EQ(calls[1].params["flyno"].stringValue(), "MU577");
    // The selection is set and the action called by hand, in that order, as the action reads the
    // selected segment.
    d->legSwitch()->setSelectedSegmentIndex(2);
    d->segmentAction(*d->legSwitch());
    EXPECT_EQ(d->flightTypeInfoViewIndex(), 2);
    EXPECT_TRUE(ui::testing::findViewWithText(Detail::kNoCabinText, d->contentView().get()));
    // A stop-over while the third leg shows: the cards are rebuilt with the first leg's cabins.
    answer(stopReply("MU577"), 1);
    // The index and the switch have to go back to the first leg together, or the switch would name
    // a leg whose cabins are not shown.
    EXPECT_EQ(d->flightTypeInfoViewIndex(), 0);
    EXPECT_EQ(d->legSwitch()->selectedSegmentIndex(), 0);
    EXPECT_FALSE(ui::testing::findViewWithText(Detail::kNoCabinText, d->contentView().get()));
    // A stop-over adds 62 to the card's 118.
    EXPECT_DOUBLE_EQ(d->cards()[1]->frame().size.height, 180);
    // The leg cards write this caption with a full-width colon, the domestic card with a plain
    // one, so the two search texts cannot be exchanged.
    EXPECT_TRUE(shows(*d->cards()[1], "经停详情："));
    EXPECT_FALSE(shows(*d->cards()[0], "经停详情："));
    // A reply without a flight number changes nothing.
    answer(envelope(ns::Value::dictionary({{"stops", ns::Value::emptyArray()}})), 0);
    // Still the entry of MU577 alone; a reply that names no flight has no place to go.
    EXPECT_EQ(d->internationalStopData().count(), 1u);
    answer(stopReply("MU523"), 0);
    EXPECT_TRUE(shows(*d->cards()[0], "经停详情："));
    // The second rebuild must keep the stop that came with the earlier reply.
    EXPECT_TRUE(shows(*d->cards()[1], "经停详情："));
}

// Item 0 of the tool bar gathers the numbers. None gives a notice, one gives an alert that asks
// first, and several give a sheet to choose from.
TEST_F(FlightDetailTest, TheTelephoneAsksThenDialsAnEscapedNumber) {
    auto d = openDetail(domestic(ns::Value::dictionary({{"ptel", "95583#1"}})));
    d->toolBarClicked(ns::Value(0));
    auto alert = frontAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "中国国航");
    EXPECT_EQ(alert->message(), "95583#1");
    d->alertViewClickedButtonAtIndex(*alert, 1);
    // An unescaped # would begin the fragment of the address and cut the number short, so it goes
    // out as %23.
    EXPECT_EQ(dialled().back(), "tel://95583%231");
    takeAlerts();

    // A record with what the telephone item must show for it. When both the sheet and the alert
    // title are empty, the notice is expected.
    struct Case {
        ns::Value record;
        bool international;
        std::string agent;
        std::vector<std::string> sheet;  // empty: an alert or the notice
        std::string alertTitle;
    };
    // Blanks are no number. Two legs with the same airline and number make one entry and so an
    // alert. When the number differs, the later one stands for that airline, and the agent's,
    // trimmed, is added. A leg without a number and one without an airline name give nothing to
    // dial.
    const std::vector<Case> cases{
        {domestic(ns::Value::dictionary({{"ptel", " \n"}})), false, "", {}, ""},
        {domestic(ns::Value::dictionary({{"ptel", "95583; rm"}})), false, "", {}, "中国国航"},
        {route({leg("CA1"), leg("CA2")}), true, "", {}, "国航"},
        {route({leg("CA1"), leg("CA2", ns::Value::dictionary({{"tel", "4008-100-999"}}))}), true, " 021-1234 ",
         {"国航    4008-100-999", "代理商    021-1234"}, ""},
        {route({leg("CA1", ns::Value::dictionary({{"tel", ""}})), leg("CA2", ns::Value::dictionary({{"airLineShortName", ns::Value::null()}}))}),
         true, "", {}, ""},
    };
    for (const auto& c : cases) {
        auto page = openDetail(c.record, c.international, c.agent);
        // The notice is a shared object; released here, it cannot still hold the text of an
        // earlier case.
        CustomAlertView::releaseInstance();
        page->toolBarClicked(ns::Value(0));
        auto sheets = ui::ActionSheet::visibleSheets();
        if (!c.sheet.empty()) {
            ASSERT_FALSE(sheets.empty());
            auto sheet = sheets.back();
            EXPECT_EQ(sheet->title(), "拨打电话");
            std::vector<std::string> titles;
            // The cancel button may lie within this range, so it is left out by its index.
            for (long i = sheet->firstOtherButtonIndex(); i < sheet->numberOfButtons(); ++i)
                if (i != sheet->cancelButtonIndex()) titles.push_back(sheet->buttonTitleAtIndex(i));
            EXPECT_EQ(titles, c.sheet);
            // Chooses the second entry before the first, so that a page which dialled a fixed
            // number would fail.
            page->actionSheetClickedButtonAtIndex(*sheet, sheet->firstOtherButtonIndex() + 1);
            EXPECT_EQ(dialled().back(), "tel://021-1234");
            page->actionSheetClickedButtonAtIndex(*sheet, sheet->firstOtherButtonIndex());
            EXPECT_EQ(dialled().back(), "tel://4008-100-999");
            // Taken off the screen, or the next case would find it among the visible sheets.
            sheet->dismissWithClickedButtonIndex(sheet->cancelButtonIndex(), false);
            continue;
        }
        auto a = frontAlert();
        if (c.alertTitle.empty()) {
            // The notice is not an alert, so none may be in front; its text is read from the
            // shared view instead.
            EXPECT_FALSE(a) << a->title() << "/" << a->message();
            EXPECT_EQ(CustomAlertView::getInstance()->messageLabel()->text(), Detail::kNoPhoneText);
            continue;
        }
        ASSERT_TRUE(a);
        EXPECT_EQ(a->title(), c.alertTitle);
        // Taken before the button is pressed, because a refused number can be recognised just by
        // the list not growing.
        const auto before = dialled().size();
        page->alertViewClickedButtonAtIndex(*a, 1);
        takeAlerts();
        // Only digits and dial marks are ever dialled.
        if (a->message() == "95583; rm") {
            EXPECT_EQ(dialled().size(), before);
        } else {
            EXPECT_EQ(dialled().back(), "tel://95583");
        }
    }
}

// The request needs a type and a two-letter airline code. When either cannot be had, the alert
// comes at once and nothing is sent.
TEST_F(FlightDetailTest, TheAircraftIsAskedForByTypeWithoutItsBracket) {
    struct Case {
        ns::Value changes;
        std::string sent;  // empty: the alert, nothing sent
    };
    // "A320(ceo)" is cut at the bracket, and "(ceo)" leaves nothing before it. "C" is too short
    // for an airline code, and a null type is none.
    const std::vector<Case> cases{
        {ns::Value::dictionary({{"pflytype", "A320(ceo)"}}), "A320"},
        {ns::Value::dictionary({{"pflytype", "(ceo)"}}), ""},
        {ns::Value::dictionary({{"pflynum", "C"}}), ""},
        {ns::Value::dictionary({{"pflytype", ns::Value::null()}}), ""},
    };
    for (const auto& c : cases) {
        auto d = openDetail(domestic(c.changes));
        calls.clear();
        // On a domestic record the button needs no tag, as there is one flight to choose from.
        ui::Button sender;
        d->searchAircraft(sender);
        if (c.sent.empty()) {
            EXPECT_TRUE(calls.empty()) << calls.front().api << " " << calls.front().params.description();
            EXPECT_EQ(takeAlerts(), (std::vector<std::string>{Detail::kNoAircraftText}));
            continue;
        }
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].api, 128);
        // The code is the start of "ca1521" and keeps its small letters.
        EXPECT_EQ(calls[0].params, ns::Value::dictionary({{"type", c.sent}, {"airline", "ca"}}));
        // An answer with empty HTML raises the same alert as a missing type and opens no page.
        answer(envelope(ns::Value::dictionary({{"html", ""}})));
        EXPECT_EQ(takeAlerts(), (std::vector<std::string>{Detail::kNoAircraftText}));
        d->searchAircraft(sender);
        answer(envelope(ns::Value::dictionary({{"html", "<p>A320</p>"}})));
        auto model = std::dynamic_pointer_cast<ShowAirModelViewController>(top());
        ASSERT_TRUE(model);
        EXPECT_EQ(model->htmlStr, "<p>A320</p>");
        // The title keeps the full type, although the request went out without the bracket.
        EXPECT_EQ(model->title(), "A320(ceo)");
    }
    // On a route the button's tag names the leg; a tag below the range does nothing.
    auto d = openDetail(route({leg("CA981"), leg("NH7", ns::Value::dictionary({{"aircraft", "B787-9"}}))}), true);
    calls.clear();
    // Made without a tag, so its tag lies below the base; taken as a leg number it would be
    // negative.
    ui::Button stray;
    d->searchAircraft(stray);
    EXPECT_TRUE(calls.empty());
    // Base plus 1 is the second leg, so the request must name its type and airline.
    auto second = buttonTagged(*d, Detail::kAircraftTagBase + 1);
    ASSERT_TRUE(second);
    ui::testing::tap(*second);
    // Gives the tap time to be delivered before the requests are counted.
    ui::testing::advance(0.1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].params, ns::Value::dictionary({{"type", "B787-9"}, {"airline", "NH"}}));
}

// Follows the ways out of the page: the airline's details, the previous flight and the airports,
// first for one flight and then for a route.
TEST_F(FlightDetailTest, AirlinePreviousFlightAndAirportsOpenTheirPages) {
    auto d = openDetail(domestic());
    calls.clear();
    d->toolBarClicked(ns::Value(1));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].params, ns::Value::dictionary({{"rcode", "CA"}}));
    // The name in the reply becomes the title of the page that opens.
    answer(envelope(ns::Value::dictionary({{"pname", "中国国际航空"}})));
    EXPECT_EQ(top()->title(), "中国国际航空");
    d = openDetail(domestic());
    calls.clear();
    auto caption = ui::testing::findViewWithText("前序航班:", d->contentView().get());
    ASSERT_TRUE(caption);
    auto touch = ui::testing::tap(*caption);
    ui::testing::advance(0.1);
    ASSERT_EQ(calls.size(), 1u) << (touch && touch->view() ? touch->view()->className() : std::string("none"));
    EXPECT_EQ(calls[0].api, 59);
    // The flight number is in capitals here, although the record has small letters, and the date
    // is reduced to digits.
    EXPECT_EQ(calls[0].params, ns::Value::dictionary({{"flightNo", "CA1521"}, {"deptFlightDate", "20160510"},
                                                      {"deptAirportCode", "PEK"}, {"destAirportCode", "SHA"}}));
    // An empty list must leave the detail page on top.
    answer(envelope(ns::Value::dictionary({{"flightStatusList", ns::Value::emptyArray()}})));
    EXPECT_EQ(top(), d);
    d->requestPreFlightStutas();
    answer(envelope(ns::Value::dictionary({{"flightStatusList", ns::Value::array({flight()})}})));
    auto status = std::dynamic_pointer_cast<FlightStatusInfoViewController>(top());
    ASSERT_TRUE(status);
    // Back to the detail page, so that the airport is opened from it and not from under the status
    // page.
    nav->popToViewController(d, false);

    auto defaults = ns::UserDefaults::standardUserDefaults();
    ui::Button any;
    d->getIntoEndAirpot(any);
    // The airport code stored in the defaults is the trace by which the case sees which airport
    // was opened.
    EXPECT_EQ(defaults->objectForKey("historyAirport").stringValue(), "SHA");
    ui::testing::advance(0.5);

    // A route: the airline item sends nothing; airports by the leg's tag.
    auto r = openDetail(route({leg("CA981"), leg("NH7", ns::Value::dictionary({{"departureAirport", "NRT"}}))}), true);
    calls.clear();
    r->toolBarClicked(ns::Value(1));
    EXPECT_TRUE(calls.empty()) << calls.front().api;
    // A known value first: if it is still there after the stray button, that button opened no
    // airport.
    defaults->setObject(ns::Value("PEK"), "historyAirport");
    ui::Button stray;
    r->getIntoBeginAirpot(stray);
    EXPECT_EQ(defaults->objectForKey("historyAirport").stringValue(), "PEK");
    // The second leg alone departs from NRT, so this code proves that the tag was turned into the
    // right leg.
    r->getIntoBeginAirpot(*buttonTagged(*r, Detail::kDeptTagBase + 1));
    EXPECT_EQ(defaults->objectForKey("historyAirport").stringValue(), "NRT");
}

// The search button looks at the second place of the stack and goes back when a search form is
// there; otherwise it leaves the page alone.
TEST_F(FlightDetailTest, SearchGoesBackOnlyToAFormSecondOnTheStack) {
    auto form = SearchTicketViewController::create();
    show(ui::ViewController::create());
    nav->pushViewController(form, false);
    // Made without openDetail, so the neighbour flag is not set and the search button must be
    // there.
    auto d = Detail::createWithTicketInfo(domestic());
    // A page between the form and the detail, so that going back one step would not reach the
    // form.
    nav->pushViewController(ui::ViewController::create(), false);
    nav->pushViewController(d, false);
    ui::testing::advance(0.5);
    ASSERT_TRUE(d->navigationItem()->rightBarButtonItem());
    d->searchTicket();
    ui::testing::advance(0.5);
    EXPECT_EQ(top(), form);

    // A new stack of two, where the second place is the detail page itself and no form.
    show(ui::ViewController::create());
    auto other = Detail::createWithTicketInfo(domestic());
    nav->pushViewController(other, false);
    ui::testing::advance(0.5);
    other->searchTicket();
    ui::testing::advance(0.5);
    EXPECT_EQ(top(), other);
}

// Item 2 takes a picture of the page, fills the shared manager's texts and shows the sheet; the
// title joins the airline's name and the flight number.
TEST_F(FlightDetailTest, TheShareUsesTheFareDetailTexts) {
    auto d = openDetail(domestic(ns::Value::dictionary({{"pflynum", "CA1521"}})));
    d->toolBarClicked(ns::Value(2));
    EXPECT_TRUE(d->screenImg());
    auto sheets = ui::ActionSheet::visibleSheets();
    ASSERT_FALSE(sheets.empty());
    EXPECT_EQ(sheets.back()->title(), "分享");
    EXPECT_EQ(ShareManager::sharedInstance()->weixinTitle, "中国国航CA1521  云翼行记");
    // Closed again, because visible sheets are kept outside the page and a later case would find
    // this one.
    sheets.back()->dismissWithClickedButtonIndex(sheets.back()->cancelButtonIndex(), false);
}

}  // namespace flightstatus_detail_test
