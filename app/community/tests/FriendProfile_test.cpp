// The friend card: its texts, the head photo from the cache or the server,
// and a cache file named only after the user asked for.
#include <filesystem>
#include <fstream>

#include "FriendsTestSupport.h"
#include "ZelCore/Utils/FileUtil.h"
#include "app/community/NewViewController.h"
#include "ns/Bundle.h"
#include "ns/Crypto.h"
#include "ns/FileManager.h"
#include "ns/Json.h"
#include "ui/ImageView.h"

namespace community_testing {

// Opens the friend card from a fixed dictionary in which only the logon name and the city vary,
// then checks it from three sides: the label texts, the API_ACCOUNT_GETHEAD calls recorded, and
// the .jpg files found on disk. The logon name decides both whom the request asks for and where
// the photo is cached, so a test that needs a prepared cache must write it before open(). Tests of
// bad replies open "zhaomin", whose card keeps the default photo, and hand their replies straight
// to downloadSuccess().
class FriendProfileTest : public FriendsTest {
protected:
    std::shared_ptr<NewViewController> open(const std::string& logonName, const std::string& city = "PEK") {
        auto card = NewViewController::create();
        card->setMyDic(ns::Value::dictionary({{"cname", "张 三"},
                                              {"cmobile", "13900139001"},
                                              {"cert", 1280},
                                              {"certclass", "金卡会员"},
                                              {"city", ns::Value(city)},
                                              {"mail", "zhangsan@example.com"},
                                              {"cnickName", "三哥"},
                                              {"logonName", ns::Value(logonName)}}));
        push(card);
        return card;
    }
    // Rests on imageNamed() giving an equal image each time it is asked for the same name.
    static bool isDefaultPhoto(const NewViewController& card) {
        return card.photo_up()->image() == ui::Image::imageNamed("account_photo.png");
    }
    // Walks the whole home directory and not just the photo folder, so a file written astray below
    // it shows up too. The order of the walk is unspecified, so callers compare with no more than
    // one path.
    static std::vector<std::string> tmpFiles() {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::recursive_directory_iterator(ns::homeDirectory()))
            if (e.is_regular_file() && e.path().extension() == ".jpg") out.push_back(e.path().string());
        return out;
    }
};

TEST_F(FriendProfileTest, TheCardShowsTheDetails) {
    auto card = open("13900139001");
    EXPECT_EQ(card->title(), "行记友人");
    EXPECT_EQ(card->nameLabel()->text(), "张 三");
    EXPECT_EQ(card->pointsLabel()->text(), "积分：1280  等级：金卡会员");
    // An ASSERT, because the lines below index the labels and must not run on a shorter list.
    ASSERT_EQ(card->valueLabels().size(), 4u);
    EXPECT_EQ(card->valueLabels()[0]->text(), "13900139001");
    EXPECT_FALSE(card->valueLabels()[1]->text().empty());
    EXPECT_EQ(card->valueLabels()[2]->text(), "zhangsan@example.com");
    EXPECT_EQ(card->valueLabels()[3]->text(), "三哥");
    shot("friend-card");
    // A city the reference data does not know leaves the address empty.
    EXPECT_EQ(open("13900139001", "XXX")->valueLabels()[1]->text(), "");
}

TEST_F(FriendProfileTest, ThePhotoIsFetchedOnceAndThenReadFromTheCache) {
    auto card = open("13900139001");
    ASSERT_EQ(sent("API_ACCOUNT_GETHEAD").size(), 1u);
    const ns::Value asked = sent("API_ACCOUNT_GETHEAD")[0];
    EXPECT_EQ(asked["headUserId"].stringValue(), "13900139001");
    EXPECT_EQ(asked["isOther"], ns::Value(1));
    EXPECT_EQ(asked["row"].stringValue(), "");
    EXPECT_FALSE(isDefaultPhoto(*card));
    EXPECT_TRUE(FileUtil::fileExist(FileUtil::userPhotoFolder("13900139001")));
    auto again = open("13900139001");
    // The calls add up over the whole test, so a count still at 1 means the second card sent none.
    EXPECT_EQ(sent("API_ACCOUNT_GETHEAD").size(), 1u);
    EXPECT_FALSE(isDefaultPhoto(*again));
}

TEST_F(FriendProfileTest, AReplyNamingAnotherPathWritesOnlyTheAskedUsersFile) {
    // The sample answers 13900139002 with the uid "../../Documents/evil".
    open("13900139002");
    // Comparing the full list proves two things at once: the asked user's file was written, and no
    // other .jpg lies under the home directory.
    EXPECT_EQ(tmpFiles(), std::vector<std::string>{FileUtil::userPhotoFolder("13900139002")});
    EXPECT_FALSE(FileUtil::fileExist(ns::documentsDirectory() + "/evil.jpg"));
}

TEST_F(FriendProfileTest, ANameThatIsNoNumberIsCachedUnderItsDigest) {
    // "../x" would climb out of the folder if used as it stands; its MD5 in hex holds no
    // separators or dots. A name made of digits is used unchanged.
    EXPECT_EQ(NewViewController::photoPath("../x"), FileUtil::userPhotoFolder(ns::crypto::md5Hex("../x")));
    EXPECT_EQ(NewViewController::photoPath("13900139001"), FileUtil::userPhotoFolder("13900139001"));
    auto card = open("zhaomin");  // the sample has no photo for it
    // The digest names only the file: the server is still asked for the plain logon name.
    EXPECT_EQ(sent("API_ACCOUNT_GETHEAD").back()["headUserId"].stringValue(), "zhaomin");
    EXPECT_TRUE(isDefaultPhoto(*card));
    EXPECT_TRUE(tmpFiles().empty());
}

TEST_F(FriendProfileTest, AnEmptyCachedPhotoShowsTheDefaultAndAsksNothing) {
    // No card has run yet, so the photo's folder may not exist.
    std::filesystem::create_directories(std::filesystem::path(FileUtil::userPhotoFolder("13900139001")).parent_path());
    // A file of zero bytes still counts as a cache hit. Without it the card would ask the server,
    // hence the ASSERT.
    ASSERT_TRUE(ns::FileManager::defaultManager()->writeData({}, FileUtil::userPhotoFolder("13900139001"), true));
    auto card = open("13900139001");
    EXPECT_TRUE(sent("API_ACCOUNT_GETHEAD").empty());
    EXPECT_TRUE(isDefaultPhoto(*card));
}

TEST_F(FriendProfileTest, BytesThatMakeNoPictureOrAreTooManyAreNotKept) {
    auto card = open("zhaomin");
    card->downloadSuccess(ns::Value::dictionary({{"code", 0}, {"data", ns::Value::array({1, 2, 3})}}));
    // One element over the limit, the shortest list that is too long.
    ns::Array many(NewViewController::kMaxPhotoBytes + 1, ns::Value(0));
    card->downloadSuccess(ns::Value::dictionary({{"code", 0}, {"data", ns::Value(many)}}));
    card->downloadSuccess(ns::Value::dictionary({{"code", 1}}));
    EXPECT_TRUE(isDefaultPhoto(*card));
    EXPECT_TRUE(tmpFiles().empty());
}

// The image service's "code" is read as the reply codes are: text or null there is no success.
TEST_F(FriendProfileTest, APictureComesOnlyWithACodeThatReadsZero) {
    std::ifstream in(ns::Bundle::mainBundle()->resourcePath() + "/sample-replies/API_ACCOUNT_GETHEAD.json");
    const auto file = ns::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    ASSERT_TRUE(file);
    const ns::Value picture = (*file)["cases"][0]["reply"]["data"];
    // If the sample's layout changed, the refusals below would pass merely for want of a picture;
    // this stops the test first.
    ASSERT_TRUE(picture.isArray());
    auto reply = [&](ns::Value code) {
        ns::Value r = ns::Value::dictionary({{"data", picture}});
        // An absent code leaves the key out altogether, while a null one is stored under it; both
        // forms are tried below.
        if (!code.isAbsent()) r.set("code", code);
        return r;
    };
    auto card = open("zhaomin");
    // "0.5" is among them because cutting it to a whole number would give 0, which is success.
    for (const auto& refused : {reply("abc"), reply(ns::Value::null()), reply(ns::Value()), reply("0.5")}) {
        card->downloadSuccess(refused);
        EXPECT_TRUE(isDefaultPhoto(*card));
    }
    // A "presp" beside the code, where one comes, must say success too: a
    // refusal, or one without its code.
    for (const ns::Value& presp : {ns::Value::dictionary({{"perrcode", 9999}}), ns::Value::dictionary({{"pdata", 1}}),
                                   ns::Value::dictionary({{"perrcode", ns::Value::null()}})}) {
        // The code here says success and the picture is good, so only the "presp" can be the
        // reason for a refusal.
        ns::Value withPresp = reply(0);
        withPresp.set("presp", presp);
        card->downloadSuccess(withPresp);
        EXPECT_TRUE(isDefaultPhoto(*card));
    }
    EXPECT_TRUE(tmpFiles().empty());
    // The same bytes on the same card are accepted with code 0, which shows that the codes caused
    // the refusals above and that those left the card able to take a photo.
    card->downloadSuccess(reply(0));
    EXPECT_FALSE(isDefaultPhoto(*card));
}

}  // namespace community_testing
