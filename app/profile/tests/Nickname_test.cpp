// The nickname screen keeps a name only when the server took it: a reply
// that succeeded with "status" 1 stores the trimmed name in the user record,
// closes the screen and, a second later, tells the screen that opened it to
// go on. Any other reply keeps the record and the screen, and says so.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/profile/UserInfo.h"
#include "app/profile/UserNickViewController.h"
#include "app/storage/LocalDataManager.h"
#include "app/testing/OddReplies.h"
#include "app/testing/ScreenTesting.h"
#include "ui/Testing.h"

namespace nickname_test {

using app_testing::CallCatcher;

class Opener : public ns::Object, public UserNickFromController {
    ZEL_OBJECT(Opener, ns::Object)
public:
    void pushToAddReview() override { ++told; }
    int told = 0;
};

class NicknameTest : public app_testing::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        ASSERT_TRUE(LocalDataManager::saveUserInfo(
            ns::Value::dictionary({{"puuid", "SIDNICK"}, {"pid", "10086"}, {"pnickname2", "旧昵称"}})));
    }
    static std::string nickName() {
        auto user = LocalDataManager::getActiveUser();
        return user ? user->nickName : std::string();
    }
};

TEST_F(NicknameTest, OnlyANameTheServerTookIsKept) {
    auto opener = Opener::create();
    auto nick = UserNickViewController::create();
    nick->setFromController(opener);
    push(nick);
    nick->save();
    EXPECT_EQ(takeAlert(), "请输入昵称");
    EXPECT_TRUE(sent("API_UPDATENICKNAME").empty());

    // Sent, but its reply does not come: the replies below answer it.
    useClosedPort();
    nick->nickField()->setText("  云上客 ");
    nick->save();
    settle();
    dismissAlerts();
    ASSERT_EQ(sent("API_UPDATENICKNAME").size(), 1u);
    EXPECT_EQ(sent("API_UPDATENICKNAME")[0]["nickname"].stringValue(), "云上客");

    const ns::Value taken = CallCatcher::envelope(ns::Value::dictionary({{"status", 1}}));
    auto cases = app_testing::oddReplies(taken);
    cases.push_back({"declined", CallCatcher::envelope(ns::Value::dictionary({{"status", 0}}))});
    cases.push_back({"refused", CallCatcher::envelope(ns::Value(), 1001, "昵称已被使用")});
    for (const auto& [what, reply] : cases) {
        if (what == "swapped leaves") continue;  // a status written as text is the status still
        app_testing::answer(*nick, UserNickViewController::kUpdateNickname, reply);
        EXPECT_EQ(takeAlert(), what == "refused" ? "昵称已被使用" : "未能设置用户昵称") << what;
        EXPECT_EQ(nickName(), "旧昵称") << what;
        EXPECT_EQ(top(), nick) << what;
    }

    app_testing::answer(*nick, UserNickViewController::kUpdateNickname, taken);
    EXPECT_EQ(nickName(), "云上客");
    EXPECT_NE(top(), nick);
    wait(1);
    EXPECT_EQ(opener->told, 1);
}

}  // namespace nickname_test

ZEL_DEFINE_CLASS(nickname_test::Opener)
