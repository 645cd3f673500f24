// The fare row: the price text, the signs and the row heights at a 375-point
// screen, the legs with their badges, airports and day marks, and a cell
// updated with fewer legs.
#include "TicketTestSupport.h"

#include "app/ticket/SearchTicketListCell.h"
#include "app/ticket/SearchTicketListContentView.h"
#include "app/ticket/SearchTicketListHeaderView.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Font.h"
#include "ui/StringDrawing.h"

namespace list_cells_test {

using namespace ticket_testing;

// Fixes the screen at 375 by 667, the width at which the row's lengths come out unscaled (a plain
// row is 102 high). A test for another width calls useScreen itself before it builds a cell.
class ListCellsTest : public TicketTest {
protected:
    void SetUp() override {
        TicketTest::SetUp();
        useScreen(375, 667);
    }
    // Fills a cell outside any table, so that the tests can read its labels and frames directly.
    static SearchTicketListCellPtr cellWith(const std::shared_ptr<BaseModel>& fare) {
        auto cell = SearchTicketListCell::createWithStyle<SearchTicketListCell>(ui::TableViewCellStyle::Default, "");
        cell->updateCellUIWith(fare);
        return cell;
    }
    // The arrival mark comes before the departure mark in the parameters, and both are strings, so
    // swapped arguments would still compile. There is no arrival terminal, and the airline code is
    // the first two characters of the number.
    static ns::Value leg(const std::string& no, const ns::Value& stop, const std::string& arrad,
                         const std::string& depad = "0") {
        return ns::Value::dictionary({{"flightNo", no},
                                      {"airline", no.substr(0, 2)},
                                      {"airLineShortName", "东方航空"},
                                      {"departureAirport", "PVG"},
                                      {"arrivalAirport", "NRT"},
                                      {"departureTerm", "T1"},
                                      {"departureTime", "23:30"},
                                      {"arrivalTime", "03:20"},
                                      {"stop", stop},
                                      {"arrad", arrad},
                                      {"depad", depad},
                                      {"selectedCabinDesc", "经济舱"}});
    }
};

TEST_F(ListCellsTest, ThePriceTextCutsTheAmountAndNamesTheDiscount) {
    struct Case {
        ns::Value price, discount, base;
        const char* text;
    } cases[] = {
        {"880.00", "5.5", "1600", "¥880 5.5折"}, {"880", "10", "1600", "¥880 全价"},
        {"880", "0", "1600", "¥880 全价"},       {"880", "0.0", "1600", "¥880 全价"},
        {"880", ns::Value(), "1600", "¥880 全价"}, {"1240.00", "7.3", "1240", "¥1240 全价"},
        {"0", "5.5", "1600", "--"},              {"0.5", "5.5", "1600", "--"},
        {ns::Value(), "5.5", "1600", "--"},
        // Only a positive amount is a price.
        {"-5", "7.7", "1600", "--"},             {"abc", "7.7", "1600", "--"},
        {"00", "7.7", "1600", "--"},             {ns::Value(1240.5), "7.3", "1600", "¥1240 7.3折"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ns::Value keys = ns::Value::dictionary({{"pflynum", "MU5102"}, {"paircorpperfix", "MU"}});
        // A nil price or discount leaves its key out of the record, which tests the missing key
        // and not a stored nil.
        if (!c.price.isNil()) keys.set("pprice", c.price);
        if (!c.discount.isNil()) keys.set("pdiscount", c.discount);
        keys.set("baseprice", c.base);
        auto cell = cellWith(fare(keys));
        auto text = cell->getPriceString();
        EXPECT_EQ(text.string(), c.text);
        // The block's label must show the same text that getPriceString builds.
        EXPECT_EQ(cell->contentViewArray()[0]->priceLabel()->text(), c.text);
        // The sign and the amount are large and orange, the discount word small and grey.
        auto first = text.attributesAtIndex(0);
        // Stops the test here when there is no font, since the next line dereferences it.
        ASSERT_TRUE(first.font);
        EXPECT_EQ(first.font->pointSize(), 18);
        EXPECT_EQ(*first.foregroundColor, qorinColor::hexColor("f9622f"));
        // The dashes stand without a discount word, so there is no small grey end to check.
        if (text.string() != "--") {
            auto last = text.attributesAtIndex(text.length() - 1);
            // The label's own font: 13 on the 320 grid.
            EXPECT_EQ(last.font->pointSize(), ZelScreenMetrics::fontSize320(13));
            EXPECT_EQ(*last.foregroundColor, qorinColor::hexColor("737373"));
        }
    }
}

TEST_F(ListCellsTest, SignsAndHeightsFollowTheFare) {
    using C = SearchTicketListCell;
    auto plain = fare(ns::Value::dictionary({{"pflynum", "HU7603"}, {"stop", "0"}, {"arrad", "0"}, {"depad", "0"}}));
    EXPECT_TRUE(C::iconNames(plain).empty());
    // A plain row is 102 high and the row with a sign 120, so the sign line adds 18.
    EXPECT_DOUBLE_EQ(C::getCellHeight(plain), 102);
    auto checkin = fare(ns::Value::dictionary({{"pflynum", "MU5102"}, {"stop", "0"}, {"pcanCheckin2", true}}));
    EXPECT_EQ(C::iconNames(checkin), (std::vector<std::string>{"searchticket_checkin"}));
    EXPECT_DOUBLE_EQ(C::getCellHeight(checkin), 120);
    // The departure mark alone is enough for the day sign, as the arrival mark is "0". A domestic
    // fare lists check-in, stop and day in that order.
    auto all = fare(ns::Value::dictionary(
        {{"pflynum", "CA1"}, {"stop", "2"}, {"pcanCheckin2", true}, {"depad", "+1"}, {"arrad", "0"}}));
    EXPECT_EQ(C::iconNames(all),
              (std::vector<std::string>{"searchticket_checkin", "searchticket_stop", "searchticket_day"}));

    // Each sign once, in the order of its first leg.
    auto twoLegs = route({leg("MU523", 0, "+1"), leg("MU577", 1, "0")});
    EXPECT_EQ(C::iconNamesForInternational(twoLegs),
              (std::vector<std::string>{"searchticket_day", "searchticket_stop"}));
    // This comes to 221. A single leg without signs takes 17 + 51 + 40 = 108, and the empty route
    // keeps 17 + 40 = 57, so each leg's block accounts for 51.
    EXPECT_DOUBLE_EQ(C::getCellHeight(twoLegs), 17 + 102 + 33 + 40 + 29);
    EXPECT_DOUBLE_EQ(C::getCellHeight(route({leg("MU583", 0, "0")})), 17 + 51 + 40);
    EXPECT_DOUBLE_EQ(C::getCellHeight(route({})), 57);
    // Every image a sign names is shipped.
    for (const auto& image : C::getIconImageArray(all)) EXPECT_TRUE(image);
}

TEST_F(ListCellsTest, LegsShowBadgesAirportsAndDayMarksByTheirOwnTimes) {
    // The flight lands after midnight, so only its arrival carries a mark. The departure has no
    // terminal and the arrival has T3, which shows the airport name both alone and joined with a
    // terminal.
    auto domestic = cellWith(fare(ns::Value::dictionary({{"pflynum", "CA1352"},
                                                         {"paircorp", "中国国航"},
                                                         {"pflytype", "空客A330"},
                                                         {"pbegtime", "21:00"},
                                                         {"pendtime", "00:20"},
                                                         {"pbegairport", "广州白云"},
                                                         {"pendairport", "北京首都"},
                                                         {"pendterm", "T3"},
                                                         {"arrad", "+1"},
                                                         {"depad", "0"},
                                                         {"ontimeperformance", "86%"},
                                                         {"minipriceCabinCode", "Y"}})));
    ASSERT_EQ(domestic->contentViewArray().size(), 1u);
    auto block = domestic->contentViewArray()[0];
    EXPECT_TRUE(block->indexLabel()->isHidden());
    EXPECT_EQ(block->deptAirportLabel()->text(), "广州白云");
    EXPECT_EQ(block->destAirportLabel()->text(), "北京首都T3");
    // A mark of "0" leaves the label empty; the zero itself is not shown.
    EXPECT_EQ(block->deptDayLabel()->text(), "");
    EXPECT_EQ(block->destDayLabel()->text(), "+1");
    EXPECT_EQ(block->ticketCountLabel()->text(), "Y");
    auto header = domestic->headerViewArray()[0];
    EXPECT_EQ(header->flightNoLabel()->text(), "中国国航CA1352 空客A330");
    EXPECT_EQ(header->onTimeLabel()->text(), "准点率:86%");
    EXPECT_EQ(header->frame().origin.y, 17);
    // A sign line: the block sits below it.
    EXPECT_EQ(block->frame().origin.y, 33 + 39);

    // The first leg arrives a day later and the second departs a day later, so each leg must show
    // its mark on a different side.
    auto international = cellWith(route({leg("MU523", 0, "+1"), leg("MU577", 1, "0", "+1")}));
    ASSERT_EQ(international->contentViewArray().size(), 2u);
    const auto& legs = international->contentViewArray();
    EXPECT_FALSE(legs[0]->indexLabel()->isHidden());
    EXPECT_EQ(legs[0]->indexLabel()->text(), "1");
    EXPECT_EQ(legs[1]->indexLabel()->text(), "2");
    EXPECT_EQ(legs[1]->frame().origin.y - legs[0]->frame().origin.y, 55);
    // A route's leg carries only airport codes, so the name is looked up from PVG before the
    // terminal is added.
    EXPECT_EQ(legs[0]->deptAirportLabel()->text(), "浦东国际机场T1");
    EXPECT_EQ(legs[0]->destDayLabel()->text(), "+1");
    EXPECT_EQ(legs[1]->deptDayLabel()->text(), "+1");
    EXPECT_EQ(legs[1]->destDayLabel()->text(), "");
    // The legs carry no price, and the block's price label stays empty where a domestic fare
    // without a price would show dashes.
    EXPECT_EQ(legs[0]->priceLabel()->text(), "");
    EXPECT_EQ(legs[0]->ticketCountLabel()->text(), "经济舱");
    // A route leaves the punctuality label empty, whereas a domestic fare without the value shows
    // its caption with dashes.
    EXPECT_EQ(international->headerViewArray()[0]->onTimeLabel()->text(), "");

    // An update with fewer legs leaves exactly as many lines and blocks.
    international->updateCellUIWith(route({leg("MU583", 0, "0")}));
    EXPECT_EQ(international->headerViewArray().size(), 1u);
    EXPECT_EQ(international->contentViewArray().size(), 1u);
    // The array could shrink while an old block stayed in the view tree, so the blocks really
    // attached to the content view are counted too.
    long blocks = 0;
    for (const auto& v : international->contentView()->subviews())
        if (std::dynamic_pointer_cast<SearchTicketListContentView>(v)) ++blocks;
    EXPECT_EQ(blocks, 1);
}

// A value that is missing must not leave a gap in the row. The terminal T2 without its airport is
// dropped in favour of dashes, while the departure shows name and terminal together.
TEST_F(ListCellsTest, MissingValuesShowAsDashes) {
    // No departure time, no arrival airport (its terminal alone), no punctuality.
    auto cell = cellWith(fare(ns::Value::dictionary({{"pflynum", "HU7603"},
                                                     {"paircorp", "海南航空"},
                                                     {"pendtime", "11:15"},
                                                     {"pbegairport", "北京首都"},
                                                     {"pbegterm", "T1"},
                                                     {"pendterm", "T2"},
                                                     {"pprice", "680"},
                                                     {"stop", "0"}})));
    const auto& block = *cell->contentViewArray()[0];
    EXPECT_EQ(block.deptTimeLabel()->text(), "--");
    EXPECT_EQ(block.destTimeLabel()->text(), "11:15");
    EXPECT_EQ(block.deptAirportLabel()->text(), "北京首都T1");
    EXPECT_EQ(block.destAirportLabel()->text(), "--");
    EXPECT_EQ(cell->headerViewArray()[0]->onTimeLabel()->text(), "准点率:--");
}

TEST_F(ListCellsTest, OnANarrowScreenLengthsScaleAndFontsRoundDown) {
    // Replaces the fixture's width before the cell is built, so that its frames and fonts are
    // worked out for 320.
    useScreen(320, 568);
    auto cell = cellWith(fare(ns::Value::dictionary({{"pflynum", "HU7603"}, {"stop", "0"}})));
    // The factor is 320 / 375, which makes the height 87.04.
    EXPECT_DOUBLE_EQ(SearchTicketListCell::getCellHeight(cell->ticketInfoModel()), 102 * 320.0 / 375);
    EXPECT_DOUBLE_EQ(cell->headerViewArray()[0]->frame().origin.x, 46 * 320.0 / 375);
    // 18 points scale to 15.36, and the fraction is dropped.
    EXPECT_EQ(cell->getPriceString().attributesAtIndex(0).font->pointSize(), 15);

    // A long airline name shrinks the line, so the aircraft type at its end shows.
    auto wide = cellWith(fare(ns::Value::dictionary(
        {{"pflynum", "MU5102"}, {"paircorp", "东方航空"}, {"pflytype", "空客A330-300"}, {"stop", "0"}})));
    const auto& label = *wide->headerViewArray()[0]->flightNoLabel();
    // Shows first that the text at its design size is wider than the label; without that the
    // shrink check below would have nothing to shrink.
    EXPECT_GT(ui::measureText(label.attributedText(), 0, 0, 1).size.width, label.bounds().width());
    // The label keeps its design font and shrinks only what it draws, down to three quarters at
    // the least.
    const double drawn = label.fontForDrawing()->pointSize(), design = label.font()->pointSize();
    EXPECT_LT(drawn, design);
    EXPECT_GE(drawn, 0.75 * design);

    // An airline name too long even for the shrunk line is cut; the aircraft type stays whole.
    for (double width : {320.0, 375.0}) {
        SCOPED_TRACE(width);
        useScreen(width, width == 320 ? 568 : 667);
        auto longName = cellWith(fare(ns::Value::dictionary({{"pflynum", "MU5102"},
                                                             {"paircorp", "中国东方航空集团股份有限公司上海"},
                                                             {"pflytype", "空客A330-300(宽体)"},
                                                             {"stop", "0"}})));
        const auto& line = *longName->headerViewArray()[0]->flightNoLabel();
        // The cut is made in the label's own text, so the string can be checked directly: the name
        // keeps its beginning, and the ellipsis stands right before the flight number.
        const std::string text = line.attributedText().string();
        EXPECT_EQ(text.rfind("中国", 0), 0u) << text;
        EXPECT_NE(text.find("…MU5102 空客A330-300(宽体)"), std::string::npos) << text;
        // The text is measured at its design size, so three quarters of that width is what the
        // smallest allowed font needs.
        EXPECT_LE(0.75 * ui::measureText(line.attributedText(), 0, 0, 1).size.width, line.bounds().width());
    }
}

}  // namespace list_cells_test
