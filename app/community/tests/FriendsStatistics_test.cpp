// 行记友人: what the upload carries at the first and later visits and in
// which batches, the kilometre bands and their texts, the position and its
// change, the highlight that settles, and what a failure or an early leave
// does.
#include <functional>
#include <utility>

#include "FriendsTestSupport.h"
#include "app/community/AddressDeniedViewController.h"
#include "app/community/AddressStatisticsViewController.h"
#include "app/community/NewContactViewController.h"
#include "ns/FileManager.h"
#include "ns/Settings.h"

namespace community_testing {

// Runs the friends' flight statistics screen from the address book to the finished display. A test
// writes the book, open() pushes the screen and lets time pass, and the screen uploads the
// contacts in batches before it asks for the figures. The results are read from the recorded
// calls, the labels, the user defaults and the stored contact file. The last two carry over from
// one visit to the next within a test, so the order of the open() calls matters. Tests that need
// exact figures put a ReplyServer in place of the sample backend.
class StatisticsTest : public FriendsTest {
protected:
    std::shared_ptr<AddressStatisticsViewController> open() {
        auto screen = AddressStatisticsViewController::create();
        nav->pushViewController(screen, false);
        // Carries the screen past the wait before its upload; a screen left after 1 second sends
        // nothing, as a later test shows. settle() comes after it, once there are calls to wait
        // for.
        ui::testing::advance(2.1);
        settle();
        return screen;
    }
    static ns::Value reply(long friends, long long friendKm, long long userKm, long pos) {
        // The friends' kilometres go as text and the user's own as a number, so both forms must be
        // read. The screen shows their sum: 2000 and 999 give 2999.
        return success(ns::Value::dictionary({{"friendsNum", friends},
                                              {"friendFlyKilos", ns::Value(std::to_string(friendKm))},
                                              {"userFlyKilos", userKm},
                                              {"userPos", pos},
                                              {"timeStamp", "1766000000000"}}));
    }
    // The contacts of the batches sent from the mark-th on.
    std::vector<std::string> uploadedSince(std::size_t mark) const {
        std::vector<std::string> out;
        const auto batches = sent("API_CONTACT_UPLOAD");
        // The mark is a batchesSent() value taken before a visit, and 0 takes in every batch. If
        // nothing was sent since, the list stays empty.
        for (std::size_t i = mark; i < batches.size(); ++i)
            for (const auto& c : batches[i]["c2sContactStub"].asArray())
                out.push_back(c["name"].stringValue() + "/" + c["mobile"].stringValue());
        return out;
    }
    std::size_t batchesSent() const { return sent("API_CONTACT_UPLOAD").size(); }
    // The statistics of every visit go with an empty list: the batches carried the contacts.
    void expectEmptyStatisticsLists() const {
        // With no statistics call there is nothing to loop over, so callers also check calls().
        for (const auto& p : sent("API_ADDRESSLIST_STATISTICS")) {
            EXPECT_EQ(p["timeStamp"].stringValue(), "0");
            EXPECT_TRUE(p["c2sContactStub"].isArray());
            EXPECT_EQ(p["c2sContactStub"].count(), 0u);
        }
    }
    // Calls of the two APIs in the order they went: "u" a batch, "s" the statistics.
    std::string calls() const {
        const std::string upload = ZelService::apiEntry("API_CONTACT_UPLOAD")["name"].stringValue();
        const std::string statistics = ZelService::apiEntry("API_ADDRESSLIST_STATISTICS")["name"].stringValue();
        std::string out;
        // order() lists calls by the name in their API entry, hence the lookups above. Other calls
        // are skipped.
        for (const auto& name : order())
            if (name == upload)
                out += 'u';
            else if (name == statistics)
                out += 's';
        return out;
    }
    // A hidden label reads as empty, whatever text it still holds.
    static std::string plain(const RichTextLabelPtr& l) { return l->isHidden() ? "" : l->plainText(); }
};

TEST_F(StatisticsTest, TheFirstVisitUploadsTheWholeBookAndLaterOnesOnlyWhatChanged) {
    writeBook({{"张", "三", "13900139001"}, {"李", "四", "13900139002"}, {"李", "四", "13900139002"}});
    auto screen = open();
    EXPECT_EQ(calls(), "us");
    // Both copies of the doubled contact go: the first upload does not merge duplicates.
    EXPECT_EQ(uploadedSince(0).size(), 3u);
    EXPECT_EQ(defaultText("contactUpdateCount"), "2");
    EXPECT_EQ(ContactDataSource::readContactFile().size(), 3u);
    shot("friends-statistics");

    // One new, one changed number, one stored twice and now once more.
    writeBook({{"张", "三", "13900139011"}, {"李", "四", "13900139002"}, {"李", "四", "13900139002"},
               {"李", "四", "13900139002"}, {"王", "五", "13900139005"}});
    std::size_t mark = batchesSent();
    open();
    // The comparison counts copies. 李四 was stored twice and is now there three times, so one copy
    // goes; the changed number counts as a new contact, and the unchanged copies stay behind.
    EXPECT_EQ(uploadedSince(mark), (std::vector<std::string>{"张 三/13900139011", "李 四/13900139002", "王 五/13900139005"}));
    // Nothing changed: no batch, and the figures are asked for all the same.
    mark = batchesSent();
    open();
    EXPECT_EQ(batchesSent(), mark);
    EXPECT_EQ(calls(), "ususs");
    expectEmptyStatisticsLists();
}

// Hears the uploader's friends after each batch.
struct BatchListener : IDataSourceListener {
    void refreshUI(const ns::Value&) override {
        // The callback is taken out before it runs, so it runs once only, even if it brings about
        // another refresh or further batches follow.
        if (auto then = std::exchange(afterFirst, nullptr)) then();
    }
    std::function<void()> afterFirst;
};

TEST_F(StatisticsTest, ABookLargerThanABatchGoesInBatchesBeforeTheFigures) {
    writeBook(numbered(450));
    auto listener = std::make_shared<BatchListener>();
    ContactDataSource::getSharedInstance()->addMessageListener(listener);
    // Someone comes into the book while the batches go.
    listener->afterFirst = [this] {
        // Rewrites the file with the same 450 people and one more, while the upload already under
        // way must keep to the book it began with.
        auto more = numbered(450);
        more.push_back({"新", "来", "13811112222"});
        writeBook(more);
    };
    auto s = open();
    EXPECT_EQ(calls(), "uuus");
    std::vector<std::size_t> sizes;
    for (const auto& p : sent("API_CONTACT_UPLOAD")) sizes.push_back(p["c2sContactStub"].count());
    // 450 people at 220 to a batch make two full batches and a rest of 10.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{220, 220, 10}));
    const auto all = uploadedSince(0);
    ASSERT_EQ(all.size(), 450u);
    EXPECT_EQ(all.front(), "联系人 0/13700000000");
    EXPECT_EQ(all.back(), "联系人 449/13700000449");
    expectEmptyStatisticsLists();
    // The sample's figures, as from one request: 380000 + 12600 km, 3rd of 12.
    EXPECT_EQ(s->getData(), 1);
    EXPECT_EQ(s->tickerLabel()->text(), "392600");
    // Third of 12 is ahead of 12 - 3 = 9 people and behind 3 - 1 = 2.
    EXPECT_EQ(plain(s->placeContentLabel1()), "超过9人");
    EXPECT_EQ(plain(s->placeContentLabel2()), "被2人超过");
    // "contact.txt" holds the book as it was uploaded, so the newcomer goes next time.
    EXPECT_EQ(ContactDataSource::readContactFile().size(), 450u);
    EXPECT_EQ(defaultText("contactUpdateCount"), "2");
    const std::size_t mark = batchesSent();
    open();
    EXPECT_EQ(uploadedSince(mark), (std::vector<std::string>{"新 来/13811112222"}));
}

TEST_F(StatisticsTest, ABatchThatDoesNotGoThroughAsksForNoFigures) {
    // These 220 fill the first batch exactly, so the person added next opens the second one.
    auto book = numbered(220);
    book.push_back({"最后", "一位", "13999999999"});  // the sample refuses the batch that starts here
    writeBook(book);
    struct Case {
        const char* name;
        std::function<void()> setUp;
        std::string alert;
    };
    const std::vector<Case> cases = {
        {"refused", [] { logIn("SIDCONTACTREFUSE"); }, "上传失败"},
        {"no answer", [] { useClosedPort(); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp();
        auto s = open();
        EXPECT_TRUE(sent("API_ADDRESSLIST_STATISTICS").empty());
        EXPECT_EQ(alertText(), c.alert);
        dismissAlerts();
        // -1 stands until figures have been applied; after a good reply it is 1.
        EXPECT_EQ(s->getData(), -1);
        ui::testing::advance(0.5);
        EXPECT_FALSE(s->isRunning());
        EXPECT_EQ(s->tickerLabel()->text(), "");
        // Neither the counter nor the contact file may record an upload that broke off, or the
        // next visit would take the unsent contacts for known ones.
        EXPECT_NE(defaultText("contactUpdateCount"), "2");
        EXPECT_FALSE(ns::FileManager::defaultManager()->fileExistsAtPath(ContactDataSource::contactFilePath()));
        // Undoes the closed port, so that the next case and the visit after the loop reach the
        // sample backend again.
        useBackend();
    }
    // The next visit sends the whole book again, and the figures come.
    logIn();
    const std::size_t mark = batchesSent();
    auto s = open();
    // All 221 go, including the 220 of the first batch, because progress is stored only for a
    // whole upload.
    EXPECT_EQ(uploadedSince(mark).size(), 221u);
    EXPECT_EQ(sent("API_ADDRESSLIST_STATISTICS").size(), 1u);
    EXPECT_EQ(s->getData(), 1);
}

TEST_F(StatisticsTest, BandsTextsAndPosition) {
    ReplyServer server(reply(10, 2000, 999, 1));
    service_testing::useServer(server.origin());
    struct Case {
        long friends;
        long long total;
        long pos;
        int band;
        std::string description, over, passed;
        int index;
        const char* upper;
    };
    // 3000 km already opens band 1, and 384401 - 3000 leaves the 381401 km in its text. At exactly
    // 60000000 km the band is still 4, with 0 km to go. The index rises with the rank: last of 10
    // gives 0 and first of 10 gives 9. It is not simply friends minus position, as 12 friends and
    // position 3 give 8.
    const std::vector<Case> cases = {
        {10, 2999, 1, 0, "距离月球还有1km", "超过9人", "被0人超过", 9, "address_moon.png"},
        {10, 3000, 10, 1, "已冲破大气层，距离月球还有381401km", "超过0人", "被9人超过", 0, "address_xingxing.png"},
        {12, 384401, 3, 2, "已到达月球，距离小行星还有6515599km", "超过9人", "被2人超过", 8, "address_jinxing.png"},
        {6, 60000000, 2, 4, "已到达金星，距离火星还有0km", "超过4人", "被1人超过", 8, "address_huoxing.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        // The server hands a queued reply to the next POST, whatever that asks for, so just one is
        // queued right before each visit. The screen adds the 999 back to reach the total.
        server.queue(reply(c.friends, c.total - 999, 999, c.pos));
        auto s = open();
        EXPECT_EQ(s->level(), c.band);
        EXPECT_EQ(plain(s->descriptionLabel()), c.description);
        EXPECT_EQ(plain(s->placeContentLabel1()), c.over);
        EXPECT_EQ(plain(s->placeContentLabel2()), c.passed);
        EXPECT_EQ(s->index(), c.index);
        EXPECT_EQ(s->tickerLabel()->text(), std::to_string(c.total));
        EXPECT_EQ(s->upImageView()->image(), ui::Image::imageNamed(c.upper));
        EXPECT_NE(plain(s->placeContentLabel3()).find("为我的"), std::string::npos);
        // The highlight needs time to come to rest, so the selected figure is checked only after
        // the sweep has ended.
        ui::testing::advance(3);
        EXPECT_FALSE(s->isRunning());
        EXPECT_EQ(s->personViews()[static_cast<std::size_t>(c.index)]->image(), ui::Image::imageNamed("person_selected.png"));
    }
}

TEST_F(StatisticsTest, TooFewFriendsHideTheCountButTheValuesAreStored) {
    // Five is the largest number tried that hides the total; the six friends of the test above
    // still get theirs shown.
    for (long friends : {0L, 5L}) {
        ReplyServer server(reply(friends, 100, 20, 2));
        service_testing::useServer(server.origin());
        auto s = open();
        EXPECT_EQ(s->hiddenLabel()->text(), "********");
        EXPECT_FALSE(s->hiddenLabel()->isHidden());
        EXPECT_EQ(s->tickerLabel()->text(), "");
        EXPECT_NE(plain(s->placeContentLabel3()).find("有行程的好友太少了"), std::string::npos);
        EXPECT_NE(plain(s->placeContentLabel1()).find('*'), std::string::npos);
        // What is stored under this key is the sum, 100 + 20, although the screen masks it.
        EXPECT_EQ(defaultText("friendFlyKilos"), "120");
        EXPECT_EQ(defaultText("userPos"), "2");
        EXPECT_EQ(defaultText("timeStamp"), "1766000000000");
    }
}

TEST_F(StatisticsTest, TheChangeSinceTheLastVisit) {
    ReplyServer server(reply(10, 4000, 0, 4));
    service_testing::useServer(server.origin());
    // Nothing is queued yet, so this visit gets the default reply and stores position 4 and 4000
    // km as the base for the next one.
    open();
    server.queue(reply(10, 5000, 0, 2));
    auto s = open();
    // From position 4 to 2 is a rise of 2, since a smaller number is better, and 5000 - 4000 gives
    // the 1000 km below.
    EXPECT_EQ(plain(s->changeLabel()), "上升2位");
    EXPECT_EQ(s->totalContentLabel()->text(), "1000公里");
    EXPECT_FALSE(s->tipImageView()->isHidden());
    server.queue(reply(10, 5000, 0, 5));
    // Each visit replaces the base: the fall is 5 - 2 = 3, counted from the visit just before and
    // not from the first.
    EXPECT_EQ(plain(open()->changeLabel()), "下降3位");
    server.queue(reply(10, 5000, 0, 5));
    auto same = open();
    EXPECT_TRUE(same->changeLabel()->isHidden());
    EXPECT_EQ(same->totalContentLabel()->text(), "");
}

TEST_F(StatisticsTest, AFailedCallStopsTheSweepAndShowsNoMadeUpTotal) {
    useClosedPort();
    auto s = open();
    EXPECT_EQ(s->getData(), -1);
    ui::testing::advance(0.5);
    EXPECT_FALSE(s->isRunning());
    // The ticker stays empty and does not show a zero, which would look like a real total.
    EXPECT_EQ(s->tickerLabel()->text(), "");
    EXPECT_EQ(ui::testing::findViewWithText("3455465", s->view().get()), nullptr);
}

TEST_F(StatisticsTest, LeavingBeforeTheUploadOrWhileItGoesAsksForNothing) {
    auto s = AddressStatisticsViewController::create();
    nav->pushViewController(s, false);
    // Still within the wait before the upload, though the sweep is already running. The screen is
    // pushed by hand because open() would run past this point.
    ui::testing::advance(1);
    EXPECT_TRUE(s->isRunning());
    s->goBack();
    // Makes 3 seconds in all, beyond the 2.1 after which open() expects the upload, so a timer
    // still alive would show itself here.
    ui::testing::advance(2);
    settle();
    EXPECT_TRUE(sent("API_CONTACT_UPLOAD").empty());
    EXPECT_TRUE(sent("API_ADDRESSLIST_STATISTICS").empty());
    EXPECT_FALSE(s->isRunning());

    // Gone after the first batch: the contacts still reach the server, the figures are not asked for.
    writeBook(numbered(221));
    auto listener = std::make_shared<BatchListener>();
    ContactDataSource::getSharedInstance()->addMessageListener(listener);
    auto leaving = AddressStatisticsViewController::create();
    // Holds the local variable by reference, which works because settle() below lets the batches
    // finish before the test returns.
    listener->afterFirst = [&leaving] { leaving->goBack(); };
    nav->pushViewController(leaving, false);
    ui::testing::advance(2.1);
    settle();
    EXPECT_EQ(calls(), "uu");
    EXPECT_NE(nav->topViewController(), leaving);
}

TEST_F(StatisticsTest, TheButtonOpensTheContactListAndThePushStopsTheSweep) {
    ReplyServer server(refusal());  // no reply applied: the sweep would go on
    service_testing::useServer(server.origin());
    auto s = open();
    EXPECT_TRUE(s->isRunning());
    tap(s->inviteButton());
    ui::testing::advance(0.5);
    EXPECT_TRUE(std::dynamic_pointer_cast<NewContactViewController>(top()));
    EXPECT_FALSE(s->isRunning());
}

TEST_F(StatisticsTest, TheShareTextEndsWithTheDownloadLink) {
    const std::string text = AddressStatisticsViewController::shareText();
    // rfind() from position 0 can match only at the very start, which makes this a test of the
    // prefix.
    EXPECT_EQ(text.rfind("云翼行记可以看我在小伙伴中的飞行排名啦", 0), 0u);
    // Compares the tail, as long as the link itself. In a text shorter than the link the
    // subtraction would wrap round and substr() would throw, which fails the test as well.
    EXPECT_EQ(text.substr(text.size() - ns::Settings::shared()->string("share.downloadURL").size()),
              ns::Settings::shared()->string("share.downloadURL"));
}

TEST_F(StatisticsTest, TheDeniedScreenSaysHowToAllowAccess) {
    auto denied = AddressDeniedViewController::create();
    // Pushed directly, so the access that SetUp() grants plays no part.
    push(denied);
    EXPECT_EQ(denied->title(), "行记友人");
    EXPECT_TRUE(ui::testing::findViewWithText("请到“设置-隐私-通讯录”中允许访问", denied->view().get()));
    shot("friends-denied");
}

}  // namespace community_testing
