#include "ui/Pasteboard.h"

#include "ns/NotificationCenter.h"
#include "ns/Singleton.h"

namespace ui {

ZEL_DEFINE_CLASS_NAMED(Pasteboard, "UIPasteboard")

namespace pasteboard_detail {
Pasteboard::DesktopClipboard& desktop() {
    static Pasteboard::DesktopClipboard clipboard;
    return clipboard;
}
}  // namespace pasteboard_detail

std::shared_ptr<Pasteboard> Pasteboard::generalPasteboard() {
    return ns::sharedInstance<Pasteboard>([] { return Pasteboard::create(); });
}

void Pasteboard::setDesktopClipboard(DesktopClipboard clipboard) {
    pasteboard_detail::desktop() = std::move(clipboard);
}

std::vector<std::string> Pasteboard::strings() const {
    // What was copied elsewhere on the desktop wins over what this program last put there.
    if (const auto& d = pasteboard_detail::desktop(); d.read)
        if (auto text = d.read(); text && !text->empty() && (strings_.empty() || *text != strings_.front()))
            return {*text};
    return strings_;
}

std::string Pasteboard::string() const {
    auto all = strings();
    return all.empty() ? std::string() : all.front();
}

void Pasteboard::setString(const std::string& text) { setStrings({text}); }

void Pasteboard::setStrings(std::vector<std::string> texts) {
    strings_ = std::move(texts);
    image_.reset();
    if (const auto& d = pasteboard_detail::desktop(); d.write)
        d.write(strings_.empty() ? std::string() : strings_.front());
    changed();
}

void Pasteboard::setImage(ImagePtr image) {
    image_ = std::move(image);
    strings_.clear();
    changed();
}

void Pasteboard::changed() {
    ++changeCount_;
    ns::NotificationCenter::defaultCenter()->postNotificationName(kPasteboardChangedNotification, self<Pasteboard>());
}

}  // namespace ui
