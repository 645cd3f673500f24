/*
 * Drives the message centre from a single record up to the whole screen. The first tests turn list
 * items into records, fill a row with one, and log out with the screen unshown. The rest share a
 * fixture that puts up a window, points requests at a sample back end and shows
 * SummaryViewController, whose list arrives asynchronously. Steps that wait for a reply therefore
 * run the loop until a condition holds and check rows, alerts or the chosen set after that.
 * Replies, alerts and the login gate outlast a test, so they are put back at its end.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ShellBackend.h"
#include "app/AppClasses.h"
#include "app/shell/HomepageTabController.h"
#include "app/shell/NewMessage.h"
#include "app/shell/SummaryViewController.h"
#include "app/shell/UIMotionWindow.h"
#include "app/shell/ViewControllerManager.h"
#include "app/shell/ZelMessageTableViewCell.h"
#include "app/storage/LocalDataManager.h"
#include "ns/Settings.h"
#include "ns/testing/Fixture.h"
#include "ui/AlertView.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/NavigationController.h"
#include "ui/TabBarController.h"
#include "ui/TabBarItem.h"
#include "ui/Testing.h"
#include "ui/TestingControllers.h"
#include "ui/Window.h"

namespace shell_messages_test {

using ui::testing::advance;

// ---- the record builder ----

TEST(NewMessageBuilder, TakesTheItemAndItsJumpParameters) {
    // A number the item does not supply is expected as 0, while a missing flightNo has no value at
    // all, so it can be told from an empty one.
    struct Case {
        const char* what;
        ns::Value item;
        int tid, coupon, resource;
        std::optional<std::string> flightNo;
    };
    // jumpParams is a JSON text inside the item, not a nested dictionary, so the builder has to
    // parse it. Both 12345 and "12345" must give tid 12345, and a broken text such as [1,2 must
    // leave the same defaults as no text.
    const std::vector<Case> cases = {
        {"numbers as numbers",
         ns::Value::dictionary({{"jumpParams", R"({"activityId":12345,"coupon":2,"resource":3,"flightNo":"CA1501"})"}}),
         12345, 2, 3, "CA1501"},
        {"numbers as digit texts",
         ns::Value::dictionary({{"jumpParams", R"({"activityId":"12345","coupon":"2","resource":"3"})"}}), 12345, 2, 3,
         std::nullopt},
        {"no jump parameters", ns::Value::dictionary({{"msgId", 7}}), 0, 0, 0, std::nullopt},
        {"jump parameters that are no JSON object", ns::Value::dictionary({{"jumpParams", "[1,2"}}), 0, 0, 0,
         std::nullopt},
    };
    for (const auto& c : cases) {
        auto m = NewMessage::messageWithListItem(c.item);
        EXPECT_EQ(m->tid, c.tid) << c.what;
        EXPECT_EQ(m->coupon, c.coupon) << c.what;
        EXPECT_EQ(m->resource, c.resource) << c.what;
        EXPECT_EQ(m->flightNo, c.flightNo) << c.what;
        // The three texts are never nil; the page id stays nil when missing.
        EXPECT_EQ(m->msgTitle, std::optional<std::string>("")) << c.what;
        EXPECT_EQ(m->msgContent, std::optional<std::string>("")) << c.what;
        EXPECT_EQ(m->msgTime, std::optional<std::string>("")) << c.what;
        EXPECT_FALSE(m->jumpValue) << c.what;
    }
    // The value types are mixed: msgId comes as text, jumpType as a number. Keys in jumpParams
    // differ from the fields they fill: deptCode gives startCode PEK, destCode gives endCode SHA
    // and tktNo gives ticketNo 781.
    auto full = NewMessage::messageWithListItem(ns::Value::dictionary({
        {"msgId", "90001"},
        {"msgTitle", "t"},
        {"clickStatus", "1"},
        {"jumpType", 1},
        {"jumpValue", "106002"},
        {"createTime", "2016-05-01 08:30:00"},
        {"jumpParams", R"({"deptCode":"PEK","destCode":"SHA","tktNo":"781","passengerName":"旅客小周","cabin":"Y"})"},
    }));
    EXPECT_EQ(full->msgId, 90001);
    EXPECT_EQ(full->clickStatus, 1);
    EXPECT_EQ(full->jumpValue, std::optional<std::string>("106002"));
    EXPECT_EQ(full->startCode, std::optional<std::string>("PEK"));
    EXPECT_EQ(full->endCode, std::optional<std::string>("SHA"));
    EXPECT_EQ(full->ticketNo, std::optional<std::string>("781"));
    EXPECT_EQ(full->passengerName, std::optional<std::string>("旅客小周"));
    EXPECT_EQ(full->cabin, std::optional<std::string>("Y"));
    // isRead starts at 0 even though clickStatus is 1; opening the message sets it later.
    EXPECT_EQ(full->isRead, 0);
    EXPECT_FALSE(full->startCity);
}

TEST(MessageCell, ShowsTheTimeToTheMinuteAndTheDotOnlyForUnopened) {
    // The seconds are dropped, so 08:30:00 shows as 08:30. A text in the other form gives an empty
    // text instead of being shown as it came.
    EXPECT_EQ(ZelMessageTableViewCell::shownTime("2016-05-01 08:30:00"), "2016-05-01 08:30");
    EXPECT_EQ(ZelMessageTableViewCell::shownTime("2016/05/01"), "");
    auto cell = ZelMessageTableViewCell::createWithStyle<ZelMessageTableViewCell>(ui::TableViewCellStyle::Default,
                                                                                  "CellIdentifier");
    auto m = NewMessage::create();
    m->msgContent = std::string(200, 'x');
    // One cell is filled three times, as when a table reuses it, so the dot must be set both ways:
    // hidden at 0, shown at 1 and hidden again at 3.
    for (int status : {0, 1, 3}) {
        m->clickStatus = status;
        cell->fillWithMessage(*m);
        EXPECT_EQ(cell->iconImageView()->isHidden(), status != 1) << status;
    }
    // A long text without spaces wraps at characters and the row grows with it.
    auto empty = NewMessage::create();
    // 108 * 320 / 375 is 92.16, the height with no text. The 200 letters must add more than 30, so
    // that row is over 122.16 high.
    EXPECT_DOUBLE_EQ(ZelMessageTableViewCell::heightForMessage(*empty), 108 * 320.0 / 375);
    EXPECT_GT(ZelMessageTableViewCell::heightForMessage(*m), 108 * 320.0 / 375 + 30);
    const cg::Rect text = cell->contentLabel()->frame();
    const cg::Rect arrow = cell->arrowImageView()->frame();
    EXPECT_NEAR(arrow.origin.y + arrow.size.height / 2, text.origin.y + text.size.height / 2, 0.01);
}

// The home marks news on the message tab; they were the account's, so the
// mark goes with a logout, even while the centre has not shown again.
TEST(MessageTab, ALogoutTakesTheNewsMarkOffTheTab) {
    // The centre is created but not put on a window; its tab item has to follow the logout all the
    // same.
    auto centre = SummaryViewController::create();
    const auto plain = ui::Image::imageNamed("tab_message_unselected");
    // The test needs two lookups of one image name to compare equal, which this settles before the
    // mark is put on by hand.
    ASSERT_EQ(centre->tabBarItem()->image(), plain);
    centre->tabBarItem()->setImage(ui::Image::imageNamed("tab_message_unselected_have_newmsg"));
    LocalDataManager::logout();
    EXPECT_EQ(centre->tabBarItem()->image(), plain);
}

// ---- the message centre against the sample back end ----

class MessageCentreTest : public ::testing::Test {
protected:
    // The screen size is set before the window is made, and layout checks count on it, such as the
    // edit bar ending at 568. A failed ASSERT here skips the test body.
    void SetUp() override {
        appRegisterClasses();
        ns::Settings::shared()->setOverride("screen.width", ns::Value(320));
        ns::Settings::shared()->setOverride("screen.height", ns::Value(568));
        ASSERT_TRUE(shell_backend::useBackend());
        window = UIMotionWindow::create();
        window->makeKeyAndVisible();
    }
    // A reply set by one test would otherwise be served to the next, and an alert left open could
    // be taken for the next test's own.
    void TearDown() override {
        shell_backend::restoreReplies();
        for (const auto& a : ui::AlertView::visibleAlerts()) a->dismissWithClickedButtonIndex(0, false);
        window->setHidden(true);
    }
    // The centre pushed on a stack of its own, its first list in.
    std::shared_ptr<SummaryViewController> openCentre(std::size_t rows = 5) {
        centre = SummaryViewController::create();
        nav = ui::NavigationController::createWithRootViewController(ui::ViewController::create());
        ui::setRootViewController(*window, nav);
        advance(0.1);
        nav->pushViewController(centre, false);
        advance(0.5);
        // The row count tells that the list has come. With 0 rows it proves nothing about the
        // reply, so that caller waits for the notice as well. ASSERT cannot be used in a function
        // that returns a value.
        EXPECT_TRUE(shell_backend::runUntil([&] { return centre->dataArray().size() == rows; }));
        advance(0.5);
        return centre;
    }
    ui::ButtonPtr editButton() { return std::dynamic_pointer_cast<ui::Button>(centre->editButtonItem()->customView()); }
    // Runs until the predicate holds, with the animations let through.
    bool until(const std::function<bool()>& p) {
        // The result is kept before the extra half second, which runs on success and failure
        // alike.
        bool ok = shell_backend::runUntil(p);
        advance(0.5);
        return ok;
    }

    ui::WindowPtr window;
    ui::NavigationControllerPtr nav;
    std::shared_ptr<SummaryViewController> centre;
};

TEST_F(MessageCentreTest, ListsTheMessagesAndOpensOneReportingItOpened) {
    openCentre();
    EXPECT_TRUE(centre->noMessageView()->isHidden());
    EXPECT_EQ(centre->dataArray()[0]->msgTitle, std::optional<std::string>("航班起飞提醒"));
    EXPECT_EQ(centre->dataArray()[1]->tid, 5203002);  // HU7601's journey
    EXPECT_EQ(centre->dataArray()[1]->resource, 2);
    auto cell = std::dynamic_pointer_cast<ZelMessageTableViewCell>(centre->tableView()->cellForRowAtIndexPath({0, 3}));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->iconImageView()->isHidden());

    // Its page id names no screen here: nothing opens, but the opening is reported.
    centre->openMessageAtRow(3);
    // Opening the same row twice must record its id once, so a single 90004 is expected after both
    // calls.
    centre->openMessageAtRow(3);
    EXPECT_EQ(centre->readMsgArray(), std::vector<std::string>{"90004"});
    // The record is held by itself, so the wait watches the object that was opened and not
    // whatever stands at row 0 later.
    auto record = centre->dataArray()[0];
    centre->openMessageAtRow(0);
    EXPECT_TRUE(until([&] { return record->clickStatus == 3; }));
    EXPECT_EQ(record->isRead, 1);
    EXPECT_EQ(centre->readMsgArray(), (std::vector<std::string>{"90004", "90001"}));
}

TEST_F(MessageCentreTest, TheTripSyncMessageOpensTheScheduledTripsAfterTheLogin) {
    // The shared home is the root here, unlike in openCentre, because the trips page has to land
    // on the root stack.
    centre = SummaryViewController::create();
    nav = ui::NavigationController::createWithRootViewController(HomepageTabController::sharedHomepage());
    ui::setRootViewController(*window, nav);
    advance(0.1);
    nav->pushViewController(centre, false);
    ASSERT_TRUE(until([&] { return centre->dataArray().size() == 5; }));
    EXPECT_EQ(centre->dataArray()[4]->jumpValue, std::optional<std::string>("101002"));

    // Logged out, the trips wait for the login and then go onto the root stack.
    std::shared_ptr<ViewControllerManager> router;
    // The gate takes the place of the login screen: it keeps the router and returns no controller,
    // so the test decides when the login succeeds.
    ViewControllerManager::setLoginGate([&router](const std::shared_ptr<ViewControllerManager>& r) {
        router = r;
        return ui::ViewControllerPtr();
    });
    centre->openMessageAtRow(4);
    advance(0.5);
    // The gate refers to the local router, so it is taken off before the next ASSERT. A failure
    // there leaves the test at once and would leave the gate pointing at a dead variable.
    ViewControllerManager::setLoginGate(nullptr);
    ASSERT_TRUE(router && router->viewController());
    EXPECT_EQ(router->viewController()->className(), "MyScheduledFlightViewController");
    // The login is reported by hand, and the test then lets go of the router, so the page must
    // reach the stack without the test keeping the router alive.
    router->loginDidSuccess(0);
    router.reset();
    advance(0.5);
    EXPECT_EQ(nav->topViewController()->className(), "MyScheduledFlightViewController");
}

TEST_F(MessageCentreTest, AnEmptyListShowsTheNoticeAndALaterListHidesIt) {
    // perrcode 0 with no rows is a successful answer, so the notice is tested for an empty list
    // and not for a failed request.
    shell_backend::setReply("API_SYSTEM_GETMSG_NEW", R"({"presp":{"perrcode":0,"perrmsg":"","pdata":{"msgList":[]}}})");
    openCentre(0);
    EXPECT_TRUE(until([&] { return !centre->noMessageView()->isHidden(); }));
    // "编辑" on an empty list does nothing.
    centre->editAction();
    EXPECT_FALSE(centre->isEdit());
    EXPECT_EQ(editButton()->titleForState(ui::ControlStateNormal), std::optional<std::string>("编辑"));
    // The sample reply has to be back before the request goes out. The same centre then gets 5
    // rows, so the new list itself must take the notice down.
    shell_backend::restoreReplies();
    centre->requestNewMessage();
    EXPECT_TRUE(until([&] { return centre->dataArray().size() == 5; }));
    EXPECT_TRUE(centre->noMessageView()->isHidden());
}

TEST_F(MessageCentreTest, EditSelectAllAndARefusedDeleteKeepsTheRowsAndTheChoice) {
    openCentre();
    centre->editAction();
    EXPECT_TRUE(centre->isEdit());
    ASSERT_TRUE(centre->bottomView());
    EXPECT_FALSE(centre->deleteButton()->isEnabled());
    // selectAll works as a toggle: the first call chooses all 5 rows, the second clears them, and
    // the delete button must follow both ways.
    centre->selectAll();
    EXPECT_EQ(centre->deleteDic().size(), 5u);
    EXPECT_TRUE(centre->deleteButton()->isEnabled());
    centre->selectAll();
    EXPECT_TRUE(centre->deleteDic().empty());
    EXPECT_FALSE(centre->deleteButton()->isEnabled());

    // Only the system message, which the server refuses to delete, saying why.
    centre->tableViewDidSelectRowAtIndexPath(*centre->tableView(), {0, 3});
    centre->deleteAction();
    // Two alerts come in turn: the question, known by its title, and after the answer the refusal,
    // known by its message. Waiting for that message keeps the two apart.
    EXPECT_EQ(ui::testing::visibleAlertTitle(), "您确定删除已选中的消息吗？");
    ASSERT_TRUE(ui::testing::answerAlert("确定"));
    EXPECT_TRUE(until([] { return ui::testing::visibleAlertMessage() == "系统消息不能删除"; }));
    EXPECT_EQ(centre->dataArray().size(), 5u);
    EXPECT_TRUE(centre->isEdit());
    EXPECT_EQ(centre->deleteDic().size(), 1u);
    ASSERT_TRUE(ui::testing::answerAlert("确定"));

    // "取消" and "编辑" again start with nothing chosen.
    centre->editAction();
    EXPECT_FALSE(centre->isEdit());
    advance(0.5);
    centre->editAction();
    EXPECT_TRUE(centre->deleteDic().empty());
    EXPECT_FALSE(centre->deleteButton()->isEnabled());
}

TEST_F(MessageCentreTest, AsATabItsEditBarTakesTheTabBarsPlaceAndDeletingAllShowsTheNotice) {
    centre = SummaryViewController::create();
    auto tabs = ui::TabBarController::create();
    tabs->setViewControllers({centre});
    nav = ui::NavigationController::createWithRootViewController(tabs);
    ui::setRootViewController(*window, nav);
    ASSERT_TRUE(until([&] { return centre->dataArray().size() == 5; }));
    centre->editAction();
    advance(0.5);
    ASSERT_TRUE(centre->bottomView());
    // The bar lies on the screen's bottom edge, where the tab bar was, below the rows.
    const cg::Rect bar = centre->bottomView()->convertRectToView(centre->bottomView()->bounds(), nullptr);
    EXPECT_DOUBLE_EQ(bar.origin.y + bar.size.height, 568);
    const cg::Rect table = centre->tableView()->convertRectToView(centre->tableView()->bounds(), nullptr);
    // The bottom inset is taken off because the table may run under the bar as long as its last
    // row can scroll clear of it.
    EXPECT_LE(table.origin.y + table.size.height - centre->tableView()->contentInset().bottom, bar.origin.y + 0.5);
    // Each row's date ends inside its narrowed content.
    for (long row = 0; row < 5; ++row) {
        centre->tableView()->scrollToRowAtIndexPath({0, row}, ui::TableViewScrollPosition::Bottom, false);
        auto cell =
            std::dynamic_pointer_cast<ZelMessageTableViewCell>(centre->tableView()->cellForRowAtIndexPath({0, row}));
        ASSERT_TRUE(cell);
        const cg::Rect date = cell->dateLabel()->frame();
        EXPECT_LE(date.origin.x + date.size.width, cell->contentView()->bounds().size.width) << row;
    }
    // Real taps reach the bar's buttons.
    ASSERT_TRUE(ui::testing::tap(*centre->selectAllButton()));
    EXPECT_EQ(centre->deleteDic().size(), centre->dataArray().size());
    EXPECT_EQ(centre->deleteDic().size(), 5u);
    ASSERT_TRUE(ui::testing::tap(*centre->deleteButton()));
    EXPECT_EQ(ui::testing::visibleAlertTitle(), "您确定删除已选中的消息吗？");
    ASSERT_TRUE(ui::testing::answerAlert("确定"));
    // The five messages go in one delete and the back end accepts it, row 3 included, although it
    // refuses that row alone.
    EXPECT_TRUE(until([&] { return centre->dataArray().empty(); }));
    EXPECT_FALSE(centre->noMessageView()->isHidden());
}

// The long-message walk's replies: a title ends short of its date, and each
// text keeps the list's room to its row's foot in edit mode too, whose choice
// circle narrows the content, and after it.
TEST_F(MessageCentreTest, LongTitlesAndTextsStayInsideTheirRowsInEditModeToo) {
    std::ifstream in(ns::testing::sourceDir() + "/app/shell/tests/replies-long-messages/API_SYSTEM_GETMSG_NEW.json");
    shell_backend::setReply("API_SYSTEM_GETMSG_NEW", {std::istreambuf_iterator<char>(in), {}});
    openCentre(3);
    // Gives the room between the text's end and the row's foot: a text ending at 108 in content
    // 120 high gives 12. A missing cell gives -1.0, which the check on row 0 below refuses.
    auto footRoom = [&](long row) {
        centre->tableView()->scrollToRowAtIndexPath({0, row}, ui::TableViewScrollPosition::Bottom, false);
        auto cell =
            std::dynamic_pointer_cast<ZelMessageTableViewCell>(centre->tableView()->cellForRowAtIndexPath({0, row}));
        if (!cell) return -1.0;
        const cg::Rect title = cell->titleLabel()->frame(), date = cell->dateLabel()->frame();
        EXPECT_GT(title.size.width, 0) << row;
        EXPECT_LE(title.origin.x + title.size.width, date.origin.x) << row;
        EXPECT_LE(date.origin.x + date.size.width, cell->contentView()->bounds().size.width) << row;
        const cg::Rect text = cell->contentLabel()->frame();
        return cell->contentView()->bounds().size.height - (text.origin.y + text.size.height);
    };
    std::vector<double> list;
    for (long row = 0; row < 3; ++row) list.push_back(footRoom(row));
    ASSERT_GT(list[0], 0);
    // Each pass calls editAction once, so the first turns edit mode on and the second off. Rows
    // are measured again each time, as a narrower content can wrap a text onto more lines.
    for (const char* mode : {"editing", "after editing"}) {
        centre->editAction();
        advance(0.5);
        for (long row = 0; row < 3; ++row) EXPECT_NEAR(footRoom(row), list[std::size_t(row)], 0.5) << mode << row;
    }
}

TEST_F(MessageCentreTest, ADeleteRemovesItsRowsEvenWhenAMessageWasOpenedMeanwhile) {
    openCentre();
    auto deleted = centre->dataArray()[1];
    // The swipe goes through without an answer to a question, unlike deleteAction.
    centre->tableViewCommitEditingStyle(*centre->tableView(), ui::TableViewCellEditingStyle::Delete, {0, 1});
    // Opened before the delete's reply comes.
    auto opened = centre->dataArray()[0];
    centre->openMessageAtRow(0);
    // Two replies are under way, so the wait asks for both effects: neither the removal nor the
    // status 3 may undo the other.
    EXPECT_TRUE(until([&] { return centre->dataArray().size() == 4 && opened->clickStatus == 3; }));
    for (const auto& m : centre->dataArray()) EXPECT_NE(m, deleted);

    // A swipe right after a refused swipe sends only the new one.
    centre->tableViewCommitEditingStyle(*centre->tableView(), ui::TableViewCellEditingStyle::Delete, {0, 2});
    EXPECT_TRUE(until([] { return ui::testing::isAlertShowing(); }));
    ASSERT_TRUE(ui::testing::answerAlert("确定"));
    // Row 1 is the former row 2. Once it is gone, 90004 moves up to row 1 and must still be there.
    // Had the refused id been kept, it would go out again with this one.
    centre->tableViewCommitEditingStyle(*centre->tableView(), ui::TableViewCellEditingStyle::Delete, {0, 1});
    EXPECT_TRUE(until([&] { return centre->dataArray().size() == 3; }));
    EXPECT_EQ(centre->dataArray()[1]->msgId, 90004);
}

}  // namespace shell_messages_test
