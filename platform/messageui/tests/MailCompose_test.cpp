#include <gtest/gtest.h>

#include <cstdlib>

#include "mf/MailComposeViewController.h"
#include "ns/FileManager.h"
#include "ns/Sandbox.h"
#include "ns/Settings.h"
#include "ui/Testing.h"
#include "ui/Window.h"

namespace mail_compose_test {

class Recorder : public mf::MailComposeViewControllerDelegate {
public:
    void mailComposeControllerDidFinishWithResult(mf::MailComposeViewController&, mf::MailComposeResult r,
                                                  const ns::ErrorPtr& e) override {
        results.push_back(r);
        error = e;
    }
    std::vector<mf::MailComposeResult> results;
    ns::ErrorPtr error;
};

std::shared_ptr<mf::MailComposeViewController> composer(const std::shared_ptr<Recorder>& recorder) {
    auto c = mf::MailComposeViewController::create();
    c->setMailComposeDelegate(recorder);
    c->setSubject("行程统计");
    c->setToRecipients({"friend@example.com"});
    c->setMessageBody("<H1>您的行程已成功导出到邮箱附件</H1>", true);
    c->addAttachmentData(ns::dataFromString("a,\"b,c\"\r\n"), "text/csv; charset=gb18030", "Output.csv");
    return c;
}

TEST(MailCompose, SentMailIsAnRfc5322FileWithItsAttachment) {
    ASSERT_TRUE(mf::MailComposeViewController::canSendMail());
    auto recorder = std::make_shared<Recorder>();
    auto c = composer(recorder);
    c->send();
    ASSERT_EQ(recorder->results, std::vector<mf::MailComposeResult>{mf::MailComposeResult::Sent});
    auto files = mf::MailComposeViewController::messageFiles(mf::MailComposeViewController::outboxDirectory());
    ASSERT_EQ(files.size(), 1u);
    auto text = ns::FileManager::defaultManager()->readString(files[0]);
    ASSERT_TRUE(text);
    for (const char* header : {"From: ", "To: ", "Subject: ", "Date: ", "Message-Id: ", "MIME-Version: 1.0",
                               "charset=gb18030"})
        EXPECT_NE(text->find(header), std::string::npos) << header;

    auto mail = mf::MailComposeViewController::readMessage(files[0]);
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->subject, "行程统计");
    EXPECT_EQ(mail->to, std::vector<std::string>{"friend@example.com"});
    EXPECT_EQ(mail->from, ns::Settings::shared()->string("mail.fromAddress"));
    EXPECT_EQ(mail->bodyType, "text/html");
    EXPECT_EQ(mail->body, "<H1>您的行程已成功导出到邮箱附件</H1>");
    ASSERT_EQ(mail->attachments.size(), 1u);
    EXPECT_EQ(mail->attachments[0].mimeType, "text/csv");
    EXPECT_EQ(mail->attachments[0].fileName, "Output.csv");
    EXPECT_EQ(ns::stringFromData(mail->attachments[0].data), "a,\"b,c\"\r\n");
}

TEST(MailCompose, SendingNeedsAnEditableRecipientAndTheBarNamesTheMail) {
    ASSERT_TRUE(mf::MailComposeViewController::canSendMail());
    auto recorder = std::make_shared<Recorder>();
    auto c = mf::MailComposeViewController::create();
    c->setMailComposeDelegate(recorder);
    c->setSubject("行程统计");
    auto window = ui::Window::create();
    window->makeKeyAndVisible();
    ui::setRootViewController(*window, c);
    ui::testing::advance(0.1);
    EXPECT_EQ(c->titleLabel()->text(), "行程统计");
    ASSERT_TRUE(c->recipientsField());
    EXPECT_FALSE(c->sendButton()->isEnabled());
    // Without a recipient nothing is sent and nothing is reported.
    c->send();
    EXPECT_TRUE(recorder->results.empty());
    EXPECT_TRUE(mf::MailComposeViewController::messageFiles(mf::MailComposeViewController::outboxDirectory()).empty());

    // Typed into the field: texts that are not addresses keep 发送 off.
    ASSERT_TRUE(ui::testing::tap(*c->recipientsField()));
    for (const auto& [typed, sendable] : std::vector<std::pair<std::string, bool>>{
             {"friend", false}, {"@example.com", false}, {"a@b@example.com", false}, {"friend@example.com", true}}) {
        c->recipientsField()->setText("");
        ASSERT_TRUE(ui::testing::typeText(typed));
        EXPECT_EQ(c->sendButton()->isEnabled(), sendable) << typed;
    }
    ASSERT_TRUE(ui::testing::typeText("，me@example.cn"));
    EXPECT_EQ(c->toRecipients(), (std::vector<std::string>{"friend@example.com", "me@example.cn"}));
    if (const char* dir = std::getenv("ZEL_SHOTS_DIR"))
        ui::testing::renderToPNG(*window, std::string(dir) + "/mail-composer.png");
    ASSERT_TRUE(ui::testing::tap(*c->sendButton()));
    ASSERT_EQ(recorder->results, std::vector<mf::MailComposeResult>{mf::MailComposeResult::Sent});
    auto files = mf::MailComposeViewController::messageFiles(mf::MailComposeViewController::outboxDirectory());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(mf::MailComposeViewController::readMessage(files[0])->to,
              (std::vector<std::string>{"friend@example.com", "me@example.cn"}));
    // A mail without a subject is a new mail in the bar.
    auto untitled = mf::MailComposeViewController::create();
    ui::setRootViewController(*window, untitled);
    ui::testing::advance(0.1);
    EXPECT_EQ(untitled->titleLabel()->text(), "新邮件");
    window->setHidden(true);
}

TEST(MailCompose, CancelSaveAndAFailedWrite) {
    auto recorder = std::make_shared<Recorder>();
    auto c = composer(recorder);
    c->cancel();
    c->saveDraft();
    EXPECT_EQ(recorder->results,
              (std::vector<mf::MailComposeResult>{mf::MailComposeResult::Cancelled, mf::MailComposeResult::Saved}));
    EXPECT_TRUE(mf::MailComposeViewController::messageFiles(mf::MailComposeViewController::outboxDirectory()).empty());
    EXPECT_EQ(mf::MailComposeViewController::messageFiles(mf::MailComposeViewController::draftsDirectory()).size(), 1u);

    // A file where the outbox should be: the mail fails and says why.
    auto fm = ns::FileManager::defaultManager();
    ASSERT_TRUE(fm->writeString("x", mf::MailComposeViewController::outboxDirectory(), true));
    c->send();
    EXPECT_EQ(recorder->results.back(), mf::MailComposeResult::Failed);
    EXPECT_TRUE(recorder->error);
}

}  // namespace mail_compose_test
