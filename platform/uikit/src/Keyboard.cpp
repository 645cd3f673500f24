#include "ui/Keyboard.h"

#include <charconv>

#include "ns/Dispatch.h"
#include "ns/NotificationCenter.h"
#include "ns/Singleton.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/TextField.h"
#include "ui/TextView.h"

ZEL_DEFINE_CLASS_NAMED(ui::Keyboard, "UIKeyboard")

namespace ui {

namespace keyboard_detail {

constexpr long kCurve = 7;

// Skips blanks and the expected character.
bool expect(std::string_view& s, char c) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    if (s.empty() || s.front() != c) return false;
    s.remove_prefix(1);
    return true;
}

bool number(std::string_view& s, double& out) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    if (r.ec != std::errc()) return false;
    s.remove_prefix(static_cast<std::size_t>(r.ptr - s.data()));
    return true;
}

std::string format(double v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Three rows of letter keys and a bottom row, in the iOS 7 light look.
ViewPtr keysView(double width) {
    auto v = View::createWithFrame({0, 0, width, Keyboard::kHeight});
    v->setBackgroundColor(Color::fromRGB(0xd1d5db));
    const char* rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    double keyW = (width - 6) / 10 - 6, keyH = 39;
    for (int r = 0; r < 3; ++r) {
        std::string_view row = rows[r];
        double total = static_cast<double>(row.size()) * (keyW + 6) - 6;
        double x = (width - total) / 2;
        for (char c : row) {
            auto key = Label::createWithFrame({x, 11 + r * 54.0, keyW, keyH});
            key->setText(std::string(1, c));
            key->setTextAlignment(TextAlignment::Center);
            key->setFont(Font::systemFontOfSize(20));
            key->setBackgroundColor(Color::whiteColor());
            key->layer()->setCornerRadius(5);
            key->setClipsToBounds(true);
            v->addSubview(key);
            x += keyW + 6;
        }
    }
    auto space = Label::createWithFrame({width / 4, 173, width / 2, keyH});
    space->setText("空格");
    auto ret = Label::createWithFrame({width * 3 / 4 + 6, 173, width / 4 - 12, keyH});
    ret->setText("换行");
    for (auto& k : {space, ret}) {
        k->setTextAlignment(TextAlignment::Center);
        k->setFont(Font::systemFontOfSize(16));
        k->setBackgroundColor(Color::whiteColor());
        k->layer()->setCornerRadius(5);
        k->setClipsToBounds(true);
        v->addSubview(k);
    }
    return v;
}

}  // namespace keyboard_detail

ViewPtr Keyboard::makeKeysView(double width) { return keyboard_detail::keysView(width); }

std::shared_ptr<Keyboard> Keyboard::shared() {
    return ns::sharedInstance<Keyboard>([] { return Keyboard::create(); });
}

void Keyboard::install() {
    auto kb = shared();
    auto centre = ns::NotificationCenter::defaultCenter();
    if (kb->centre_ == centre.get()) return;
    kb->centre_ = centre.get();
    std::weak_ptr<Keyboard> weak = kb;
    auto begin = [weak](const ns::Notification& n) {
        if (auto k = weak.lock()) k->inputDidBeginEditing(n.object);
    };
    auto end = [weak](const ns::Notification&) {
        if (auto k = weak.lock()) k->inputDidEndEditing();
    };
    centre->addObserver(kb, kTextFieldTextDidBeginEditingNotification, begin);
    centre->addObserver(kb, kTextViewTextDidBeginEditingNotification, begin);
    centre->addObserver(kb, kTextFieldTextDidEndEditingNotification, end);
    centre->addObserver(kb, kTextViewTextDidEndEditingNotification, end);
}

cg::Rect Keyboard::rectShown() const {
    cg::Rect s = Screen::mainScreen()->bounds();
    return {0, s.size.height - height_, s.size.width, height_};
}

cg::Rect Keyboard::rectHidden() const {
    cg::Rect s = Screen::mainScreen()->bounds();
    return {0, s.size.height, s.size.width, height_};
}

cg::Rect Keyboard::frame() const { return shown_ ? rectShown() : rectHidden(); }

std::string Keyboard::stringFromRect(const cg::Rect& r) {
    using keyboard_detail::format;
    return "{{" + format(r.origin.x) + ", " + format(r.origin.y) + "}, {" + format(r.size.width) + ", " +
           format(r.size.height) + "}}";
}

std::optional<cg::Rect> Keyboard::rectFromString(std::string_view s) {
    using keyboard_detail::expect;
    using keyboard_detail::number;
    cg::Rect r;
    if (!expect(s, '{') || !expect(s, '{') || !number(s, r.origin.x) || !expect(s, ',') || !number(s, r.origin.y) ||
        !expect(s, '}') || !expect(s, ',') || !expect(s, '{') || !number(s, r.size.width) || !expect(s, ',') ||
        !number(s, r.size.height) || !expect(s, '}') || !expect(s, '}'))
        return std::nullopt;
    return r;
}

void Keyboard::post(const char* name, const cg::Rect& from, const cg::Rect& to) {
    ns::Value info = ns::Value::dictionary({
        {kKeyboardFrameBeginUserInfoKey, ns::Value(stringFromRect(from))},
        {kKeyboardFrameEndUserInfoKey, ns::Value(stringFromRect(to))},
        {kKeyboardAnimationDurationUserInfoKey, ns::Value(kAnimationDuration)},
        {kKeyboardAnimationCurveUserInfoKey, ns::Value(keyboard_detail::kCurve)},
    });
    ns::NotificationCenter::defaultCenter()->postNotificationName(name, nullptr, info);
}

void Keyboard::makeWindow() {
    if (window_) return;
    window_ = Window::createWithFrame(rectHidden());
    window_->setWindowLevel(WindowLevelStatusBar - 1);
    keys_ = keyboard_detail::keysView(rectHidden().size.width);
}

bool Keyboard::takeContent(const ns::ObjectPtr& input) {
    makeWindow();
    ViewPtr inputView, accessory;
    if (auto f = std::dynamic_pointer_cast<TextField>(input)) {
        inputView = f->inputView();
        accessory = f->inputAccessoryView();
    } else if (auto v = std::dynamic_pointer_cast<TextView>(input)) {
        inputView = v->inputView();
        accessory = v->inputAccessoryView();
    }
    ViewPtr content = inputView ? inputView : keys_;
    const double width = Screen::mainScreen()->bounds().size.width;
    const double accessoryHeight = accessory ? accessory->frame().size.height : 0;
    const double contentHeight = inputView ? inputView->frame().size.height : kHeight;
    if (content_ != content) {
        if (content_) content_->removeFromSuperview();
        content_ = content;
        window_->addSubview(content_);
    }
    if (accessory_ != accessory) {
        if (accessory_) accessory_->removeFromSuperview();
        accessory_ = accessory;
        if (accessory_) window_->addSubview(accessory_);
    }
    if (accessory_) accessory_->setFrame({0, 0, width, accessoryHeight});
    content_->setFrame({0, accessoryHeight, width, contentHeight});
    const double height = accessoryHeight + contentHeight;
    const bool changed = height != height_;
    height_ = height;
    return changed;
}

void Keyboard::inputDidBeginEditing(const ns::ObjectPtr& input) {
    hidePending_ = false;
    const cg::Rect before = frame();
    const bool changed = takeContent(input);
    if (!shown_) {
        show();
    } else if (changed) {
        // Another input took over with views of another height: the
        // keyboard is announced again at its new frame.
        const cg::Rect to = rectShown();
        post(kKeyboardWillChangeFrameNotification, before, to);
        post(kKeyboardWillShowNotification, before, to);
        window_->setFrame(to);
        post(kKeyboardDidChangeFrameNotification, before, to);
        post(kKeyboardDidShowNotification, before, to);
    }
}

void Keyboard::inputDidEndEditing() {
    // Another input taking over begins editing right after this one ends.
    hidePending_ = true;
    std::weak_ptr<Keyboard> weak = self<Keyboard>();
    ns::dispatchAsync(ns::mainQueue(), [weak] {
        auto k = weak.lock();
        if (k && k->hidePending_) {
            k->hidePending_ = false;
            if (k->shown_) k->hide();
        }
    });
}

void Keyboard::show() {
    makeWindow();
    shown_ = true;
    cg::Rect from = rectHidden(), to = rectShown();
    window_->setFrame(from);  // the height may differ from the last showing
    post(kKeyboardWillChangeFrameNotification, from, to);
    post(kKeyboardWillShowNotification, from, to);
    // Showing a window would make it key; the text input's window stays key.
    window_->setHidden(false);
    WindowPtr w = window_;
    std::weak_ptr<Keyboard> weak = self<Keyboard>();
    View::animateWithDuration(
        kAnimationDuration, 0, ViewAnimationOptionCurveEaseOut, [w, to] { w->setFrame(to); },
        [weak, from, to](bool) {
            auto k = weak.lock();
            if (!k || !k->shown_) return;
            k->post(kKeyboardDidChangeFrameNotification, from, to);
            k->post(kKeyboardDidShowNotification, from, to);
        });
}

void Keyboard::hide() {
    shown_ = false;
    cg::Rect from = rectShown(), to = rectHidden();
    post(kKeyboardWillChangeFrameNotification, from, to);
    post(kKeyboardWillHideNotification, from, to);
    WindowPtr w = window_;
    std::weak_ptr<Keyboard> weak = self<Keyboard>();
    View::animateWithDuration(
        kAnimationDuration, 0, ViewAnimationOptionCurveEaseIn, [w, to] { w->setFrame(to); },
        [weak, w, from, to](bool) {
            auto k = weak.lock();
            if (!k || k->shown_) return;
            w->setHidden(true);
            k->post(kKeyboardDidChangeFrameNotification, from, to);
            k->post(kKeyboardDidHideNotification, from, to);
        });
}

}  // namespace ui
