#pragma once
// MFMailComposeViewController: a bar with "取消", the subject as its title
// ("新邮件" without one) and "发送"; under it an editable "收件人" field, the
// subject with "存草稿", the attachments' names and the body. "发送" works
// only while the field holds recipients, each a mail address (separated by
// commas, semicolons or blanks). Sending writes the mail as one RFC 5322 file
// (multipart/mixed, the body as UTF-8 text, each attachment in Base64 with
// the parameters of its type, such as a charset) to Library/Mail/Outbox/;
// saving writes it to Library/Mail/Drafts/. Either way the delegate then
// hears the result (a file that cannot be written is a failure, with the
// error) and dismisses the composer. Main thread.
//
// Mail can be sent when the setting "mail.fromAddress" names the sender.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ns/Data.h"
#include "ns/Error.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"
#include "ui/ViewController.h"

namespace mf {

enum class MailComposeResult { Cancelled = 0, Saved = 1, Sent = 2, Failed = 3 };

inline constexpr const char* kErrorDomain = "MFMailComposeErrorDomain";

class MailComposeViewController;

class MailComposeViewControllerDelegate {
public:
    virtual ~MailComposeViewControllerDelegate() = default;
    virtual void mailComposeControllerDidFinishWithResult(MailComposeViewController& controller,
                                                          MailComposeResult result, const ns::ErrorPtr& error) {
        (void)controller, (void)result, (void)error;
    }
};

struct MailAttachment {
    ns::Data data;
    std::string mimeType;
    std::string fileName;
};

// A message as a file holds it, read back with GMime.
struct MailMessage {
    std::string from;
    std::vector<std::string> to;
    std::string subject;
    std::string body;
    std::string bodyType;  // "text/html" or "text/plain"
    std::vector<MailAttachment> attachments;
};

class MailComposeViewController : public ui::ViewController {
public:
    static std::shared_ptr<MailComposeViewController> create();
    static bool canSendMail();

    void setSubject(std::string subject) { subject_ = std::move(subject); }
    void setToRecipients(std::vector<std::string> to);
    void setCcRecipients(std::vector<std::string> cc) { cc_ = std::move(cc); }
    void setMessageBody(std::string body, bool isHTML) {
        body_ = std::move(body);
        isHTML_ = isHTML;
    }
    void addAttachmentData(ns::Data data, std::string mimeType, std::string fileName);

    std::shared_ptr<MailComposeViewControllerDelegate> mailComposeDelegate() const { return delegate_.lock(); }
    void setMailComposeDelegate(std::weak_ptr<MailComposeViewControllerDelegate> d) { delegate_ = std::move(d); }

    const std::string& subject() const { return subject_; }
    const std::vector<std::string>& toRecipients() const { return to_; }
    // Recipients there are, and each is a mail address.
    bool canSend() const;
    // The addresses of a recipients text.
    static std::vector<std::string> recipientsOf(const std::string& text);
    const std::string& messageBody() const { return body_; }
    const std::vector<MailAttachment>& attachments() const { return attachments_; }

    // The buttons' actions.
    void send();
    void saveDraft();
    void cancel();

    // The RFC 5322 text of the mail as it stands.
    std::string messageText() const;
    static std::string outboxDirectory();
    static std::string draftsDirectory();
    // The files of a folder, oldest first.
    static std::vector<std::string> messageFiles(const std::string& directory);
    static std::optional<MailMessage> readMessage(const std::string& path);

    void viewDidLoad() override;

    const ui::ButtonPtr& sendButton() const { return sendButton_; }
    const ui::ButtonPtr& cancelButton() const { return cancelButton_; }
    const ui::LabelPtr& titleLabel() const { return titleLabel_; }
    const ui::TextFieldPtr& recipientsField() const { return recipientsField_; }

private:
    void finish(MailComposeResult result, const ns::ErrorPtr& error);
    void recipientsChanged();
    bool writeTo(const std::string& directory, ns::ErrorPtr& error) const;

    std::string subject_, body_;
    bool isHTML_ = false;
    std::vector<std::string> to_, cc_;
    std::vector<MailAttachment> attachments_;
    std::weak_ptr<MailComposeViewControllerDelegate> delegate_;
    ui::ButtonPtr sendButton_, cancelButton_, draftButton_;
    ui::LabelPtr titleLabel_;
    ui::TextFieldPtr recipientsField_;
};

using MailComposeViewControllerPtr = std::shared_ptr<MailComposeViewController>;

}  // namespace mf
