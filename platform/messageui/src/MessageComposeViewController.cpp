#include "mf/MessageComposeViewController.h"

#include "mf/MailComposeViewController.h"

#include <algorithm>

#include "ns/Date.h"
#include "ns/DateFormatter.h"
#include "ns/FileManager.h"
#include "ns/Sandbox.h"
#include "ns/Settings.h"
#include "ns/UUID.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/Label.h"

namespace mf {

namespace message_detail {

std::string trimmed(std::string s) {
    const auto first = s.find_first_not_of(" \t");
    const auto last = s.find_last_not_of(" \t");
    return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
}

// "a, b;c" -> {a, b, c}; a line break cannot get into the file's header.
std::vector<std::string> splitRecipients(const std::string& text) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : text + ",") {
        if (c == ',' || c == ';' || c == '\n' || c == '\r') {
            if (auto t = trimmed(cur); !t.empty()) out.push_back(t);
            cur.clear();
        } else {
            cur += c;
        }
    }
    return out;
}

std::string joined(const std::vector<std::string>& list) {
    std::string out;
    for (const auto& r : list) out += (out.empty() ? "" : ", ") + r;
    return out;
}

}  // namespace message_detail

std::shared_ptr<MessageComposeViewController> MessageComposeViewController::create() {
    auto c = std::make_shared<MessageComposeViewController>();
    c->init();
    return c;
}

bool MessageComposeViewController::canSendText() { return ns::Settings::shared()->boolean("sms.canSend"); }

std::string MessageComposeViewController::body() const { return bodyView_ ? bodyView_->text() : body_; }

std::vector<std::string> MessageComposeViewController::recipients() const {
    if (!recipientsField_) return recipients_;
    return message_detail::splitRecipients(recipientsField_->text());
}

std::string MessageComposeViewController::outboxDirectory() {
    return ns::pathByAppending(ns::libraryDirectory(), "Messages/Outbox");
}

std::vector<std::string> MessageComposeViewController::messageFiles() {
    return MailComposeViewController::messageFiles(outboxDirectory());
}

std::optional<TextMessage> MessageComposeViewController::readMessage(const std::string& path) {
    auto text = ns::FileManager::defaultManager()->readString(path);
    if (!text) return std::nullopt;
    const auto end = text->find("\n\n");
    if (end == std::string::npos) return std::nullopt;
    TextMessage m;
    std::size_t at = 0;
    while (at < end) {
        const auto nl = text->find('\n', at);
        const std::string line = text->substr(at, std::min(nl, end) - at);
        if (line.rfind("To:", 0) == 0) m.recipients = message_detail::splitRecipients(line.substr(3));
        at = std::min(nl, end) + 1;
    }
    m.body = text->substr(end + 2);
    return m;
}

void MessageComposeViewController::send() {
    const auto to = recipients();
    if (!canSendText() || to.empty()) {
        finish(MessageComposeResult::Failed);
        return;
    }
    auto fm = ns::FileManager::defaultManager();
    const std::string dir = outboxDirectory();
    const std::string path = ns::pathByAppending(dir, ns::UUID::create().UUIDString() + ".txt");
    const std::string text = "To: " + message_detail::joined(to) +
                             "\nDate: " + ns::formatDate(ns::Date::now(), "yyyy-MM-dd'T'HH:mm:ssZZZZZ") + "\n\n" +
                             body();
    const bool ok = fm->createDirectoryAtPath(dir, true) && fm->writeString(text, path, true);
    finish(ok ? MessageComposeResult::Sent : MessageComposeResult::Failed);
}

void MessageComposeViewController::cancel() { finish(MessageComposeResult::Cancelled); }

void MessageComposeViewController::finish(MessageComposeResult result) {
    // Held across the call: the delegate usually dismisses the composer.
    auto keep = std::static_pointer_cast<MessageComposeViewController>(shared_from_this());
    if (auto d = messageComposeDelegate()) d->messageComposeViewControllerDidFinishWithResult(*this, result);
}

void MessageComposeViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(ui::Color::whiteColor());
    const double w = root->bounds().size.width;
    auto weak = std::weak_ptr<MessageComposeViewController>(
        std::static_pointer_cast<MessageComposeViewController>(shared_from_this()));
    auto button = [&](const char* title, double x, void (MessageComposeViewController::*action)()) {
        auto b = ui::Button::buttonWithType(ui::ButtonType::System);
        b->setTitle(std::string(title), ui::ControlStateNormal);
        b->setFrame(cg::Rect{{x, 24}, {70, 32}});
        b->addTarget(
            [weak, action](ui::Control&, const ui::EventPtr&) {
                if (auto me = weak.lock()) ((*me).*action)();
            },
            ui::ControlEventTouchUpInside);
        root->addSubview(b);
    };
    button("取消", 8, &MessageComposeViewController::cancel);
    button("发送", w - 78, &MessageComposeViewController::send);
    auto title = ui::Label::createWithFrame({90, 24, w - 180, 32});
    title->setText("新信息");
    title->setFont(ui::Font::boldSystemFontOfSize(17));
    title->setTextAlignment(ui::TextAlignment::Center);
    root->addSubview(title);

    auto to = ui::Label::createWithFrame({12, 68, 62, 36});
    to->setText("收件人:");
    to->setFont(ui::Font::systemFontOfSize(15));
    to->setTextColor(ui::Color::fromRGB(0x8e8e93));
    root->addSubview(to);
    recipientsField_ = ui::TextField::createWithFrame({74, 68, w - 86, 36});
    recipientsField_->setFont(ui::Font::systemFontOfSize(15));
    recipientsField_->setKeyboardType(ui::KeyboardType::PhonePad);
    recipientsField_->setText(message_detail::joined(recipients_));
    recipientsField_->setPlaceholder("输入手机号码");
    root->addSubview(recipientsField_);
    auto line = ui::View::createWithFrame({0, 108, w, 0.5});
    line->setBackgroundColor(ui::Color::fromRGB(0xc8c7cc));
    root->addSubview(line);
    bodyView_ = ui::TextView::createWithFrame({8, 116, w - 16, 220});
    bodyView_->setFont(ui::Font::systemFontOfSize(16));
    bodyView_->setText(body_);
    root->addSubview(bodyView_);
}

}  // namespace mf
