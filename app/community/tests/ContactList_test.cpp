// The contact list: friends and others, the cached friends first, the pinyin
// search, invitations whose button follows the stored status, the typed
// number, and a friend's details opening the profile card.
#include "FriendsTestSupport.h"
#include "app/community/ContactView.h"
#include "app/community/NewContactViewController.h"
#include "app/community/NewViewController.h"
#include "app/community/NoneFriendsCell.h"
#include "ns/FileManager.h"
#include "ns/PropertyList.h"
#include "ui/TableView.h"
#include "ui/TextField.h"

namespace community_testing {

// Starts each test with a book of five people. The numbers of the first two carry dashes, spaces
// or +86 and must still match the server's plain digits. A test that needs other people calls
// writeBook again before open(), as the search test does.
class ContactListTest : public FriendsTest {
protected:
    void SetUp() override {
        FriendsTest::SetUp();
        // 张 三 and 李 四 are friends in the sample replies; 赵 敏's number differs here.
        writeBook({{"张", "三", "139-0013-9001"},
                   {"李", "四", "+86 139 0013 9002"},
                   {"赵", "敏", "13900000000"},
                   {"杨", "帆", "13711112222"},
                   {"陈", "静", "13500001111"}});
    }
    // Hands out the view alone; the screen stays in the navigation stack. A test that wants the
    // view gone has to pop the screen as well as drop this pointer.
    std::shared_ptr<ContactView> open() {
        auto screen = NewContactViewController::create();
        push(screen);
        return screen->contactView();
    }
    static std::vector<std::string> names(const ContactView& v) {
        std::vector<std::string> out;
        // Follows the list in use: the filtered one during a search, the full one otherwise.
        for (const auto& c : v.isSearchStutas() ? v.filteredNoneFriendList() : v.noneFriendArray()) out.push_back(c->name());
        return out;
    }
    // The row as the table shows it.
    static std::shared_ptr<NoneFriendsCell> otherRow(ContactView& v, long row) {
        // Lays the table out first, since a table has a cell just for rows it has laid out.
        // Section 0 holds the friends and section 1 the others; the result is null if the row has
        // no cell or one of another type.
        v.contactTableView()->layoutIfNeeded();
        return std::dynamic_pointer_cast<NoneFriendsCell>(
            v.contactTableView()->cellForRowAtIndexPath(ui::IndexPath::indexPathForRowInSection(row, 1)));
    }
};

TEST_F(ContactListTest, FriendsFromTheServerAndTheOthersInBookOrder) {
    auto v = open();
    EXPECT_EQ(top()->title(), "通讯录");
    ASSERT_EQ(sent("API_CONTACT_GETFRIENDSLIST").size(), 1u);
    ASSERT_EQ(v->dataArray().size(), 3u);
    // Three friends although just two people of the book match by number: the third, 赵 敏, is known
    // to the server under a different one.
    EXPECT_EQ(v->contactTableView()->numberOfRowsInSection(0), 3);
    // 赵 敏 is a friend by another number: the contact stays among the others.
    EXPECT_EQ(names(*v), (std::vector<std::string>{"赵 敏", "杨 帆", "陈 静"}));
    // Both marks have to appear somewhere in the view; which row carries which is not checked.
    EXPECT_TRUE(ui::testing::findViewWithText("已使用", v.get()));
    EXPECT_TRUE(ui::testing::findViewWithText("未使用", v.get()));
    shot("contacts");
}

// The first open() runs to the end and leaves the friends stored. The second screen is pushed by
// hand and given a single run-loop turn, so the three rows checked come from the store and not
// from a new answer. The closing settle() lets the second call finish.
TEST_F(ContactListTest, ASecondListShowsTheCachedFriendsBeforeTheServerAnswers) {
    open();
    auto screen = NewContactViewController::create();
    nav->pushViewController(screen, false);
    ui::testing::runLoopTurn();
    EXPECT_EQ(screen->contactView()->dataArray().size(), 3u);
    EXPECT_EQ(screen->contactView()->contactTableView()->numberOfRowsInSection(0), 3);
    settle();
}

TEST_F(ContactListTest, SearchByTheBeginningOfTheNameOrItsPinyin) {
    // 张 三 is a friend, so "zh" finds just Zhou among the others and "张" finds nobody there. Zhou
    // has no family name, so the name starts with the given one.
    writeBook({{"张", "三", "13900139001"}, {"杨", "帆", "13800000002"}, {"", "Zhou", "13800000003"}});
    auto v = open();
    struct Case {
        const char* text;
        std::vector<std::string> others;
    };
    // Covers pinyin, a Chinese character, capitals, a whole syllable, and a text longer than any
    // name, which has to give an empty list.
    for (const Case& c : {Case{"zh", {"Zhou"}}, Case{"张", {}}, Case{"ZH", {"Zhou"}}, Case{"yang", {"杨 帆"}},
                          Case{"很长很长的一个搜索词超过所有名字", {}}}) {
        SCOPED_TRACE(c.text);
        v->searchBarTextDidBeginEditing(*v->searchBar());
        v->searchBarTextDidChange(*v->searchBar(), c.text);
        EXPECT_EQ(names(*v), c.others);
    }
    // Friends are searched too: 张 三 and 赵 敏 (zhao).
    v->searchBarTextDidChange(*v->searchBar(), "zh");
    // "zh" begins both zhang and zhao, while 李 四 drops out; the character "张" then leaves one.
    ASSERT_EQ(v->filteredFriendList().size(), 2u);
    EXPECT_EQ(v->filteredFriendList()[0]->name(), "张 三");
    v->searchBarTextDidChange(*v->searchBar(), "张");
    EXPECT_EQ(v->filteredFriendList().size(), 1u);
    EXPECT_TRUE(v->searchBar()->showsCancelButton());
    v->searchBarCancelButtonClicked(*v->searchBar());
    EXPECT_FALSE(v->isSearchStutas());
    // Leaving the search brings back both people of this book who are not friends, 杨 帆 and Zhou.
    EXPECT_EQ(v->contactTableView()->numberOfRowsInSection(1), 2);
}

TEST_F(ContactListTest, TheInvitationTitleFollowsTheStoredStatus) {
    auto v = open();
    auto row = otherRow(*v, 1);  // 杨 帆: the sample answers pstatus "0" for this number
    ASSERT_TRUE(row);
    EXPECT_EQ(row->btn()->titleForState(ui::ControlStateNormal), "邀请");
    EXPECT_EQ(row->btn()->tag(), 1001);
    tap(row->btn());
    ASSERT_EQ(sent("API_CONTACT_INVITEFRIENDS").size(), 1u);
    EXPECT_EQ(sent("API_CONTACT_INVITEFRIENDS")[0]["rfriendsphonearray"], ns::Value::array({"13711112222"}));
    // No own number goes along here; compare the next test, where "loginstutas" is "0" and a typed
    // number has to be sent.
    EXPECT_EQ(sent("API_CONTACT_INVITEFRIENDS")[0]["rmymobile"].stringValue(), "");
    // The row is fetched again after each tap, as the table may show a different cell by then. A
    // stored "0" keeps the title 邀请, a "1" turns it into 再次邀请.
    EXPECT_EQ(otherRow(*v, 1)->btn()->titleForState(ui::ControlStateNormal), "邀请");
    tap(otherRow(*v, 2)->btn());  // 陈 静: "1"
    EXPECT_EQ(otherRow(*v, 2)->btn()->titleForState(ui::ControlStateNormal), "再次邀请");
    auto status = ns::readPropertyList(*ns::FileManager::defaultManager()->readData(ContactView::inviteStatusPath()));
    // The status file is keyed by name and number joined with "-", the number in plain digits, so
    // two people of the same name keep separate entries.
    EXPECT_EQ((*status)["杨 帆-13711112222"].stringValue(), "0");
    EXPECT_EQ((*status)["陈 静-13500001111"].stringValue(), "1");
    shot("invited");
}

TEST_F(ContactListTest, WithoutAStoredLoginTheTypedNumberIsSentAndKept) {
    // These values lead to the prompt: the first makes the screen ask for a number, the second is
    // the one kept earlier and has to be filled in already.
    ns::UserDefaults::standardUserDefaults()->setObject(ns::Value("0"), "loginstutas");
    ns::UserDefaults::standardUserDefaults()->setObject(ns::Value("13800138000"), "rmymobile");
    auto v = open();
    tap(otherRow(*v, 0)->btn());
    ASSERT_FALSE(alerts().empty());
    auto alert = alerts().back();
    EXPECT_EQ(alert->message(), "请输入您的手机号");
    ASSERT_TRUE(alert->textFieldAtIndex(0));
    EXPECT_EQ(alert->textFieldAtIndex(0)->text(), "13800138000");
    // Not a number: asked again, nothing sent.
    alert->textFieldAtIndex(0)->setText("1380");
    // Button 1 confirms. Time is advanced so that the closing alert is gone and the repeated one
    // is up before alerts() is read again.
    alert->dismissWithClickedButtonIndex(1, false);
    ui::testing::advance(0.5);
    EXPECT_TRUE(sent("API_CONTACT_INVITEFRIENDS").empty());
    ASSERT_FALSE(alerts().empty());
    alert = alerts().back();
    alert->textFieldAtIndex(0)->setText("13912345678");
    alert->dismissWithClickedButtonIndex(1, false);
    ui::testing::advance(0.5);
    settle();
    ASSERT_EQ(sent("API_CONTACT_INVITEFRIENDS").size(), 1u);
    EXPECT_EQ(sent("API_CONTACT_INVITEFRIENDS")[0]["rmymobile"].stringValue(), "13912345678");
    // The accepted number replaces the stored 13800138000, so the next prompt would start from it.
    EXPECT_EQ(defaultText("rmymobile"), "13912345678");
}

TEST_F(ContactListTest, AFriendsRowOpensTheProfileWithTheDetails) {
    auto v = open();
    v->tableViewDidSelectRowAtIndexPath(*v->contactTableView(), ui::IndexPath::indexPathForRowInSection(0, 0));
    // Two waits: settle() lets the details call be answered, and the advance below lets the push
    // finish before top() is read.
    settle();
    ASSERT_EQ(sent("API_CONTACT_GETFRIENDSDETAIL").size(), 1u);
    EXPECT_EQ(sent("API_CONTACT_GETFRIENDSDETAIL")[0]["rctcid"].stringValue(), "90001");
    ui::testing::advance(0.5);
    auto card = std::dynamic_pointer_cast<NewViewController>(top());
    ASSERT_TRUE(card);
    EXPECT_EQ(card->myDic()["cname"].stringValue(), "张 三");
    EXPECT_EQ(card->myDic()["logonName"].stringValue(), "13900139001");
    EXPECT_EQ(card->myDic()["cert"].intValue(), 1280);
}

TEST_F(ContactListTest, ARefusedFriendListKeepsTheListsAndSaysSo) {
    // The server is replaced before open(), because opening the list already sends the call.
    ReplyServer server(refusal());
    service_testing::useServer(server.origin());
    auto v = open();
    EXPECT_EQ(alertText(), "上传失败");  // the server's reason
    EXPECT_EQ(alerts().back()->title(), "上传通讯录");
    EXPECT_TRUE(v->dataArray().empty());
    // With no friend known, nobody is taken out of the book: all five people count as others.
    EXPECT_EQ(v->noneFriendArray().size(), 5u);
}

// A success without the list says nothing of the friends: those shown and
// stored stay, and the failure is told.
TEST_F(ContactListTest, AFriendListReplyWithoutItsListKeepsTheStoredFriends) {
    // Run against the ordinary sample server to fill the friend file. The second open() then meets
    // a success whose data lacks the list, and both the view and the file have to keep their three
    // friends.
    open();
    ASSERT_EQ(ContactDataSource::readFriendFile()->size(), 3u);
    ReplyServer server(success(ns::Value::dictionary({{"other", 1}})));
    service_testing::useServer(server.origin());
    auto v = open();
    EXPECT_EQ(alertText(), "上传失败！");
    EXPECT_EQ(v->dataArray().size(), 3u);
    ASSERT_TRUE(ContactDataSource::readFriendFile());
    EXPECT_EQ(ContactDataSource::readFriendFile()->size(), 3u);
}

TEST_F(ContactListTest, TheListHearsTheUploadersFriends) {
    auto v = open();
    ContactDataSource::getSharedInstance()->upload();
    ui::testing::advance(0.1);
    settle();
    EXPECT_EQ(v->dataArray().size(), 3u);
    // A list that is gone is no listener any more.
    v.reset();
    nav->popViewControllerAnimated(false);
    settle();
    EXPECT_TRUE(ContactDataSource::getSharedInstance()->listenerArray().empty());
}

}  // namespace community_testing
