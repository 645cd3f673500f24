#include <gtest/gtest.h>

#include "mf/MessageComposeViewController.h"
#include "ns/FileManager.h"
#include "ns/Settings.h"
#include "ui/Testing.h"
#include "ui/Window.h"

namespace message_compose_test {

class Recorder : public mf::MessageComposeViewControllerDelegate {
public:
    void messageComposeViewControllerDidFinishWithResult(mf::MessageComposeViewController& c,
                                                         mf::MessageComposeResult r) override {
        results.push_back(r);
        c.dismissViewControllerAnimated(true);
    }
    std::vector<mf::MessageComposeResult> results;
};

struct Composer : ::testing::Test {
    ui::WindowPtr window = ui::Window::create();
    ui::ViewControllerPtr root = ui::ViewController::create();
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();

    Composer() {
        window->makeKeyAndVisible();
        ui::setRootViewController(*window, root);
    }
    mf::MessageComposeViewControllerPtr show(std::vector<std::string> to, std::string body) {
        auto c = mf::MessageComposeViewController::create();
        c->setMessageComposeDelegate(recorder);
        c->setRecipients(std::move(to));
        c->setBody(std::move(body));
        root->presentViewController(c, true);
        ui::testing::advance(0.5);
        return c;
    }
    void tap(const char* text) {
        auto v = ui::testing::findViewWithText(text);
        ASSERT_TRUE(v) << text;
        ui::testing::tap(*v);
        ui::testing::advance(0.5);
    }
};

TEST_F(Composer, SentMessageIsAFileInTheOutbox) {
    ASSERT_TRUE(mf::MessageComposeViewController::canSendText());
    show({"13800138000"}, "我在云翼行记分享了航班 CA1501，\n一起看看吧");
    EXPECT_TRUE(ui::testing::findViewWithText("新信息"));
    tap("发送");
    ASSERT_EQ(recorder->results, std::vector<mf::MessageComposeResult>{mf::MessageComposeResult::Sent});
    auto files = mf::MessageComposeViewController::messageFiles();
    ASSERT_EQ(files.size(), 1u);
    auto m = mf::MessageComposeViewController::readMessage(files[0]);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->recipients, std::vector<std::string>{"13800138000"});
    EXPECT_EQ(m->body, "我在云翼行记分享了航班 CA1501，\n一起看看吧");

    // No recipient given: the person types two into the field.
    auto c = show({}, "邀请码 ZV88");
    tap("取消");
    EXPECT_EQ(recorder->results.back(), mf::MessageComposeResult::Cancelled);
    c = show({}, "邀请码 ZV88");
    tap("发送");
    EXPECT_EQ(recorder->results.back(), mf::MessageComposeResult::Failed);
    c = show({}, "邀请码 ZV88");
    tap("输入手机号码");
    ASSERT_TRUE(ui::testing::typeText("10086; 13900001111"));
    tap("发送");
    EXPECT_EQ(recorder->results.back(), mf::MessageComposeResult::Sent);
    files = mf::MessageComposeViewController::messageFiles();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(mf::MessageComposeViewController::readMessage(files[1])->recipients,
              (std::vector<std::string>{"10086", "13900001111"}));
}

TEST_F(Composer, WithoutTextMessagingOrAnOutboxSendingFails) {
    ns::Settings::shared()->setOverride("sms.canSend", ns::Value(false));
    EXPECT_FALSE(mf::MessageComposeViewController::canSendText());
    show({"10086"}, "x");
    tap("发送");
    ns::Settings::shared()->setOverride("sms.canSend", ns::Value(true));
    // A file where the outbox should be.
    const std::string outbox = mf::MessageComposeViewController::outboxDirectory();
    auto fm = ns::FileManager::defaultManager();
    ASSERT_TRUE(fm->createDirectoryAtPath(outbox.substr(0, outbox.rfind('/')), true));
    ASSERT_TRUE(fm->writeString("x", outbox, true));
    show({"10086"}, "x");
    tap("发送");
    EXPECT_EQ(recorder->results, (std::vector<mf::MessageComposeResult>{mf::MessageComposeResult::Failed,
                                                                        mf::MessageComposeResult::Failed}));
}

}  // namespace message_compose_test
