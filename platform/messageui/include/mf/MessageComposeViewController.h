#pragma once
// MFMessageComposeViewController: a screen with the recipients (a field the
// person may fill), the message (editable) and the buttons "取消" and
// "发送". Sending writes the message as a small UTF-8 file to
// Library/Messages/Outbox/ (a "To:" line, a "Date:" line, a blank line, the
// text); the delegate then hears the result (a file that cannot be written,
// or no recipient, is a failure) and dismisses the composer. Main thread.
//
// Text can be sent when the setting "sms.canSend" is true.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/Button.h"
#include "ui/TextField.h"
#include "ui/TextView.h"
#include "ui/ViewController.h"

namespace mf {

// MessageComposeResult.
enum class MessageComposeResult { Cancelled = 0, Sent = 1, Failed = 2 };

class MessageComposeViewController;

class MessageComposeViewControllerDelegate {
public:
    virtual ~MessageComposeViewControllerDelegate() = default;
    virtual void messageComposeViewControllerDidFinishWithResult(MessageComposeViewController& controller,
                                                                 MessageComposeResult result) = 0;
};

// A sent message as its file holds it.
struct TextMessage {
    std::vector<std::string> recipients;
    std::string body;
};

class MessageComposeViewController : public ui::ViewController {
public:
    static std::shared_ptr<MessageComposeViewController> create();
    static bool canSendText();
    static bool canSendSubject() { return false; }
    static bool canSendAttachments() { return false; }

    // Before the screen shows; afterwards what the person typed counts.
    void setBody(std::string body) { body_ = std::move(body); }
    void setRecipients(std::vector<std::string> recipients) { recipients_ = std::move(recipients); }
    std::string body() const;
    std::vector<std::string> recipients() const;

    std::shared_ptr<MessageComposeViewControllerDelegate> messageComposeDelegate() const { return delegate_.lock(); }
    void setMessageComposeDelegate(std::weak_ptr<MessageComposeViewControllerDelegate> d) { delegate_ = std::move(d); }

    // The buttons' actions.
    void send();
    void cancel();

    static std::string outboxDirectory();
    // The files of the outbox, oldest first.
    static std::vector<std::string> messageFiles();
    static std::optional<TextMessage> readMessage(const std::string& path);

    void viewDidLoad() override;

private:
    void finish(MessageComposeResult result);

    std::string body_;
    std::vector<std::string> recipients_;
    std::weak_ptr<MessageComposeViewControllerDelegate> delegate_;
    ui::TextFieldPtr recipientsField_;
    std::shared_ptr<ui::TextView> bodyView_;
};

using MessageComposeViewControllerPtr = std::shared_ptr<MessageComposeViewController>;

}  // namespace mf
