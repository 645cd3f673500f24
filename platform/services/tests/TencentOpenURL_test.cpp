// The QQ scheme's URLs, which any program may open any number of times.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "services/AlipaySDK.h"
#include "services/TencentOAuth.h"

namespace tencent_open_url_test {

struct Delegate : tencent::TencentSessionDelegate {
    int logins = 0;
    void tencentDidLogin() override { ++logins; }
};

// A thousand URLs from elsewhere: only the last is kept, and the pending
// authorisation still takes its own answer after them.
TEST(TencentOpenURL, OnlyTheLastURLIsKeptAndTheAuthorisationStillGetsItsAnswer) {
    auto delegate = std::make_shared<Delegate>();
    tencent::TencentOAuth::setInstalledForTesting(true);
    auto oauth = tencent::TencentOAuth::createWithAppId("1104", delegate);
    ASSERT_TRUE(oauth->authorize({"get_user_info"}, false));
    for (int i = 0; i < 1000; ++i) tencent::OAuth::HandleOpenURL("tencent9999://qzapp/auth#n=" + std::to_string(i));
    EXPECT_EQ(tencent::OAuth::lastHandledURL(), std::optional<std::string>("tencent9999://qzapp/auth#n=999"));
    EXPECT_EQ(delegate->logins, 0);

    const std::string answer = "tencent1104://qzapp/auth#access_token=T&openid=O&expires_in=60&state=" + oauth->state();
    EXPECT_TRUE(tencent::OAuth::HandleOpenURL(answer));
    EXPECT_EQ(tencent::OAuth::lastHandledURL(), std::optional<std::string>(answer));
    EXPECT_EQ(delegate->logins, 1);
    EXPECT_EQ(oauth->accessToken(), "T");
}

}  // namespace tencent_open_url_test
