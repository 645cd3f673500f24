#include "mf/MailComposeViewController.h"

#include <gmime/gmime.h>

#include <algorithm>
#include <mutex>

#include "ns/FileManager.h"
#include "ns/Sandbox.h"
#include "ns/Settings.h"
#include "ns/UUID.h"
#include "ui/Color.h"
#include "ui/Font.h"

namespace mf {
namespace mail_detail {

void initGMime() {
    static std::once_flag once;
    std::call_once(once, [] { g_mime_init(); });
}

std::string trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

struct MimeType {
    std::string type, subtype;
    std::vector<std::pair<std::string, std::string>> parameters;
};

// "type/subtype; name=value; ...". A bare subtype ("csv") is a text type;
// anything unknown is bytes.
MimeType splitType(const std::string& mime) {
    MimeType out;
    std::string rest = mime;
    const auto semicolon = rest.find(';');
    const std::string main = trimmed(rest.substr(0, semicolon));
    const auto slash = main.find('/');
    if (main.empty())
        out = {"application", "octet-stream", {}};
    else if (slash == std::string::npos)
        out = {"text", main, {}};
    else
        out = {main.substr(0, slash), main.substr(slash + 1), {}};
    rest = semicolon == std::string::npos ? std::string() : rest.substr(semicolon + 1);
    while (!rest.empty()) {
        const auto next = rest.find(';');
        const std::string item = trimmed(rest.substr(0, next));
        if (const auto eq = item.find('='); eq != std::string::npos && eq > 0)
            out.parameters.emplace_back(trimmed(item.substr(0, eq)), trimmed(item.substr(eq + 1)));
        rest = next == std::string::npos ? std::string() : rest.substr(next + 1);
    }
    return out;
}

bool isMailAddress(const std::string& a) {
    const auto at = a.find('@');
    return at != std::string::npos && at > 0 && at + 1 < a.size() && a.find('@', at + 1) == std::string::npos &&
           a.find_first_of(" \t<>\"") == std::string::npos;
}

std::string partText(GMimeObject* part) {
    if (!GMIME_IS_TEXT_PART(part)) return {};
    char* text = g_mime_text_part_get_text(GMIME_TEXT_PART(part));
    std::string out = text ? text : "";
    g_free(text);
    return out;
}

ns::Data partBytes(GMimePart* part) {
    GMimeDataWrapper* content = g_mime_part_get_content(part);
    if (!content) return {};
    GMimeStream* mem = g_mime_stream_mem_new();
    g_mime_data_wrapper_write_to_stream(content, mem);
    GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(mem));
    ns::Data out(bytes->data, bytes->data + bytes->len);
    g_object_unref(mem);
    return out;
}

std::vector<std::string> addresses(GMimeMessage* message, GMimeAddressType type) {
    std::vector<std::string> out;
    InternetAddressList* list = g_mime_message_get_addresses(message, type);
    for (int i = 0; list && i < internet_address_list_length(list); ++i) {
        InternetAddress* a = internet_address_list_get_address(list, i);
        if (INTERNET_ADDRESS_IS_MAILBOX(a))
            out.emplace_back(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(a)));
    }
    return out;
}

void addAddresses(GMimeMessage* message, GMimeAddressType type, const std::vector<std::string>& list) {
    for (const std::string& a : list) g_mime_message_add_mailbox(message, type, nullptr, a.c_str());
}

}  // namespace mail_detail

std::shared_ptr<MailComposeViewController> MailComposeViewController::create() {
    auto c = std::make_shared<MailComposeViewController>();
    c->init();
    return c;
}

bool MailComposeViewController::canSendMail() { return !ns::Settings::shared()->string("mail.fromAddress").empty(); }

void MailComposeViewController::setToRecipients(std::vector<std::string> to) {
    to_ = std::move(to);
    if (!recipientsField_) return;
    std::string text;
    for (const auto& r : to_) text += (text.empty() ? "" : ", ") + r;
    recipientsField_->setText(text);
    recipientsChanged();
}

std::vector<std::string> MailComposeViewController::recipientsOf(const std::string& text) {
    std::vector<std::string> out;
    std::string current;
    auto flush = [&] {
        if (!current.empty()) out.push_back(current);
        current.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Full-width "，" and "；" separate too.
        if (text.compare(i, 3, "，") == 0 || text.compare(i, 3, "；") == 0) {
            flush();
            i += 2;
        } else if (c == ',' || c == ';' || c == ' ' || c == '\t' || c == '\n') {
            flush();
        } else {
            current.push_back(c);
        }
    }
    flush();
    return out;
}

bool MailComposeViewController::canSend() const {
    return !to_.empty() && std::all_of(to_.begin(), to_.end(), mail_detail::isMailAddress);
}

void MailComposeViewController::recipientsChanged() {
    if (recipientsField_) to_ = recipientsOf(recipientsField_->text());
    if (sendButton_) sendButton_->setEnabled(canSend());
}

void MailComposeViewController::addAttachmentData(ns::Data data, std::string mimeType, std::string fileName) {
    attachments_.push_back({std::move(data), std::move(mimeType), std::move(fileName)});
}

std::string MailComposeViewController::outboxDirectory() {
    return ns::pathByAppending(ns::libraryDirectory(), "Mail/Outbox");
}

std::string MailComposeViewController::draftsDirectory() {
    return ns::pathByAppending(ns::libraryDirectory(), "Mail/Drafts");
}

std::string MailComposeViewController::messageText() const {
    using namespace mail_detail;
    initGMime();
    GMimeMessage* message = g_mime_message_new(TRUE);
    g_mime_message_add_mailbox(message, GMIME_ADDRESS_TYPE_FROM, nullptr,
                               ns::Settings::shared()->string("mail.fromAddress").c_str());
    addAddresses(message, GMIME_ADDRESS_TYPE_TO, to_);
    addAddresses(message, GMIME_ADDRESS_TYPE_CC, cc_);
    g_mime_message_set_subject(message, subject_.c_str(), "utf-8");
    GDateTime* now = g_date_time_new_now_local();
    g_mime_message_set_date(message, now);
    g_date_time_unref(now);
    const std::string id = ns::UUID::create().UUIDString() + "@zelvane.local";
    g_mime_message_set_message_id(message, id.c_str());

    GMimeMultipart* mixed = g_mime_multipart_new_with_subtype("mixed");
    GMimeTextPart* body = g_mime_text_part_new_with_subtype(isHTML_ ? "html" : "plain");
    g_mime_text_part_set_text(body, body_.c_str());
    g_mime_multipart_add(mixed, GMIME_OBJECT(body));
    g_object_unref(body);
    for (const MailAttachment& a : attachments_) {
        const MimeType mime = splitType(a.mimeType);
        GMimePart* part = g_mime_part_new_with_type(mime.type.c_str(), mime.subtype.c_str());
        for (const auto& [name, value] : mime.parameters)
            g_mime_object_set_content_type_parameter(GMIME_OBJECT(part), name.c_str(), value.c_str());
        GMimeStream* stream =
            g_mime_stream_mem_new_with_buffer(reinterpret_cast<const char*>(a.data.data()), a.data.size());
        GMimeDataWrapper* wrapper = g_mime_data_wrapper_new_with_stream(stream, GMIME_CONTENT_ENCODING_DEFAULT);
        g_mime_part_set_content(part, wrapper);
        g_mime_part_set_filename(part, a.fileName.c_str());
        g_mime_part_set_content_encoding(part, GMIME_CONTENT_ENCODING_BASE64);
        g_mime_multipart_add(mixed, GMIME_OBJECT(part));
        g_object_unref(wrapper);
        g_object_unref(stream);
        g_object_unref(part);
    }
    g_mime_message_set_mime_part(message, GMIME_OBJECT(mixed));
    g_object_unref(mixed);

    GMimeStream* out = g_mime_stream_mem_new();
    g_mime_object_write_to_stream(GMIME_OBJECT(message), nullptr, out);
    GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(out));
    std::string text(reinterpret_cast<const char*>(bytes->data), bytes->len);
    g_object_unref(out);
    g_object_unref(message);
    return text;
}

std::vector<std::string> MailComposeViewController::messageFiles(const std::string& directory) {
    auto fm = ns::FileManager::defaultManager();
    auto names = fm->contentsOfDirectoryAtPath(directory).value_or(std::vector<std::string>{});
    std::vector<std::pair<double, std::string>> dated;
    for (const std::string& n : names) {
        const std::string path = ns::pathByAppending(directory, n);
        auto attrs = fm->attributesOfItemAtPath(path);
        dated.emplace_back(attrs ? attrs->modificationDate.timeIntervalSince1970() : 0, path);
    }
    std::stable_sort(dated.begin(), dated.end());
    std::vector<std::string> out;
    for (auto& d : dated) out.push_back(std::move(d.second));
    return out;
}

std::optional<MailMessage> MailComposeViewController::readMessage(const std::string& path) {
    using namespace mail_detail;
    initGMime();
    auto bytes = ns::FileManager::defaultManager()->readData(path);
    if (!bytes) return std::nullopt;
    GMimeStream* stream =
        g_mime_stream_mem_new_with_buffer(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    GMimeParser* parser = g_mime_parser_new_with_stream(stream);
    GMimeMessage* message = g_mime_parser_construct_message(parser, nullptr);
    g_object_unref(parser);
    g_object_unref(stream);
    if (!message) return std::nullopt;
    MailMessage out;
    auto from = addresses(message, GMIME_ADDRESS_TYPE_FROM);
    if (!from.empty()) out.from = from[0];
    out.to = addresses(message, GMIME_ADDRESS_TYPE_TO);
    if (const char* s = g_mime_message_get_subject(message)) out.subject = s;
    GMimeObject* root = g_mime_message_get_mime_part(message);
    auto visit = [&out](GMimeObject* part) {
        GMimeContentType* ct = g_mime_object_get_content_type(part);
        char* type = g_mime_content_type_get_mime_type(ct);
        const std::string mime = type ? type : "";
        g_free(type);
        if (GMIME_IS_PART(part) && g_mime_part_is_attachment(GMIME_PART(part))) {
            const char* name = g_mime_part_get_filename(GMIME_PART(part));
            out.attachments.push_back({partBytes(GMIME_PART(part)), mime, name ? name : ""});
        } else if (GMIME_IS_TEXT_PART(part) && out.bodyType.empty()) {
            out.body = partText(part);
            out.bodyType = mime;
        }
    };
    if (GMIME_IS_MULTIPART(root)) {
        GMimeMultipart* mp = GMIME_MULTIPART(root);
        for (int i = 0; i < g_mime_multipart_get_count(mp); ++i) visit(g_mime_multipart_get_part(mp, i));
    } else if (root) {
        visit(root);
    }
    g_object_unref(message);
    return out;
}

bool MailComposeViewController::writeTo(const std::string& directory, ns::ErrorPtr& error) const {
    auto fm = ns::FileManager::defaultManager();
    const std::string path = ns::pathByAppending(directory, ns::UUID::create().UUIDString() + ".eml");
    if (fm->createDirectoryAtPath(directory, true) && fm->writeString(messageText(), path, true)) return true;
    error = std::make_shared<ns::Error>(kErrorDomain, 1, "the mail could not be written");
    return false;
}

void MailComposeViewController::send() {
    // Nobody to send it to: the button is off, and the composer stays.
    if (!canSend()) return;
    ns::ErrorPtr error;
    if (!canSendMail()) {
        finish(MailComposeResult::Failed, std::make_shared<ns::Error>(kErrorDomain, 2, "no mail account"));
        return;
    }
    const bool ok = writeTo(outboxDirectory(), error);
    finish(ok ? MailComposeResult::Sent : MailComposeResult::Failed, error);
}

void MailComposeViewController::saveDraft() {
    ns::ErrorPtr error;
    const bool ok = writeTo(draftsDirectory(), error);
    finish(ok ? MailComposeResult::Saved : MailComposeResult::Failed, error);
}

void MailComposeViewController::cancel() { finish(MailComposeResult::Cancelled, nullptr); }

void MailComposeViewController::finish(MailComposeResult result, const ns::ErrorPtr& error) {
    // Held across the call: the delegate usually dismisses the composer.
    auto keep = std::static_pointer_cast<MailComposeViewController>(shared_from_this());
    if (auto d = mailComposeDelegate()) d->mailComposeControllerDidFinishWithResult(*this, result, error);
}

void MailComposeViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(ui::Color::whiteColor());
    const double w = root->bounds().size.width;
    auto weak = std::weak_ptr<MailComposeViewController>(
        std::static_pointer_cast<MailComposeViewController>(shared_from_this()));
    auto line = [&](double y) {
        auto v = ui::View::create();
        v->setFrame(cg::Rect{{0, y}, {w, 0.5}});
        v->setBackgroundColor(ui::Color::colorWithWhite(0.8, 1));
        root->addSubview(v);
    };
    auto label = [&](const cg::Rect& frame, const std::string& text, const ui::FontPtr& font, double white) {
        auto l = ui::Label::create();
        l->setFrame(frame);
        l->setFont(font);
        l->setTextColor(ui::Color::colorWithWhite(white, 1));
        l->setText(text);
        root->addSubview(l);
        return l;
    };
    auto button = [&](const char* title, const cg::Rect& frame, void (MailComposeViewController::*action)()) {
        auto b = ui::Button::buttonWithType(ui::ButtonType::System);
        b->setTitle(std::string(title), ui::ControlStateNormal);
        b->setFrame(frame);
        b->addTarget(
            [weak, action](ui::Control&, const ui::EventPtr&) {
                if (auto me = weak.lock()) ((*me).*action)();
            },
            ui::ControlEventTouchUpInside);
        root->addSubview(b);
        return b;
    };

    // The bar: 取消, the subject as the title, 发送.
    auto bar = ui::View::create();
    bar->setFrame(cg::Rect{{0, 0}, {w, 64}});
    bar->setBackgroundColor(ui::Color::colorWithWhite(0.97, 1));
    root->addSubview(bar);
    line(64);
    titleLabel_ = label(cg::Rect{{76, 20}, {w - 152, 44}}, subject_.empty() ? "新邮件" : subject_,
                        ui::Font::boldSystemFontOfSize(17), 0);
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    cancelButton_ = button("取消", cg::Rect{{8, 26}, {60, 32}}, &MailComposeViewController::cancel);
    sendButton_ = button("发送", cg::Rect{{w - 68, 26}, {60, 32}}, &MailComposeViewController::send);
    sendButton_->titleLabel()->setFont(ui::Font::boldSystemFontOfSize(17));

    const auto font = ui::Font::systemFontOfSize(15);
    double y = 64;
    label(cg::Rect{{12, y}, {64, 44}}, "收件人:", font, 0.55);
    recipientsField_ = ui::TextField::create();
    recipientsField_->setFrame(cg::Rect{{76, y}, {w - 88, 44}});
    recipientsField_->setFont(font);
    recipientsField_->setKeyboardType(ui::KeyboardType::EmailAddress);
    recipientsField_->addTarget(
        [weak](ui::Control&, const ui::EventPtr&) {
            if (auto me = weak.lock()) me->recipientsChanged();
        },
        ui::ControlEventEditingChanged);
    root->addSubview(recipientsField_);
    y += 44;
    line(y);
    label(cg::Rect{{12, y}, {48, 44}}, "主题:", font, 0.55);
    label(cg::Rect{{60, y}, {w - 60 - 84, 44}}, subject_, font, 0);
    draftButton_ = button("存草稿", cg::Rect{{w - 80, y + 6}, {68, 32}}, &MailComposeViewController::saveDraft);
    y += 44;
    line(y);
    std::string files;
    for (const auto& a : attachments_) files += (files.empty() ? "" : ", ") + a.fileName;
    label(cg::Rect{{12, y}, {48, 44}}, "附件:", font, 0.55);
    label(cg::Rect{{60, y}, {w - 72, 44}}, files, font, 0);
    y += 44;
    line(y);
    // The body shows as text: tags are left out.
    std::string plain;
    bool inTag = false;
    for (char c : body_) {
        if (c == '<')
            inTag = true;
        else if (c == '>')
            inTag = false;
        else if (!inTag)
            plain += c;
    }
    auto body = label(cg::Rect{{12, y + 8}, {w - 24, 120}}, plain, font, 0);
    body->setNumberOfLines(0);
    body->setFrame(cg::Rect{{12, y + 8}, {w - 24, body->sizeThatFits({w - 24, 1e6}).height}});
    setToRecipients(to_);
}

}  // namespace mf
