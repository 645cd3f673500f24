// The subscription list, the subscribe flight list and their cells, driven
// with every server call caught.

#include "app/profile/UserInfo.h"
#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "app/storage/ZelCache.h"
#include "app/flightsearch/tests/FlightSearchTestSupport.h"
#include "app/storage/FollowedFlightMirror.h"
#include "app/storage/LocalDataManager.h"
#include "app/storage/SubFlightStatusHelper.h"
#include "app/subscription/SubscribeFlightListCell.h"
#include "app/subscription/SubscribeFlightListDataSource.h"
#include "app/subscription/SubscribeFlightListViewController.h"
#include "app/subscription/SubscribeListCell.h"
#include "app/subscription/SubscribeListViewController.h"
#include "ns/Reachability.h"
#include "ui/Label.h"

namespace subscription_test {

using flightsearch_testing::FlightSearchTest;

// One entry of the server's list for the user's own follows. The airline code is cut from the
// flight number, so the number needs at least two characters to give a full code. subId is a
// number here, while the delete requests carry it as text.
ns::Value selfEntry(const std::string& no, long long subId, const std::string& status = "计划") {
    return ns::Value::dictionary({{"flightNo", no},
                                  {"airlineCode", no.substr(0, 2)},
                                  {"deptFlightDate", "2026-12-17"},
                                  {"deptAirportName", "首都"},
                                  {"deptTerminal", "T3"},
                                  {"destAirportName", "虹桥"},
                                  {"destTerminal", "T2"},
                                  {"std", "08:00"},
                                  {"sta", "10:15"},
                                  {"flightStatusDesc", status},
                                  {"deptAirportCode", "PEK"},
                                  {"destAirportCode", "SHA"},
                                  {"subId", subId}});
}

// Builds on an own entry but with subId 0, since the ids of a flight followed for others sit in
// two parallel places: subIds and one contact per id. The contacts share a name and mobile, so
// only their subId tells them apart. For {21, 22} the entry stands for one flight with two
// persons.
ns::Value otherEntry(const std::string& no, std::vector<long long> ids) {
    auto e = selfEntry(no, 0, "延误");
    ns::Array subIds, persons;
    for (auto id : ids) {
        subIds.push_back(ns::Value(id));
        persons.push_back(ns::Value::dictionary({{"name", "小周"}, {"mobile", "13800138000"}, {"subId", id}}));
    }
    e.set("subIds", ns::Value(subIds));
    e.set("contactInfoList", ns::Value(persons));
    return e;
}

// The transport code perrcode is fixed at 0, so what varies is the inner result, which the screen
// has to judge separately. Both lists travel in every reply, whichever segment asked; tests for
// error codes use envelope() instead.
ns::Value listReply(long result, ns::Array self, ns::Array others) {
    return ns::Value::dictionary({{"presp", ns::Value::dictionary({{"perrcode", 0}, {"pdata", ns::Value::dictionary(
        {{"result", result}, {"subForSelfList", ns::Value(self)}, {"subForOtherList", ns::Value(others)}})}})}});
}

// Starts each test logged out and with an empty record of mirrored lists. Tests that follow a
// flight for the user call logIn() first.
class SubscriptionTest : public FlightSearchTest {
protected:
    // The base fixture is set up first because the rest relies on its environment. User and client
    // id are both cleared so that a login from an earlier test cannot let a follow through.
    void SetUp() override {
        FlightSearchTest::SetUp();
        FollowedFlightMirror::sharedInstance()->setSink([this](const ns::Value& list) { mirrors.push_back(list); });
        ZelCache::sharedCache()->_setUserInfo(nullptr);
        LocalDataManager::removeClientID();
    }
    // The sink holds a pointer to this fixture while the mirror is a shared instance that outlives
    // it. Without the reset, a later change would call into a destroyed object.
    void TearDown() override {
        FollowedFlightMirror::sharedInstance()->setSink(nullptr);
        FlightSearchTest::TearDown();
    }
    // The two halves of a login live in different places, the user in the cache and the client id
    // in local data, so both are filled. A failed ASSERT here leaves this helper, not the calling
    // test.
    void logIn() {
        auto user = UserInfo::create();
        user->sid = "SID-10086";
        ZelCache::sharedCache()->_setUserInfo(user);
        ASSERT_TRUE(LocalDataManager::saveClientID(std::string("CID-10086")));
    }
    std::shared_ptr<SubscribeListViewController> showList() {
        auto s = SubscribeListViewController::create();
        show(s);
        return s;
    }
    // A local followed-flight row with the id.
    static void storeRow(long long subId, const std::string& type) {
        auto r = SubFlightStatus::create();
        r->subId = subId;
        r->flightNo = "CA1501";
        r->flightDate = "2026-12-17";
        r->depCity = "PEK";
        r->arrCity = "SHA";
        r->subType = type;
        ASSERT_TRUE(SubFlightStatusHelper().insert(*r));
    }
    // Counts instead of testing for presence, so a row stored twice shows up as 2. A query that
    // yields no list also counts as 0.
    static std::size_t rowsWithId(long long subId) {
        std::size_t n = 0;
        if (auto all = SubFlightStatusHelper().queryAll())
            for (const auto& r : *all) n += r->subId == subId;
        return n;
    }
    // One entry for each list the mirror passed on; tests check that a change in stored follows
    // reached it.
    std::vector<ns::Value> mirrors;
};

// The replies build on each other: rows from the first one must survive the failed replies that
// follow, and then give way to the empty list. Reordering the steps would change what the later
// checks prove.
TEST_F(SubscriptionTest, ListReplyResultsDecideWhatShows) {
    auto s = showList();
    ASSERT_EQ(calls.back().api, 70);
    EXPECT_EQ(calls.back().loadingType, 2);

    // 1 with rows: the first table and the edit button.
    answer(listReply(1, {selfEntry("CA1501", 11), selfEntry("MU5101", 12)}, {}));
    EXPECT_FALSE(s->tableViewLeft->isHidden());
    EXPECT_TRUE(s->noDataView->isHidden());
    EXPECT_FALSE(s->editBtn->isHidden());
    // Entries map to sections, not rows, so two flights give two sections. Index paths in the list
    // tests follow from this: {2, 0} is the third flight.
    EXPECT_EQ(s->tableViewLeft->numberOfSections(), 2);

    // Any other result keeps the rows and says so.
    answer(listReply(0, {}, {}));
    EXPECT_EQ(takeAlerts(), std::vector<std::string>{"列表获取失败"});
    EXPECT_EQ(s->subscribeDataArray.size(), 2U);

    // An error code, or no code at all, keeps the rows and says why.
    answer(envelope(ns::Value(), 3, "x"));
    answer(ns::Value::dictionary({{"code", 1}}));
    EXPECT_EQ(takeAlerts(), (std::vector<std::string>{"x", "列表获取失败"}));
    EXPECT_EQ(s->subscribeDataArray.size(), 2U);

    // 1 with an empty list: the no-data view, no table, no edit button.
    answer(listReply(1, {}, {}));
    EXPECT_FALSE(s->noDataView->isHidden());
    EXPECT_TRUE(s->tableViewLeft->isHidden());
    EXPECT_TRUE(s->editBtn->isHidden());
    EXPECT_EQ(s->noDataTitle->text(), "您尚未关注航班");

    // -1: the login screen.
    answer(listReply(-1, {}, {}));
    // Result -1 means the server does not accept the user as logged in, so a login screen is
    // presented over the list instead of an alert.
    EXPECT_TRUE(nav->presentedViewController());
}

// Each segment has its own array and table, and a reply fills only the one that is selected when
// it arrives, although it carries both lists.
TEST_F(SubscriptionTest, SecondSegmentShowsPersonsAndKeepsTheFirstList) {
    auto s = showList();
    answer(listReply(1, {selfEntry("CA1501", 11), selfEntry("CA1831", 12, "备降"), selfEntry("MU5101", 13, "到达")},
                     {otherEntry("MU5101", {21, 22})}));
    ui::testing::advance(0.5);
    shot(*window, "subscription-list-self");
    // The index is set from code, so the test calls the action itself to stand in for the user's
    // tap.
    s->segment->setSelectedSegmentIndex(1);
    s->segmentAction();
    EXPECT_EQ(s->subType, "0");
    EXPECT_EQ(calls.back().api, 70);
    // The first reply already carried an MU5101 entry for others, but it arrived while the own
    // list was selected and was not kept. The second segment therefore starts empty and waits for
    // its own request.
    EXPECT_TRUE(s->subscribeForOtherDataArray.empty());  // until the reply
    // The own list in this reply is empty on purpose: if it were applied, the three rows of the
    // first segment would be lost.
    answer(listReply(1, {}, {otherEntry("MU5101", {21, 22})}));
    EXPECT_FALSE(s->tableViewRight->isHidden());
    EXPECT_TRUE(s->tableViewLeft->isHidden());
    EXPECT_EQ(s->subscribeDataArray.size(), 3U);  // only the selected segment's list is replaced
    ui::testing::advance(0.5);
    auto cell = std::dynamic_pointer_cast<SubscribeForOtherListCell>(s->tableViewRight->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    // The count comes from the entry's persons, here ids 21 and 22, not from the number of
    // entries.
    EXPECT_EQ(cell->txtLabel->text(), "已为2人订阅");
    EXPECT_EQ(cell->bottomBtn->tag(), 0);
    shot(*window, "subscription-list-others");

    // The empty second list names family and friends.
    answer(listReply(1, {}, {}));
    EXPECT_EQ(s->noDataTitle->text(), "您尚未订阅航班");
    EXPECT_TRUE(s->tableViewRight->isHidden());
}

// Statuses fall into colour groups, and an empty status takes the same grey image as an arrived
// flight, so a record without status still gets a picture.
TEST_F(SubscriptionTest, RowTexts) {
    EXPECT_EQ(SubscribeListViewController::getImageWithStatus("计划"), "attentionflight_left_green.jpg");
    EXPECT_EQ(SubscribeListViewController::getImageWithStatus("预警"), "attentionflight_left_orange.jpg");
    EXPECT_EQ(SubscribeListViewController::getImageWithStatus("返航"), "attentionflight_left_red.jpg");
    EXPECT_EQ(SubscribeListViewController::getImageWithStatus("到达"), "attentionflight_left_gray.jpg");
    EXPECT_EQ(SubscribeListViewController::getImageWithStatus(""), "attentionflight_left_gray.jpg");
    // Code and number are too short here to hold a full two-character airline code, so the lookup
    // has to cope with them and use the name in the entry itself.
    auto short1 = ns::Value::dictionary({{"airlineCode", "C"}, {"flightNo", "CA"}, {"airlineName", "自有"}});
    EXPECT_EQ(SubscribeListViewController::airlineNameOfEntry(short1, "--"), "自有");
    // No name can be found for this airline and the entry brings none, so the caller's fallback
    // comes back unchanged, be it "--" or empty text.
    auto unknown = ns::Value::dictionary({{"airlineCode", "QQ"}, {"flightNo", "QQ1"}});
    EXPECT_EQ(SubscribeListViewController::airlineNameOfEntry(unknown, "--"), "--");
    EXPECT_EQ(SubscribeListViewController::airlineNameOfEntry(unknown, ""), "");
    auto text = SubscribeListViewController::getFlightStatusInfoString("国航  CA1501");
    // Airline name and flight number end up in two differently styled runs of one text, so the
    // result must not collapse into a single run.
    EXPECT_EQ(text.runs().size(), 2U);
}

// Deletion runs in steps: mark, ask, send, then act on the reply. Local rows are touched only
// after the server accepts, so a refusal leaves screen and storage as they were.
TEST_F(SubscriptionTest, EditModeDeletesMarkedRowsAndTheirLocalCopies) {
    auto s = showList();
    answer(listReply(1, {selfEntry("CA1501", 11), selfEntry("MU5101", 12), selfEntry("CZ3101", 13)}, {}));
    storeRow(11, "1");
    storeRow(12, "1");
    storeRow(13, "1");
    // Drops whatever the setup above may have mirrored, so that the later check sees only what the
    // deletion passed on.
    mirrors.clear();

    s->onClickEditBarbtnItem();
    ASSERT_TRUE(s->isEdit);
    ASSERT_TRUE(s->bottomView);
    EXPECT_FALSE(s->deleteButton->isEnabled());
    // The rows narrow for the edit circles and their dates stay whole.
    ui::testing::advance(0.5);
    auto cell = std::dynamic_pointer_cast<SubscribeListCell>(s->tableViewLeft->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    // Layout is forced before frames are read; otherwise the label could still have its position
    // from before edit mode narrowed the row.
    cell->layoutIfNeeded();
    const cg::Rect date = cell->dateLabel->frame();
    EXPECT_LE(date.origin.x + date.size.width, cell->contentView()->bounds().size.width);
    s->deleteBtnClick();  // nothing marked: nothing asked
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());

    // The button works as a toggle: with everything marked, the next press clears all marks. The
    // delete button follows the number of marks, enabled at 3 and disabled at 0.
    s->selectAllBtnClick();
    EXPECT_EQ(s->deleteDic.size(), 3U);
    EXPECT_TRUE(s->deleteButton->isEnabled());
    s->selectAllBtnClick();  // twice: all unmarked again
    EXPECT_TRUE(s->deleteDic.empty());
    EXPECT_FALSE(s->deleteButton->isEnabled());

    // Marks the first and third flights, leaving 12 between them unmarked, so the request must
    // pick ids by mark and not by a range.
    s->tableViewDidSelectRowAtIndexPath(*s->tableViewLeft, {0, 0});
    s->tableViewDidSelectRowAtIndexPath(*s->tableViewLeft, {2, 0});
    ASSERT_EQ(s->deleteDic.size(), 2U);
    s->deleteBtnClick();
    ASSERT_TRUE(s->deleteAlertView);
    EXPECT_EQ(s->deleteAlertView->title(), "您确定删除已选中的航班吗？");
    const auto before = calls.size();
    // Index 1 is the confirming button. Nothing is sent before it is pressed, which is why the
    // call count is taken after the alert appears and must grow by exactly one.
    s->alertViewClickedButtonAtIndex(*s->deleteAlertView, 1);
    ASSERT_EQ(calls.size(), before + 1);
    EXPECT_EQ(calls.back().api, 69);
    // The ids are numbers in the entries but go out as text, in list order: 11, then 13.
    EXPECT_EQ(calls.back().params["subidList"], ns::Value(ns::Array{ns::Value("11"), ns::Value("13")}));

    // Refused: marks, edit mode and local rows stay.
    answer(envelope(ns::Value::dictionary({{"result", 1}})));
    EXPECT_TRUE(s->isEdit);
    EXPECT_EQ(rowsWithId(11), 1U);
    // No list request follows a refusal, so the deletion is still the newest call.
    EXPECT_EQ(calls.back().api, 69);

    // Accepted: the rows go, the app group gets the new copy, the list comes again.
    answer(envelope(ns::Value::dictionary({{"result", 0}})));
    EXPECT_EQ(rowsWithId(11), 0U);
    EXPECT_EQ(rowsWithId(13), 0U);
    EXPECT_EQ(rowsWithId(12), 1U);
    EXPECT_FALSE(mirrors.empty());
    // After an accepted deletion the list is fetched again instead of being edited in place. Edit
    // mode is checked once that list has arrived.
    ASSERT_EQ(calls.back().api, 70);
    answer(listReply(1, {selfEntry("MU5101", 12)}, {}));
    EXPECT_FALSE(s->isEdit);
}

// An entry for others is one row on screen but several subscriptions on the server. Deleting it
// has to send the ids of all its persons, 21 and 22; the entry's own subId is 0 and must not be in
// the list.
TEST_F(SubscriptionTest, SwipeDeletionOfAnOtherPersonRowSendsEveryPersonsId) {
    auto s = showList();
    s->segment->setSelectedSegmentIndex(1);
    s->segmentAction();
    answer(listReply(1, {}, {otherEntry("MU5101", {21, 22})}));
    EXPECT_EQ(s->tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(*s->tableViewRight, {0, 0}), "删除");
    s->tableViewCommitEditingStyle(*s->tableViewRight, ui::TableViewCellEditingStyle::Delete, {0, 0});
    EXPECT_EQ(calls.back().api, 69);
    EXPECT_EQ(calls.back().params["subidList"], ns::Value(ns::Array{ns::Value("21"), ns::Value("22")}));
}

// ---- the subscribe flight list ----

std::shared_ptr<FlightStatusInfoModel> leg(const std::string& date, const std::string& dep, const std::string& arr) {
    return FlightStatusInfoModel::createWithData(ns::Value::dictionary({{"flightNo", "MU5183"},
                                                                        {"airlineCode", "MU"},
                                                                        {"deptFlightDate", date},
                                                                        {"deptCityCode", dep},
                                                                        {"destCityCode", arr},
                                                                        {"flightStatus", "计划"}}));
}

// Grouping puts the legs with the first leg's date in front and keeps their given order within a
// group: l1 and l3 on the 17th come before l2 on the 18th. The flight number is taken from the
// legs as well.
TEST_F(SubscriptionTest, LegsOfTheFirstDateComeFirst) {
    auto s = SubscribeFlightListViewController::createWithSubscribeType(1);
    auto l1 = leg("2026-12-17", "SHA", "XIY"), l2 = leg("2026-12-18", "XIY", "URC"), l3 = leg("2026-12-17", "SHA", "URC");
    s->groupFlightInfoArray({l1, l2, l3});
    ASSERT_EQ(s->listArray.size(), 3U);
    EXPECT_EQ(s->listArray[0], l1);
    EXPECT_EQ(s->listArray[1], l3);
    EXPECT_EQ(s->listArray[2], l2);
    EXPECT_EQ(s->flightNo, "MU5183");

    // The records keep the order they are given in; just the day flag is worked out. It compares
    // each date with the first model's, so the three give false, true, false.
    ns::Array models{ns::Value(l1), ns::Value(l2), ns::Value(l3)};
    auto records = SubscribeFlightListCell::generateFlightDataWithObject(ns::Value(models));
    ASSERT_EQ(records.size(), 3U);
    EXPECT_FALSE(records[0]["issecondday"].boolValue());
    EXPECT_TRUE(records[1]["issecondday"].boolValue());
    EXPECT_FALSE(records[2]["issecondday"].boolValue());
    // A single model has nothing to be compared with, so the key is left out altogether instead of
    // being false. Readers of a record must allow for its absence. A value that is neither a model
    // nor a list yields no records.
    EXPECT_FALSE(SubscribeFlightListCell::generateFlightDataWithObject(ns::Value(l1))[0].contains("issecondday"));
    EXPECT_TRUE(SubscribeFlightListCell::generateFlightDataWithObject(ns::Value("x")).empty());
}

// A flight counts as followed when its subId is present and not zero, and the id may come as text
// or number. All of "0", 0 and no key at all mean not followed.
TEST_F(SubscriptionTest, CellFollowStateStatusColourAndTerminals) {
    auto cell = ui::TableViewCell::createWithStyle<SubscribeFlightListCell>(ui::TableViewCellStyle::Default, "c");
    struct Case {
        ns::Value subId;
        const char* title;
    } cases[] = {{ns::Value("0"), "关注航班"}, {ns::Value(0), "关注航班"}, {ns::Value(), "关注航班"},
                 {ns::Value("55"), "已关注"}, {ns::Value(7), "已关注"}};
    for (const auto& c : cases) {
        auto r = ns::Value::dictionary({{"pflycode", "CA1501"}});
        if (c.subId.exists()) r.set("subId", c.subId);
        // One cell is filled again and again, as happens when a table reuses it, so every fill has
        // to set the button title and not rely on a fresh cell.
        cell->fillFlightData(r);
        EXPECT_EQ(cell->subscribeBtn->titleForState(ui::ControlStateNormal).value_or(""), c.title);
    }
    EXPECT_EQ(SubscribeFlightListCell::statusColorHex("到达"), "#b4b7bb");
    EXPECT_EQ(SubscribeFlightListCell::statusColorHex(""), "#b4b7bb");
    EXPECT_EQ(SubscribeFlightListCell::statusColorHex("备降"), "#e63d16");
    EXPECT_EQ(SubscribeFlightListCell::statusColorHex("起飞"), "#76bc55");
    cell->fillFlightData(ns::Value::dictionary({{"pcity1", "北京"}, {"pcity2", "上海"}, {"pdestterminal", "T2"}}));
    // The space between city and terminal stays even when the terminal is absent, hence "北京 " with
    // a trailing space. A comparison with the bare city name would fail.
    EXPECT_EQ(cell->startCity->text(), "北京 ");
    EXPECT_EQ(cell->endCity->text(), "上海 T2");
}

// A record as the route search delivers it, with other keys than the list entries. It carries no
// flight date, and subId is text, "0" for a flight that is not followed.
ns::Value routeRow(const std::string& no, const std::string& subId) {
    return ns::Value::dictionary({{"pflycode", no},
                                  {"pname", no.substr(0, 2)},
                                  {"pplantime1", "08:00"},
                                  {"pplantime2", "10:15"},
                                  {"pcity1", "北京"},
                                  {"pcity2", "上海"},
                                  {"pairport1", "PEK"},
                                  {"pairport2", "SHA"},
                                  {"pterminal1", "T3"},
                                  {"pterminal2", "T2"},
                                  {"pstatus", "计划"},
                                  {"subId", subId}});
}

// Sets up the list as a route search opens it and offers shortcuts for its cells and follow
// replies. Login is left to each test.
class SubscribeFlightListTest : public SubscriptionTest {
protected:
    // Rows, search date and page are set before the screen is shown, as the search does, so the
    // view is built with its data in place. Type 0 takes route records, while the legs tests use
    // type 1 and the single flight test type 2.
    std::shared_ptr<SubscribeFlightListViewController> showRoute() {
        auto s = SubscribeFlightListViewController::createWithSubscribeType(0);
        s->flightArray = {routeRow("CA1501", "0"), routeRow("MU5101", "0")};
        s->searchTimeStr = "2026-12-17";
        s->setPage(1, 1);
        show(s);
        return s;
    }
    // Here flights are rows of section 0, unlike the subscription list with its one section per
    // flight. Gives null when the row has no cell of this type.
    std::shared_ptr<SubscribeFlightListCell> cellAt(SubscribeFlightListViewController& s, long row) {
        return std::dynamic_pointer_cast<SubscribeFlightListCell>(s.tableView->cellForRowAtIndexPath({0, row}));
    }
    // The id is sent with every result, failures included, so tests can show that an id alone does
    // not make a follow.
    static ns::Value followReply(long result, long long subId, const std::string& msg = "") {
        return envelope(ns::Value::dictionary({{"result", result}, {"subId", subId}, {"msg", msg}}));
    }
};

// Follows and cancels through the same button: what a tap does depends on the subId now held in
// the row. The badge, the button title, the row's record and local storage must all change
// together after each reply.
TEST_F(SubscribeFlightListTest, FollowAndUnfollowKeepTheBadgeAndTheLocalRow) {
    logIn();
    auto s = showRoute();
    shot(*window, "subscribe-flight-list");
    auto cell = cellAt(*s, 0);
    ASSERT_TRUE(cell);
    // The route record had no date; the screen adds the search date to it, and the follow request
    // takes its deptFlightDate from there.
    EXPECT_EQ(s->flightArray[0]["flydate"].stringValue(), "2026-12-17");
    cell->didClickSubscribeBtn();
    ASSERT_EQ(calls.back().api, 67);
    EXPECT_EQ(calls.back().params["flightNo"].stringValue(), "CA1501");
    EXPECT_EQ(calls.back().params["deptFlightDate"].stringValue(), "2026-12-17");
    // Type 1 is a follow for the user; the input screen sends the same call with type 0 for
    // another person.
    EXPECT_EQ(calls.back().params["type"].integerValue(), 1);
    answer(followReply(1, 55));
    EXPECT_EQ(cell->subscribeBtn->titleForState(ui::ControlStateNormal).value_or(""), "已关注");
    EXPECT_FALSE(s->rightCountBtn->isHidden());
    EXPECT_EQ(s->rightCountBtn->titleForState(ui::ControlStateNormal).value_or(""), "1");
    EXPECT_EQ(rowsWithId(55), 1U);
    // The new id is written into the row's record. Without this the next tap would send a second
    // follow instead of a cancel, which needs 55 as rsubId.
    EXPECT_EQ(s->flightArray[0]["subId"].stringValue(), "55");

    cell->didClickSubscribeBtn();
    ASSERT_EQ(calls.back().api, 68);
    EXPECT_EQ(calls.back().params["rsubId"].stringValue(), "55");
    // For a cancel, result 0 is the success. The badge falls from 1 to nothing and is hidden
    // instead of showing 0.
    answer(envelope(ns::Value::dictionary({{"result", 0}})));
    EXPECT_TRUE(s->rightCountBtn->isHidden());
    EXPECT_EQ(rowsWithId(55), 0U);
    EXPECT_EQ(cell->subscribeBtn->titleForState(ui::ControlStateNormal).value_or(""), "关注航班");

    // A failed cancel says so and keeps the row followed.
    cellAt(*s, 1)->didClickSubscribeBtn();
    answer(followReply(1, 56));
    cellAt(*s, 1)->didClickSubscribeBtn();
    answer(envelope(ns::Value(), 5));
    EXPECT_EQ(takeAlerts(), std::vector<std::string>{"对不起，航班动态取消关注失败!"});
    EXPECT_EQ(rowsWithId(56), 1U);
}

// A pull must end on every outcome, or the footer would go on reporting that it loads and block
// later pulls. The test goes through a request that is never sent, one that fails and one that is
// cancelled by a follow.
TEST_F(SubscribeFlightListTest, PageRequestsEndTheirPullAndAFollowTapCancelsARunningOne) {
    logIn();
    auto s = SubscribeFlightListViewController::createWithSubscribeType(0);
    s->flightArray = {routeRow("CA1501", "0")};
    s->searchTimeStr = "2026-12-17";
    s->setPage(2, 3);
    show(s);
    // Asks the screen the same question as the footer does; no answer at all is taken as not
    // loading.
    auto isLoading = [&] { return s->customPullRefreshDataSourceIsLoading(*s->refreshFooterView).value_or(false); };

    // Refused unsent, or failed: the pull ends and the next one is sent.
    sc::Reachability::simulateNetwork(true);
    s->getLaterData();
    // Lifts the simulated network state again, so the next pull goes out. The end of the first
    // pull is checked after a short advance, which gives deferred work time to run.
    sc::Reachability::simulateNetwork(std::nullopt);
    ui::testing::advance(0.1);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(isLoading());
    s->getLaterData();
    ASSERT_EQ(calls.size(), 1u);
    // Page 2 was the last one loaded, so the pull asks for page 3.
    EXPECT_EQ(calls.back().params["page"].integerValue(), 3);
    fail();
    EXPECT_FALSE(isLoading());
    EXPECT_EQ(s->flightArray.size(), 1u);

    // A running page request is kept; a follow tap cancels it and its late reply is dropped.
    s->getLaterData();
    // Copied before the follow tap, because calls.back() will then be the follow request and the
    // page request's delegate is still needed to deliver the late reply.
    const auto pageCall = calls.back();
    auto running = ZelService::create();
    running->setServiceType(64);
    // Plays the service's part by hand: the data source learns of a running request through this
    // callback and holds on to it, which is what makes cancelling possible.
    pageCall.delegate.lock()->serviceDidStartLoad(running);
    EXPECT_EQ(s->dataSource->service, running);
    cellAt(*s, 0)->didClickSubscribeBtn();
    EXPECT_EQ(calls.back().api, 67);
    EXPECT_FALSE(s->dataSource->service);
    // The late reply brings one valid row for page 3. If it were accepted the array would grow
    // from 1 to 2, so a size of 1 proves it was dropped.
    running->setData(envelope(ns::Value::dictionary(
        {{"pcont", ns::Value(ns::Array{routeRow("MU5101", "0")})}, {"page", 3}, {"pageSize", 3}})));
    pageCall.delegate.lock()->serviceDidFinishLoad(running);
    ui::testing::advance(0.1);
    EXPECT_EQ(s->flightArray.size(), 1u);
    EXPECT_FALSE(isLoading());
}

// Every reply carries id 77, yet none of them may follow the flight, since result is not 1. The
// same row can be tapped in each round because a refusal leaves it unfollowed, so each tap sends a
// follow again and not a cancel.
TEST_F(SubscribeFlightListTest, OnlyResultOneFollows) {
    logIn();
    auto s = showRoute();
    // Every other result is said: in the server's "msg", else the screen's text for it.
    struct Case {
        long result;
        const char* msg;
        const char* alert;
    } cases[] = {{-2, "重复", "重复"},
                 {-3, "上限", "上限"},
                 {0, "", "对不起，航班动态关注保存失败!"},
                 {7, "保存失败了", "保存失败了"}};
    for (const auto& c : cases) {
        cellAt(*s, 0)->didClickSubscribeBtn();
        answer(followReply(c.result, 77, c.msg));
        EXPECT_EQ(takeAlerts(), std::vector<std::string>{c.alert}) << c.result;
        EXPECT_EQ(rowsWithId(77), 0U) << c.result;
        EXPECT_TRUE(s->rightCountBtn->isHidden()) << c.result;
        EXPECT_EQ(cellAt(*s, 0)->subscribeBtn->titleForState(ui::ControlStateNormal).value_or(""), "关注航班");
    }
}

// The check for a login comes before the request is made: the call count stays the same and the
// login screen is presented instead.
TEST_F(SubscribeFlightListTest, WithoutLoginTheLoginScreenComesAndNothingIsSent) {
    auto s = showRoute();
    const auto before = calls.size();
    cellAt(*s, 0)->didClickSubscribeBtn();
    EXPECT_EQ(calls.size(), before);
    EXPECT_TRUE(nav->presentedViewController());
}

// The list lies beneath the flight list in the navigation stack, and finishing must come back to
// that very screen instead of making a new one. Type 2 shows the single flight given as
// flightModel, hence one row.
TEST_F(SubscribeFlightListTest, DoneReturnsToTheSubscriptionList) {
    auto list = SubscribeListViewController::create();
    show(list);
    auto s = SubscribeFlightListViewController::createWithSubscribeType(2);
    s->flightModel = leg("2026-12-17", "PEK", "SHA");
    s->flightNo = "MU5183";
    s->searchTimeStr = "2026-12-17";
    nav->pushViewController(s, false);
    ui::testing::advance(0.1);
    EXPECT_EQ(s->tableViewNumberOfRowsInSection(*s->tableView, 0), 1);
    s->finishSubscribeAction();
    // Lets the transition finish before the top screen is read.
    ui::testing::advance(1);
    EXPECT_EQ(top(), list);
}

}  // namespace subscription_test

// ---- subscribing for another person ----

#include "app/subscription/SubscribeInputViewController.h"

namespace subscription_test {

// Cleaning drops blanks, tabs, hyphens, brackets and "+86", repeated prefixes included. "86"
// without the plus is left alone, so that number keeps 13 digits and is refused. Length is not
// enough either: "1380013800a" has eleven characters but one is a letter.
TEST(SubscribeInputMobile, CleaningAndTheElevenDigitRule) {
    struct Case {
        const char* typed;
        const char* cleaned;
        bool accepted;
    } cases[] = {{"+86 138-0013-8000", "13800138000", true}, {"(138) 0013\t8000", "13800138000", true},
                 {"8613800138000", "8613800138000", false}, {"1380013800", "1380013800", false},
                 {"1380013800a", "1380013800a", false},     {"+86+8613800138000", "13800138000", true}};
    for (const auto& c : cases) {
        EXPECT_EQ(SubscribeInputViewController::cleanedMobile(c.typed), c.cleaned) << c.typed;
        EXPECT_EQ(SubscribeInputViewController::mobileJudgeWithString(c.cleaned), c.accepted) << c.typed;
    }
}

// Opens the input screen for a fixed flight, either alone or above the subscription list, so that
// returning to the list can be tested.
class SubscribeInputTest : public SubscriptionTest {
protected:
    std::shared_ptr<SubscribeInputViewController> showInput(bool onList) {
        auto s = SubscribeInputViewController::create();
        auto f = SubFlightStatus::create();
        f->flightNo = "CZ3101";
        f->flightDate = "2026-12-18";
        f->depCity = "CAN";
        f->arrCity = "PEK";
        f->subType = "0";
        f->entrance = "0";
        f->flightStatus = "计划";
        s->setSubFlightStatus(f);
        // With the list below, a successful subscribe has a screen to go back to. It is kept in
        // the fixture so that the test can compare it with the top screen afterwards.
        if (onList) {
            list = SubscribeListViewController::create();
            show(list);
            nav->pushViewController(s, false);
            ui::testing::advance(0.1);
        } else {
            show(s);
        }
        return s;
    }
    std::shared_ptr<SubscribeListViewController> list;
};

// The first failed check ends the attempt with one alert: with both fields empty just the name is
// asked for. A name made of blanks counts as empty, and the number is judged after the name and
// after being found non-empty. No request is sent in these cases.
TEST_F(SubscribeInputTest, InputChecksComeInOrder) {
    auto s = showInput(false);
    struct Case {
        const char* name;
        const char* mobile;
        const char* alert;
    } cases[] = {{"   ", "", "请您输入好友姓名:)"}, {"小周", "", "请您输入好友手机号:)"},
                 {"小周", "8613800138000", "请输入正确的手机号码"}};
    const auto before = calls.size();
    for (const auto& c : cases) {
        s->txtName->setText(c.name);
        s->txtMobile->setText(c.mobile);
        s->subscribe();
        EXPECT_EQ(takeAlerts(), std::vector<std::string>{c.alert}) << c.name << c.mobile;
    }
    EXPECT_EQ(calls.size(), before);
}

// No logIn() here: subscribing for another person goes out without it, unlike the follow tap on
// the flight list. The fields are filled once and survive the refusals. The accepted case must
// come last, because it leaves the screen.
TEST_F(SubscribeInputTest, OnlyResultOneStoresTheRowAndReturnsToTheList) {
    auto s = showInput(true);
    s->txtName->setText(" 周妈妈 ");
    s->txtMobile->setText("+86 139-0013-9000");
    struct Case {
        long result;
        bool stored;
    } cases[] = {{-2, false}, {-3, false}, {0, false}, {1, true}};
    for (const auto& c : cases) {
        s->subscribe();
        ASSERT_EQ(calls.back().api, 67);
        EXPECT_EQ(calls.back().params["type"].integerValue(), 0);
        EXPECT_EQ(calls.back().params["mobile"].stringValue(), "13900139000");
        EXPECT_EQ(calls.back().params["name"].stringValue(), "周妈妈");
        // Adding the result to 8800 gives each case its own id: 8798, 8797, 8800 and 8801. A row
        // stored by mistake would thus be seen in its own round.
        answer(envelope(ns::Value::dictionary({{"result", c.result}, {"subId", 8800 + c.result}})));
        // Empties the alerts so they do not pile up over the rounds; their texts are not checked
        // here.
        takeAlerts();
        EXPECT_EQ(rowsWithId(8800 + c.result), c.stored ? 1U : 0U) << c.result;
    }
    auto rows = SubFlightStatusHelper().queryAll();
    ASSERT_TRUE(rows);
    bool found = false;
    for (const auto& r : *rows)
        if (r->subId == 8801) {
            found = true;
            // The stored row has to carry type "0" and the cleaned mobile, since the friend screen
            // later finds its persons by that type.
            EXPECT_EQ(r->subType.value_or(""), "0");
            EXPECT_EQ(r->mobile.value_or(""), "13900139000");
            EXPECT_EQ(r->recvrole.value_or(""), "0");
        }
    EXPECT_TRUE(found);
    EXPECT_FALSE(mirrors.empty());
    ui::testing::advance(1);
    EXPECT_EQ(top(), list);
}

// Name and number are taken over separately: picking fills the name, but the number changes only
// when a phone was the property picked. The name is put together with the family name first.
TEST_F(SubscribeInputTest, ThePickedPersonFillsTheFields) {
    auto s = showInput(false);
    auto picker = ab::PeoplePickerNavigationController::createPicker();
    ab::Person p;
    p.lastName = "周";
    p.firstName = "小";
    p.phones = {{"mobile", "+86 138-0013-8000"}, {"home", "(010) 1234 5678"}};
    s->txtMobile->setText("keep");
    s->peoplePickerDidSelectPersonProperty(*picker, p, 4, 0);  // not the phone: the number stays
    EXPECT_EQ(s->txtName->text(), "周小");
    EXPECT_EQ(s->txtMobile->text(), "keep");
    // Identifier 1 picks the second phone, and its brackets and blanks are removed at once: "(010)
    // 1234 5678" becomes 01012345678.
    s->peoplePickerDidSelectPersonProperty(*picker, p, ab::kPersonPhoneProperty, 1);
    EXPECT_EQ(s->txtMobile->text(), "01012345678");
    // With -1 no particular phone was picked and the first one is used. The country prefix stays
    // in the field at this stage.
    s->peoplePickerDidSelectPersonProperty(*picker, p, ab::kPersonPhoneProperty, -1);
    EXPECT_EQ(s->txtMobile->text(), "+8613800138000");
    s->subscribe();  // the "+86" goes when it is sent
    EXPECT_EQ(calls.back().params["mobile"].stringValue(), "13800138000");
}

}  // namespace subscription_test

// ---- the persons of a subscription ----

#include "app/subscription/SubscribeViewController.h"

namespace subscription_test {

// The list stays beneath the persons screen, as when it is opened from an entry. Cancelling one
// person must leave the other, both on the screen and in its contact list.
TEST_F(SubscriptionTest, PersonsListCancelsOnePersonAndItsLocalRow) {
    auto list = showList();
    answer(listReply(1, {}, {}));
    auto s = SubscribeViewController::create();
    s->setSubDic(otherEntry("CZ3101", {31, 32}));
    nav->pushViewController(s, false);
    ui::testing::advance(0.1);
    // Gives the first person a local copy, so the test can see it stay after the refusal and go
    // after the accepted cancel.
    storeRow(31, "0");
    ASSERT_EQ(s->tableViewNumberOfRowsInSection(*s->tableView, 0), 2);
    s->tableViewCommitEditingStyle(*s->tableView, ui::TableViewCellEditingStyle::Delete, {0, 0});
    ASSERT_EQ(calls.back().api, 68);
    EXPECT_EQ(calls.back().params["rsubId"].stringValue(), "31");
    answer(envelope(ns::Value::dictionary({{"result", 1}})));  // refused: the person stays
    EXPECT_EQ(s->contactInfoList.size(), 2U);
    EXPECT_EQ(rowsWithId(31), 1U);
    // The refusal ended the first attempt, so a new swipe is needed to have a request for the next
    // reply.
    s->tableViewCommitEditingStyle(*s->tableView, ui::TableViewCellEditingStyle::Delete, {0, 0});
    answer(envelope(ns::Value::dictionary({{"result", 0}})));
    ASSERT_EQ(s->contactInfoList.size(), 1U);
    // The person left is the second one, 32, which shows that the swiped row was removed and not
    // simply the last.
    EXPECT_EQ(s->contactInfoList[0]["subId"].integerValue(), 32);
    EXPECT_EQ(rowsWithId(31), 0U);

    // "继续添加": the input screen with the entry's flight.
    s->addClick();
    ui::testing::advance(1);
    auto input = std::dynamic_pointer_cast<SubscribeInputViewController>(top());
    ASSERT_TRUE(input);
    ASSERT_TRUE(input->subFlightStatus);
    // The input screen works on a flight record built from the entry, with the departure airport
    // code "PEK" as depCity. Number and airports must come across, since the next subscription is
    // sent and stored with them.
    EXPECT_EQ(input->subFlightStatus->flightNo.value_or(""), "CZ3101");
    EXPECT_EQ(input->subFlightStatus->depCity.value_or(""), "PEK");
}

}  // namespace subscription_test

namespace subscription_test {

// The flight search opens the list by class name with its inputs by key.
TEST_F(SubscriptionTest, SubscribeFlightListTakesTheSearchInputsByKey) {
    auto l1 = leg("2026-12-17", "SHA", "XIY"), l2 = leg("2026-12-18", "XIY", "URC");
    auto screen = flightsearch::makeScreen(
        "SubscribeFlightListViewController",
        ns::Value::dictionary({{"subscribeType", 1},
                               {"flightInfoArray", ns::Value(ns::Array{ns::Value(l2), ns::Value(l1)})},
                               {"searchTimeStr", "2026-12-17"},
                               {"page", 2},
                               {"pageSize", 3}}),
        "x");
    auto s = std::dynamic_pointer_cast<SubscribeFlightListViewController>(screen);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->subScribeType, 1);
    ASSERT_EQ(s->listArray.size(), 2U);
    // The leg of the 18th stays first because it was given first, although the search date is the
    // 17th. Neither the earliest date nor searchTimeStr decides the order.
    EXPECT_EQ(s->listArray[0], l2);
    EXPECT_EQ(s->searchTimeStr, "2026-12-17");
    // The page given is 2, so the previous one is worked out as 2 - 1 = 1, the page to ask for
    // when pulling backwards.
    EXPECT_EQ(s->previousPage, 1);
    EXPECT_EQ(s->pageSize, 3);
}

}  // namespace subscription_test
