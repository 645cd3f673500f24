// The address-book upload: batches of 220 from one reading of the book, the
// friends of every batch kept, the two files and the marker, a new upload
// after a completed one, refusals; the contact records and the book reader.
#include <utility>

#include "FriendsTestSupport.h"
#include "app/community/ContactStub.h"
#include "app/community/S2cFriendsStub.h"
#include "ns/FileManager.h"
#include "ns/KeyedArchiver.h"

namespace community_testing {

// Hears the friend lists and whether "contact.txt" was there at each.
class FriendsListener : public IDataSourceListener {
public:
    void refreshUI(const ns::Value& data) override {
        // Both records are taken before the hook runs, because a hook may rewrite the book or
        // start another upload.
        sizes.push_back(data.count());
        contactFileThen.push_back(ns::FileManager::defaultManager()->fileExistsAtPath(ContactDataSource::contactFilePath()));
        if (onRefresh) onRefresh();
    }
    std::vector<std::size_t> sizes;
    std::vector<bool> contactFileThen;
    // Optional. It runs inside the notification, between the answer to one batch and the end of
    // the upload, which lets a test step in halfway.
    std::function<void()> onRefresh;
};

// Fixture for the uploader, with a listener registered before each test. As the session's answers
// echo the batch, the number of friends expected equals the number of contacts sent. The member
// keeps the listener alive for the whole test.
class ContactsTest : public FriendsTest {
protected:
    void SetUp() override {
        FriendsTest::SetUp();
        // The sample answers this session with the batch's own contacts as friends.
        logIn("SIDCONTACTECHO");
        listener = std::make_shared<FriendsListener>();
        ContactDataSource::getSharedInstance()->addMessageListener(listener);
    }
    // Sizes of the batches sent, in order.
    std::vector<std::size_t> batches() const {
        // Counts each upload call recorded since the test began, including refused ones, so a test
        // that loops has to cut off the earlier calls itself.
        std::vector<std::size_t> out;
        for (const auto& p : sent("API_CONTACT_UPLOAD")) out.push_back(p["c2sContactStub"].count());
        return out;
    }
    // Starts the shared uploader and waits until nothing is on its way. One call covers all
    // batches of an upload, as each follows the answer to the one before.
    void upload() {
        ContactDataSource::getSharedInstance()->upload();
        ui::testing::advance(0.1);
        settle();
    }
    std::shared_ptr<FriendsListener> listener;
};

TEST_F(ContactsTest, BatchesOf220FromOneReadingWithTheFriendsOfEveryBatchKept) {
    struct Case {
        int people;
        std::vector<std::size_t> batches;
    };
    // Sizes around the limit: an empty book still sends one empty batch, exactly 220 sends no
    // empty one after it, and 441 = 220 + 220 + 1 needs three.
    for (const Case& c : {Case{0, {0}}, Case{1, {1}}, Case{220, {220}}, Case{221, {220, 1}}, Case{441, {220, 220, 1}}}) {
        SCOPED_TRACE(c.people);
        // Each case needs a fresh uploader, no "contact.txt" and no marker, or the file and marker
        // checks would pass on what the previous case left. The new instance knows no listeners,
        // so one is registered again.
        ContactDataSource::releaseInstance();
        ns::FileManager::defaultManager()->removeItemAtPath(ContactDataSource::contactFilePath());
        ns::UserDefaults::standardUserDefaults()->removeObjectForKey("contactUpdateCount");
        listener = std::make_shared<FriendsListener>();
        ContactDataSource::getSharedInstance()->addMessageListener(listener);
        const std::size_t before = sent("API_CONTACT_UPLOAD").size();
        writeBook(numbered(c.people));
        upload();

        std::vector<std::size_t> mine = batches();
        // Calls pile up over the cases. For 221 people the three batches of the cases before are
        // cut off, which leaves {220, 1}.
        mine.erase(mine.begin(), mine.begin() + static_cast<long>(before));
        EXPECT_EQ(mine, c.batches);
        auto ds = ContactDataSource::getSharedInstance();
        EXPECT_TRUE(ds->isUploadFinished());
        EXPECT_EQ(ds->leftCount(), 0);
        EXPECT_EQ(ds->uploadTimes(), static_cast<long>(c.batches.size()));
        // Friends of every batch; the listeners hear after each one.
        EXPECT_EQ(ds->dataArray().size(), static_cast<std::size_t>(c.people));
        std::vector<std::size_t> heard;
        std::size_t sum = 0;
        // Running totals, since listeners get all friends so far and not just the batch's: for 441
        // people 220, 440, 441.
        for (auto b : c.batches) heard.push_back(sum += b);
        EXPECT_EQ(listener->sizes, heard);
        // "contact.txt" and the marker once the last batch is answered.
        std::vector<bool> fileThen(c.batches.size(), false);
        // Only the last notification may find the file, so it has to be written before the
        // listeners hear of the last batch. Every case has at least one batch, so back() is valid.
        fileThen.back() = true;
        EXPECT_EQ(listener->contactFileThen, fileThen);
        EXPECT_EQ(ContactDataSource::readContactFile().size(), static_cast<std::size_t>(c.people));
        EXPECT_EQ(defaultText("contactUpdateCount"), "1");
        ASSERT_TRUE(ContactDataSource::readFriendFile());
        EXPECT_EQ(ContactDataSource::readFriendFile()->size(), static_cast<std::size_t>(c.people));
    }
}

// A finished upload must not leave the next one with nothing to send: the second run starts from
// the first person again.
TEST_F(ContactsTest, ASecondUploadAfterACompletedOneSendsTheBookAgain) {
    writeBook(numbered(3));
    upload();
    upload();
    EXPECT_EQ(batches(), (std::vector<std::size_t>{3, 3}));
    EXPECT_EQ(sent("API_CONTACT_UPLOAD").back()["c2sContactStub"][0]["mobile"].stringValue(), "13700000000");
}

TEST_F(ContactsTest, ABookChangedBetweenBatchesDoesNotShiftTheBatches) {
    writeBook(numbered(221));
    // Swaps the book once the first batch is answered. A second reading would have "联系人 221" at
    // position 220; the batch has to carry "联系人 220", so batches are cut from the reading taken at
    // the start.
    listener->onRefresh = [this] { writeBook(numbered(221, 1)); };  // the first person goes, another comes
    upload();
    ASSERT_EQ(batches(), (std::vector<std::size_t>{220, 1}));
    EXPECT_EQ(sent("API_CONTACT_UPLOAD").back()["c2sContactStub"][0]["name"].stringValue(), "联系人 220");
    const auto stored = ContactDataSource::readContactFile();
    ASSERT_EQ(stored.size(), 221u);
    // The stored file follows that first reading too, although the book has changed by now.
    EXPECT_EQ(stored.front()->name(), "联系人 0");
}

TEST_F(ContactsTest, ARefusedBatchShowsTheAlertChangesNothingAndIsSentAgain) {
    auto book = numbered(220);
    book.push_back({"最后", "一位", "13999999999"});  // the sample refuses the batch that starts here
    writeBook(book);
    // Replaces the echo session of SetUp with one under which the batch of 220 passes and the last
    // person's is refused.
    logIn("SIDCONTACTREFUSE");
    upload();
    EXPECT_EQ(alertText(), "上传失败");  // the server's reason
    ASSERT_FALSE(alerts().empty());
    EXPECT_EQ(alerts().back()->title(), "上传通讯录");
    dismissAlerts();
    auto ds = ContactDataSource::getSharedInstance();
    // The accepted batch stays counted and one contact is left. Without the whole book accepted,
    // "contact.txt" must not appear.
    EXPECT_EQ(ds->uploadTimes(), 1);
    EXPECT_EQ(ds->leftCount(), 1);
    EXPECT_FALSE(ns::FileManager::defaultManager()->fileExistsAtPath(ContactDataSource::contactFilePath()));
    logIn("SIDCONTACTECHO");
    upload();
    // The second upload takes up at the refused contact instead of sending the first 220 again,
    // and the friends of both runs add up to 221.
    EXPECT_EQ(batches(), (std::vector<std::size_t>{220, 1, 1}));
    EXPECT_EQ(sent("API_CONTACT_UPLOAD").back()["c2sContactStub"][0]["mobile"].stringValue(), "13999999999");
    EXPECT_TRUE(ds->isUploadFinished());
    EXPECT_EQ(ds->dataArray().size(), 221u);
}

TEST_F(ContactsTest, ChosenContactsGoInBatchesAndALaterUploadTakesOverAfterTheBatchInFlight) {
    using End = ContactDataSource::UploadEnd;
    writeBook(numbered(441));
    auto ds = ContactDataSource::getSharedInstance();
    const auto book = ds->getAllContacts();
    std::vector<End> first, second;
    bool asked = false;
    listener->onRefresh = [&] {
        // True from the second notification on. Without it the second upload's own notification
        // would start yet another upload, and so on without end.
        if (std::exchange(asked, true)) return;
        // Start 438 and count 3 pick the last three of 441 people. The call comes while the first
        // upload still has 221 contacts to send; those are dropped, its callback hears Cancelled,
        // and the batches are 220 and 3.
        ds->uploadContacts(ContactDataSource::getContactsByRange(438, 3, book), book,
                           [&](End how) { second.push_back(how); });
    };
    ds->uploadContacts(book, book, [&](End how) { first.push_back(how); });
    settle();
    EXPECT_EQ(first, (std::vector<End>{End::Cancelled}));
    EXPECT_EQ(second, (std::vector<End>{End::Accepted}));
    EXPECT_EQ(batches(), (std::vector<std::size_t>{220, 3}));
    EXPECT_EQ(sent("API_CONTACT_UPLOAD").back()["c2sContactStub"][0]["mobile"].stringValue(), "13700000438");
    // "contact.txt" records the book the chosen contacts came from.
    EXPECT_EQ(ContactDataSource::readContactFile().size(), 441u);
    EXPECT_EQ(defaultText("contactUpdateCount"), "1");

    // A refusal and a failure are told too.
    std::vector<End> ends;
    auto two = ContactDataSource::getContactsByRange(0, 1, book);
    two.push_back(ContactStub::createWithNameMobile("最后 一位", "13999999999"));
    logIn("SIDCONTACTREFUSE");
    // A count of 0 gives an empty list, which is still sent and accepted, even in the refusing
    // session: the sample refuses just the batch that starts with 13999999999.
    ds->uploadContacts(ContactDataSource::getContactsByRange(0, 0, book), book, [&](End how) { ends.push_back(how); });
    settle();
    ds->uploadContacts({ContactStub::createWithNameMobile("最后 一位", "13999999999")}, book,
                       [&](End how) { ends.push_back(how); });
    settle();
    dismissAlerts();
    // With the port closed there is no answer at all, which has to be told as Failed and not as
    // Refused.
    useClosedPort();
    ds->uploadContacts(two, book, [&](End how) { ends.push_back(how); });
    settle();
    EXPECT_EQ(ends, (std::vector<End>{End::Accepted, End::Refused, End::Failed}));
}

TEST_F(ContactsTest, AnUndecidedAccessIsAskedAndTheUploadGoesOnWithoutWaiting) {
    ab::AddressBook::setAuthorizationStatus(ab::AuthorizationStatus::NotDetermined);
    writeBook(numbered(2));
    upload();
    EXPECT_EQ(batches(), (std::vector<std::size_t>{2}));
    // With access denied the book reads as empty, yet the upload still goes out as one batch of 0.
    ab::AddressBook::setAuthorizationStatus(ab::AuthorizationStatus::Denied);
    upload();
    EXPECT_EQ(batches(), (std::vector<std::size_t>{2, 0}));
}

TEST_F(ContactsTest, AFailedCallChangesNoCounter) {
    writeBook(numbered(2));
    useClosedPort();
    upload();
    auto ds = ContactDataSource::getSharedInstance();
    // Nothing was accepted, so the count stays at 0. The uploading flag has to be cleared as well,
    // or the uploader would still count as busy after the failure.
    EXPECT_EQ(ds->uploadTimes(), 0);
    EXPECT_FALSE(ds->isUploading());
    EXPECT_FALSE(ns::FileManager::defaultManager()->fileExistsAtPath(ContactDataSource::contactFilePath()));
}

TEST(ContactRecords, NamesAndNumbersFromTheBook) {
    struct Case {
        ab::Person person;
        std::string name, mobile;
    };
    auto person = [](std::string family, std::string given, std::vector<std::string> numbers) {
        ab::Person p;
        p.lastName = std::move(family);
        p.firstName = std::move(given);
        for (auto& n : numbers) p.phones.push_back({"mobile", std::move(n)});
        return p;
    };
    // The name is family and given name with a space just when both are there. The number is the
    // first one alone, with "+86" cut out wherever it stands and other non-digits dropped:
    // "139+860013" becomes 1390013.
    const std::vector<Case> cases = {
        {person("王", "小明", {"+86 138-0013-8000", "010-1234"}), "王 小明", "13800138000"},
        {person("", "Tom", {"(010) 6234 5678"}), "Tom", "01062345678"},
        {person("Smith", "", {"139+860013"}), "Smith", "1390013"},
        {person("", "", {}), "", ""},
    };
    for (const auto& c : cases) {
        auto stub = ContactStub::createWithPerson(c.person);
        EXPECT_EQ(stub->name(), c.name);
        EXPECT_EQ(stub->mobile(), c.mobile);
    }
    // The same name with another number counts as a different contact.
    EXPECT_TRUE(ContactStub::createWithNameMobile("a", "1")->isEqualTo(*ContactStub::createWithNameMobile("a", "1")));
    EXPECT_FALSE(ContactStub::createWithNameMobile("a", "1")->isEqualTo(*ContactStub::createWithNameMobile("a", "2")));
}

TEST_F(FriendsTest, APersonWithoutNameOrNumberIsStillSent) {
    writeBook({{"王", "小明", "+86 138-0013-8000"}, {"", "", ""}});
    const auto all = ContactDataSource::getSharedInstance()->getAllContacts();
    // The blank person keeps a place in the list, so batch sizes and positions count such entries
    // too.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1]->name(), "");
    EXPECT_EQ(all[1]->mobile(), "");
}

TEST_F(FriendsTest, TheFriendFileKeepsSevenFieldsAndNotTheLoginOrNickName) {
    auto f = S2cFriendsStub::createWithDictionary(friendEntry("90001", "张 三", "13900139001"));
    EXPECT_EQ(f->isuser(), 1);
    ASSERT_TRUE(f->addDate());
    // Writes and reads back through the real file, then compares field by field. The last two
    // checks expect empty texts because those names are not part of what is stored.
    ASSERT_TRUE(ContactDataSource::writeFriendFile({f}));
    const auto back = ContactDataSource::readFriendFile();
    ASSERT_TRUE(back && back->size() == 1);
    const auto& r = *back->front();
    EXPECT_EQ(r.ID(), "90001");
    EXPECT_EQ(r.clientId(), "c90001");
    EXPECT_EQ(r.name(), "张 三");
    EXPECT_EQ(r.mobile(), "13900139001");
    EXPECT_EQ(r.isuser(), 1);
    EXPECT_EQ(r.addDate(), f->addDate());
    EXPECT_EQ(r.logonName(), "");
    EXPECT_EQ(r.nickName(), "");
}

TEST(ContactRecords, AddDatesAsTextOrMillisecondsElseNone) {
    // The text is taken as time at UTC+8: 08:00 on 2 January there is midnight UTC, 86400 seconds
    // after the epoch. The other two are milliseconds, 86400000 / 1000 = 86400, as text and as a
    // number.
    EXPECT_EQ(S2cFriendsStub::parseAddDate(ns::Value("1970-01-02 08:00:00"))->timeIntervalSince1970(), 86400);
    EXPECT_EQ(S2cFriendsStub::parseAddDate(ns::Value("86400000"))->timeIntervalSince1970(), 86400);
    EXPECT_EQ(S2cFriendsStub::parseAddDate(ns::Value(86400000))->timeIntervalSince1970(), 86400);
    // Text that is no date and a missing value both give null, so callers have to check before
    // using the result.
    EXPECT_FALSE(S2cFriendsStub::parseAddDate(ns::Value("昨天")));
    EXPECT_FALSE(S2cFriendsStub::parseAddDate(ns::Value()));
}

}  // namespace community_testing
