// The airlines list, one airline's three segments and the seat-map
// picture's fitting.

#include <gtest/gtest.h>

#include "app/airport/AirlineDetailsViewController.h"
#include "app/airport/AirlinesViewController.h"
#include "app/airport/ModelImageView.h"
#include "app/airport/tests/AirportPagesSupport.h"
#include "ui/Application.h"
#include "cg/Image.h"
#include "ui/Image.h"

namespace airport_airlines_test {

using airport_testing::AirportPagesTest;
using Details = AirlineDetailsViewController;

// The two keys the tests need of an airline: pcode goes out as the request parameter (rcode or
// airline), and pname becomes the details page's title when it is opened from the list.
ns::Value airline(const char* code, const char* name) {
    return ns::Value::dictionary({{"pcode", code}, {"pname", name}});
}

// Lists come back under the key parray. The single airline record that answers call 125 is not
// wrapped this way.
ns::Value parray(std::initializer_list<ns::Value> items) {
    return ns::Value::dictionary({{"parray", ns::Value::array(items)}});
}

// Each byte is 200 because the fitting test looks at the picture's size and not its colours. A
// pixel takes four bytes, so a row is w * 4 bytes long.
ui::ImagePtr picture(std::size_t w, std::size_t h) {
    std::vector<std::uint8_t> rgba(w * h * 4, 200);
    return ui::Image::imageWithCGImage(cg::Image::createWithRGBA(w, h, rgba.data(), w * 4));
}

class AirlinesTest : public AirportPagesTest {
protected:
    // The record and the title are set before the page is shown, so both are in place when its
    // view appears.
    std::shared_ptr<Details> openDetails(const ns::Value& record) {
        auto page = Details::create();
        page->setAirlineList(record);
        page->setTitle("中国国际航空");
        show(page);
        return page;
    }
    // Plays a tap in two steps. The index has to be set first, because segmentAction is handed the
    // control and must find the new segment selected there.
    static void pick(Details& page, long index) {
        page.segment()->setSelectedSegmentIndex(index);
        page.segmentAction(*page.segment());
    }
};

TEST_F(AirlinesTest, TheListShowsLogosAndATapOpensTheAirlinesDetails) {
    auto list = AirlinesViewController::create();
    show(list);
    // Showing the list is enough to send its request; no tap is needed.
    ASSERT_EQ(count(124), 1);
    answer(envelope(parray({airline("CA", "中国国际航空"), airline("QQ", "无图航空")})));
    ASSERT_EQ(list->tableView()->numberOfRowsInSection(0), 2);
    // CA has a picture of its own. QQ has none, and an empty code names no airline, so both fall
    // back to morenairline.png.
    EXPECT_EQ(AirlinesViewController::logoFor("CA"), ui::Image::imageNamed("CA.png"));
    EXPECT_EQ(AirlinesViewController::logoFor("QQ"), ui::Image::imageNamed("morenairline.png"));
    EXPECT_EQ(AirlinesViewController::logoFor(""), ui::Image::imageNamed("morenairline.png"));

    // Row 1 is QQ, so its code must go out as rcode. The details page is looked for only after the
    // answer, since it is the reply's record that opens it.
    list->tableViewDidSelectRowAtIndexPath(*list->tableView(), {0, 1});
    ASSERT_EQ(count(125), 1);
    EXPECT_EQ(calls.back().params["rcode"].stringValue(), "QQ");
    answer(envelope(ns::Value::dictionary({{"pcode", "QQ"}, {"pname", "无图航空"}, {"pdesc", "介绍"}})));
    auto details = std::dynamic_pointer_cast<Details>(nav->topViewController());
    ASSERT_TRUE(details);
    EXPECT_EQ(details->title(), "无图航空");
    EXPECT_EQ(details->airlineList()["pcode"].stringValue(), "QQ");
    EXPECT_TRUE(ui::testing::findViewWithText("IATA:QQ", details->view().get()));
    // A detail reply without a record opens nothing.
    popTo(list);
    list->tableViewDidSelectRowAtIndexPath(*list->tableView(), {0, 0});
    answer(envelope(ns::Value()));
    EXPECT_EQ(nav->topViewController(), list);
}

TEST_F(AirlinesTest, PhonesAreAskedOnceKeptWithoutDuplicatesAndDialled) {
    auto page = openDetails(airline("CA", "中国国际航空"));
    // Opening the page costs no request; the phones are asked for when their segment is first
    // picked.
    EXPECT_TRUE(calls.empty());
    pick(*page, 1);
    ASSERT_EQ(count(122), 1);
    EXPECT_EQ(calls.back().params["rcode"].stringValue(), "CA");
    answer(envelope(parray({ns::Value::dictionary({{"ptelname", "国航客服"}, {"ptel", "95583"}}),
                            ns::Value::dictionary({{"ptelname", "国际订票"}, {"ptel", "4008-100-999"}})})));
    EXPECT_EQ(page->bookphoneTableview()->numberOfRowsInSection(0), 2);
    // Leaving the segment and coming back must neither ask again nor append the same phones again:
    // one request in total, and still 2 entries rather than 4.
    pick(*page, 0);
    pick(*page, 1);
    EXPECT_EQ(count(122), 1);
    EXPECT_EQ(page->telarray().count(), 2u);
    EXPECT_EQ(page->bookphoneTableview()->numberOfRowsInSection(0), 2);
    page->tableViewDidSelectRowAtIndexPath(*page->bookphoneTableview(), {0, 1});
    auto alerts = ui::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->message(), "4008-100-999");
    // Button 1 is the one that dials. The number goes into the tel address as the server gave it,
    // hyphens included, and the clock is moved on before the opened addresses are read.
    alerts[0]->clickButtonAtIndex(1);
    ui::testing::advance(0.5);
    EXPECT_EQ(ui::Application::sharedApplication()->openedSystemURLs().back(), "tel://4008-100-999");
}

TEST_F(AirlinesTest, ATypeOpensItsSeatMapOrSaysThereIsNone) {
    auto page = openDetails(airline("CA", "中国国际航空"));
    pick(*page, 2);
    ASSERT_EQ(count(126), 1);
    // The third type is an empty record. It still takes a row, and that row serves as the case
    // without a type below.
    answer(envelope(parray({ns::Value::dictionary({{"ptypename", "A330"}}),
                            ns::Value::dictionary({{"ptypename", "ARJ21"}}), ns::Value::dictionary({})})));
    ASSERT_EQ(page->modelTableview()->numberOfRowsInSection(0), 3);

    struct Case {
        const char* name;
        long row;
        ns::Value reply;  // absent: nothing is asked
        bool opens;
    };
    // The order matters: the case that opens a page must stay last. The others expect the details
    // page on top of the stack, and the check after the loop reads the type sent by the last
    // request, which row 0 makes A330.
    const Case cases[] = {
        {"no html", 1, envelope(ns::Value::dictionary({{"html", ""}})), false},
        {"server error", 0, envelope(ns::Value(), 9), false},
        {"no type", 2, ns::Value(), false},
        {"a seat map", 0, envelope(ns::Value::dictionary({{"html", "<html><body>A330</body></html>"}})), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one log of calls, so each compares with the count before its own tap.
        // The count runs from 0 to 1, then 2, stays at 2 for the row without a type, and ends at
        // 3.
        const long before = count(128);
        page->tableViewDidSelectRowAtIndexPath(*page->modelTableview(), {0, c.row});
        // Without a type there is nothing to ask the server for, so the alert must be there
        // straight after the tap.
        if (c.reply.isAbsent()) {
            EXPECT_EQ(count(128), before);
        } else {
            ASSERT_EQ(count(128), before + 1);
            EXPECT_EQ(calls.back().params["airline"].stringValue(), "CA");
            answer(c.reply);
        }
        if (c.opens) {
            EXPECT_TRUE(takeAlerts().empty());
            EXPECT_EQ(nav->topViewController()->className(), "ShowAirModelViewController");
        } else {
            // takeAlerts joins title and message with a bar, so a leading bar means an empty
            // title. It also closes the alert, which lets the next case start with none on screen.
            EXPECT_EQ(takeAlerts(), std::vector<std::string>{std::string("|") + Details::kNoSeatMap});
            EXPECT_EQ(nav->topViewController(), page);
        }
    }
    EXPECT_EQ(calls.back().params["type"].stringValue(), "A330");
}

TEST_F(AirlinesTest, TheSeatMapFitsTheWidthAndZoomsBetweenItsBounds) {
    auto view = ModelImageView::createWithFrame({0, 0, 204, 400});
    // At a width of 204 the picture is 204 * 1840 / 800 = 469.2 high, and the view is expected to
    // keep the whole number 469.
    view->setImage(picture(800, 1840));
    EXPECT_EQ(view->w(), 204);
    EXPECT_EQ(view->h(), 469);
    EXPECT_EQ(view->kMinWidth(), 200);
    EXPECT_EQ(view->kMaxWidth(), 408);
    ASSERT_TRUE(view->scrollView());
    // The zoom bounds are the width bounds divided by the fitted width: 200 / 204 is about 0.98,
    // and 408 / 204 is 2.
    EXPECT_DOUBLE_EQ(view->scrollView()->minimumZoomScale(), 200.0 / 204);
    EXPECT_DOUBLE_EQ(view->scrollView()->maximumZoomScale(), 2.0);

    auto empty = ModelImageView::createWithFrame({0, 0, 204, 400});
    auto none = ui::Image::create();  // no bitmap: no size
    ASSERT_EQ(none->size().width, 0);
    // An image without a size gives no ratio to fit by, so the view must build neither a scroll
    // view nor a subview.
    empty->setImage(none);
    EXPECT_FALSE(empty->scrollView());
    EXPECT_TRUE(empty->subviews().empty());
}

}  // namespace airport_airlines_test
