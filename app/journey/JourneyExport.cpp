#include "app/journey/JourneyExport.h"

#include <optional>

#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "ns/FileManager.h"
#include "ns/Sandbox.h"
#include "ns/String.h"
#include "ui/ViewController.h"

std::string JourneyExport::csvField(const std::string& value) {
    std::string v = value;
    // A spreadsheet would run these as a formula (a tab or a carriage return
    // before one is skipped by some, so they count too).
    if (!v.empty() && (v[0] == '=' || v[0] == '+' || v[0] == '-' || v[0] == '@' || v[0] == '\t' || v[0] == '\r'))
        v.insert(0, 1, '\'');
    if (v.find_first_of(",\"\r\n") == std::string::npos) return v;
    std::string out = "\"";
    for (char c : v) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string JourneyExport::writeFile(const std::string& text) {
    const std::string path = ns::pathByAppending(ns::documentsDirectory(), kFileName);
    auto bytes = ns::gb18030Data(text);
    auto fm = ns::FileManager::defaultManager();
    if (!bytes || !fm->createDirectoryAtPath(ns::documentsDirectory(), true) || !fm->writeData(*bytes, path, true))
        return "";
    return path;
}

void JourneyExport::mail(ui::ViewController& presenter, const std::string& path,
                         std::weak_ptr<mf::MailComposeViewControllerDelegate> delegate) {
    if (path.empty() || !mf::MailComposeViewController::canSendMail()) return;
    auto bytes = ns::FileManager::defaultManager()->readData(path);
    if (!bytes) return;
    auto composer = mf::MailComposeViewController::create();
    composer->setMailComposeDelegate(std::move(delegate));
    composer->setMessageBody("<H1>您的行程已成功导出到邮箱附件，您可以将此邮件发送至任一邮箱获取附件</H1>", true);
    composer->setSubject("行程统计");
    // The file is GB 18030, as spreadsheets here read it.
    composer->addAttachmentData(*bytes, "text/csv; charset=gb18030", kFileName);
    presenter.presentViewController(composer, true);
}

void JourneyExport::mailFinished(mf::MailComposeViewController& controller, mf::MailComposeResult result) {
    const char* message = nullptr;
    switch (result) {
        case mf::MailComposeResult::Saved:
            message = "邮件保存成功！";
            break;
        case mf::MailComposeResult::Sent:
            message = "邮件发送成功！";
            break;
        case mf::MailComposeResult::Failed:
            message = "邮件发送失败，请稍后再试！";
            break;
        default:
            break;
    }
    // The composer itself: the stack it was shown over may be its presenter
    // rather than the screen.
    controller.dismissViewControllerAnimated(true);
    if (message) UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, std::string(message), {}, "确定");
}
