/*
 * Shows a message box with optional text fields and buttons, centred in a dimmed alert-level
 * window of its own. Setters change the stored texts, indices or fields and call rebuild, which
 * recreates the buttons and lays everything out at once through layoutContent. Showing remembers
 * the key window, and dismissing gives key status back to it. A button tap goes through
 * clickButtonAtIndex, so the delegate hears of the click first, then of the coming dismissal, then
 * of the finished one.
 */
#include "ui/AlertView.h"

#include <algorithm>

#include "ui/Application.h"
#include "ui/Font.h"
#include "ui/Screen.h"

ZEL_DEFINE_CLASS_NAMED(ui::AlertView, "UIAlertView", [](auto& c) {
    c.property("title", &ui::AlertView::title, &ui::AlertView::setTitle);
    c.property("message", &ui::AlertView::message, &ui::AlertView::setMessage);
})

namespace ui {

namespace alert_view_detail {

constexpr double kPadding = 16;
constexpr double kButtonHeight = 44;
constexpr double kFieldHeight = 29;

Color tint() { return Color::colorWithRed(0, 122 / 255.0, 1); }
Color hairline() { return Color::colorWithWhite(0, 0.2); }

}  // namespace alert_view_detail

std::shared_ptr<AlertView> AlertView::createWithTitle(std::string title, std::string message,
                                                      std::weak_ptr<AlertViewDelegate> delegate,
                                                      std::optional<std::string> cancelButtonTitle,
                                                      std::vector<std::string> otherButtonTitles) {
    auto a = createWithFrame({0, 0, kWidth, 100});
    a->title_ = std::move(title);
    a->message_ = std::move(message);
    a->delegate_ = std::move(delegate);
    // Cancel comes first here, so with a cancel title the other buttons start at index 1; without
    // one they start at 0.
    if (cancelButtonTitle) {
        a->buttonTitles_.push_back(std::move(*cancelButtonTitle));
        a->cancelIndex_ = 0;
    }
    for (auto& t : otherButtonTitles) a->buttonTitles_.push_back(std::move(t));
    a->rebuild();
    return a;
}

void AlertView::initWithFrame(const cg::Rect& frame) {
    View::initWithFrame(frame);
    setBackgroundColor(Color::colorWithWhite(0.97));
    layer()->setCornerRadius(7);
    setClipsToBounds(true);
    titleLabel_ = Label::createWithFrame(cg::RectZero);
    titleLabel_->setFont(Font::boldSystemFontOfSize(17));
    titleLabel_->setTextAlignment(TextAlignment::Center);
    titleLabel_->setNumberOfLines(0);
    titleLabel_->setBackgroundColor(std::nullopt);
    messageLabel_ = Label::createWithFrame(cg::RectZero);
    messageLabel_->setFont(Font::systemFontOfSize(13));
    messageLabel_->setTextAlignment(TextAlignment::Center);
    messageLabel_->setNumberOfLines(0);
    messageLabel_->setBackgroundColor(std::nullopt);
    addSubview(titleLabel_);
    addSubview(messageLabel_);
}

void AlertView::setTitle(std::string title) {
    title_ = std::move(title);
    rebuild();
}

void AlertView::setMessage(std::string message) {
    message_ = std::move(message);
    rebuild();
}

// Appends, so indices already given out stay valid; the returned index is the one the delegate
// will receive for this button.
long AlertView::addButtonWithTitle(std::string title) {
    buttonTitles_.push_back(std::move(title));
    rebuild();
    return numberOfButtons() - 1;
}

std::string AlertView::buttonTitleAtIndex(long index) const {
    if (index < 0 || index >= numberOfButtons()) return {};
    return buttonTitles_[static_cast<std::size_t>(index)];
}

void AlertView::setCancelButtonIndex(long index) {
    // An index outside the present buttons clears the role, so the button has to exist before this
    // is called.
    cancelIndex_ = index >= 0 && index < numberOfButtons() ? index : -1;
    rebuild();
}

long AlertView::firstOtherButtonIndex() const {
    for (long i = 0; i < numberOfButtons(); ++i)
        if (i != cancelIndex_) return i;
    return -1;
}

// Discards the present fields with whatever was typed in them, even when the style does not
// change, so it belongs before the alert is shown and before callers fetch a field.
void AlertView::setAlertViewStyle(AlertViewStyle style) {
    style_ = style;
    for (auto& f : fields_) f->removeFromSuperview();
    fields_.clear();
    auto field = [this](const char* placeholder, bool secure) {
        auto f = TextField::createWithFrame(cg::RectZero);
        f->setBorderStyle(TextBorderStyle::None);
        f->layer()->setBorderWidth(0.5);
        f->layer()->setBorderColor(Color::colorWithWhite(0, 0.25));
        f->setBackgroundColor(Color::whiteColor());
        f->setFont(Font::systemFontOfSize(13));
        f->setPlaceholder(placeholder);
        f->setSecureTextEntry(secure);
        addSubview(f);
        fields_.push_back(f);
    };
    switch (style) {
        case AlertViewStyle::Default:
            break;
        case AlertViewStyle::SecureTextInput:
            field("", true);
            break;
        case AlertViewStyle::PlainTextInput:
            field("", false);
            break;
        case AlertViewStyle::LoginAndPasswordInput:
            // The order is what callers rely on: textFieldAtIndex gives the name field at 0 and
            // the password field at 1.
            field("登录名", false);
            field("密码", true);
            break;
    }
    rebuild();
}

std::shared_ptr<TextField> AlertView::textFieldAtIndex(long index) const {
    if (index < 0 || index >= static_cast<long>(fields_.size())) return nullptr;
    return fields_[static_cast<std::size_t>(index)];
}

// Makes all buttons and separators anew, since font and captured index depend on position. Needs
// the labels from initWithFrame, and leaves the text fields as they are.
void AlertView::rebuild() {
    for (auto& b : buttons_) b->removeFromSuperview();
    for (auto& s : separators_) s->removeFromSuperview();
    buttons_.clear();
    separators_.clear();
    titleLabel_->setText(title_);
    messageLabel_->setText(message_);
    // The alert owns its buttons, so their actions hold it weakly to avoid a cycle.
    std::weak_ptr<AlertView> weak = self<AlertView>();
    for (long i = 0; i < numberOfButtons(); ++i) {
        auto b = Button::buttonWithType(ButtonType::System);
        b->setTitle(buttonTitleAtIndex(i), ControlStateNormal);
        b->setTitleColor(alert_view_detail::tint(), ControlStateNormal);
        b->setTitleColor(alert_view_detail::tint().colorWithAlphaComponent(0.3), ControlStateHighlighted);
        b->titleLabel()->setFont(i == cancelIndex_ ? Font::boldSystemFontOfSize(17) : Font::systemFontOfSize(17));
        b->addTarget(
            [weak, i] {
                if (auto a = weak.lock()) a->clickButtonAtIndex(i);
            },
            ControlEventTouchUpInside);
        addSubview(b);
        buttons_.push_back(b);
    }
    // One separator above the buttons, one between each pair.
    std::size_t count = buttons_.empty() ? 0 : buttons_.size();
    // Made after the buttons so that the lines lie on top of them. There is one per button, which
    // lets layoutContent take separators_[k] for row k.
    for (std::size_t i = 0; i < count; ++i) {
        auto s = View::createWithFrame(cg::RectZero);
        s->setBackgroundColor(alert_view_detail::hairline());
        addSubview(s);
        separators_.push_back(s);
    }
    layoutContent(true);
}

// Walks down the alert with a running y and returns the full height; with apply false no frame is
// changed, though the labels' hidden flags still are. With a title 20 high, a message 16 high, no
// fields and two buttons, y goes 20, 44, 60, 80, 124.
double AlertView::layoutContent(bool apply) {
    using namespace alert_view_detail;
    double w = kWidth - 2 * kPadding;
    double y = kPadding + 4;
    if (!title_.empty()) {
        // The height offered is far more than a text needs, so only the width makes it wrap.
        cg::Size s = titleLabel_->sizeThatFits({w, 1e4});
        if (apply) titleLabel_->setFrame({kPadding, y, w, s.height});
        y += s.height + 4;
    }
    if (!message_.empty()) {
        cg::Size s = messageLabel_->sizeThatFits({w, 1e4});
        if (apply) messageLabel_->setFrame({kPadding, y, w, s.height});
        y += s.height;
    }
    titleLabel_->setHidden(title_.empty());
    messageLabel_->setHidden(message_.empty());
    if (!fields_.empty()) y += 12;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        // A second field moves up by half a point so that its top border covers the first one's
        // bottom border. Two fields therefore take 57.5, not 58.
        if (apply) fields_[i]->setFrame({kPadding, y - (i ? 0.5 : 0), w, kFieldHeight});
        y += kFieldHeight - (i ? 0.5 : 0);
    }
    y += kPadding + 4;
    // Two buttons side by side (cancel on the left); otherwise rows, cancel last.
    std::vector<long> order;
    // Holds button indices in display order. With cancel at 0, two buttons give 0, 1 and three
    // give 1, 2, 0; with cancel at 1, two buttons give 1, 0.
    for (long i = 0; i < numberOfButtons(); ++i)
        if (i != cancelIndex_) order.push_back(i);
    bool sideBySide = buttons_.size() == 2;
    if (cancelIndex_ >= 0) {
        if (sideBySide)
            order.insert(order.begin(), cancelIndex_);
        else
            order.push_back(cancelIndex_);
    }
    if (sideBySide) {
        if (apply) {
            // Side by side, the first line runs across the top of the buttons and the second
            // stands upright between them.
            separators_[0]->setFrame({0, y, kWidth, 0.5});
            separators_[1]->setFrame({kWidth / 2, y, 0.5, kButtonHeight});
            buttons_[static_cast<std::size_t>(order[0])]->setFrame({0, y, kWidth / 2, kButtonHeight});
            buttons_[static_cast<std::size_t>(order[1])]->setFrame({kWidth / 2, y, kWidth / 2, kButtonHeight});
        }
        y += kButtonHeight;
    } else {
        for (std::size_t k = 0; k < order.size(); ++k) {
            if (apply) {
                // Lines go by row and buttons by their own index: the lines are alike, but each
                // button carries its title and action.
                separators_[k]->setFrame({0, y, kWidth, 0.5});
                buttons_[static_cast<std::size_t>(order[k])]->setFrame({0, y, kWidth, kButtonHeight});
            }
            y += kButtonHeight;
        }
    }
    if (apply) {
        cg::Rect f = frame();
        // The centre is put back after the resize, so an alert on screen grows or shrinks evenly
        // about its middle.
        cg::Point c = center();
        f.size = {kWidth, y};
        setBounds({0, 0, kWidth, y});
        setCenter(c);
    }
    return y;
}

void AlertView::layoutSubviews() { layoutContent(true); }

void AlertView::show() {
    if (isVisible()) return;
    auto app = Application::sharedApplication();
    // Read before the new window takes key status, for dismissal to return to.
    previousKey_ = app->keyWindow();
    auto w = Window::createWithFrame(Screen::mainScreen()->bounds());
    w->setWindowLevel(WindowLevelAlert);
    w->setBackgroundColor(Color::colorWithWhite(0, 0.4));
    window_ = w;
    // Told before the final layout and before the alert enters its window, so changes the delegate
    // makes here are in the first picture.
    if (auto d = delegate_.lock()) d->willPresentAlertView(*this);
    layoutContent(true);
    cg::Rect b = w->bounds();
    w->addSubview(self<View>());
    // Set once the size is settled; later layouts keep this centre.
    setCenter({b.size.width / 2, b.size.height / 2});
    w->makeKeyAndVisible();
    if (auto d = delegate_.lock()) d->didPresentAlertView(*this);
}

void AlertView::clickButtonAtIndex(long index) {
    // Keeps the alert alive through the callbacks, in which the delegate may release it.
    auto keep = self<AlertView>();
    if (auto d = delegate_.lock()) d->alertViewClickedButtonAtIndex(*this, index);
    // Does nothing if the delegate already dismissed the alert in its click callback, since
    // window_ is empty by then.
    dismissWithClickedButtonIndex(index, true);
}

void AlertView::dismissWithClickedButtonIndex(long index, bool) {
    auto keep = self<AlertView>();
    // A strong hold, as hiding releases the one that Application has. An alert that is not shown
    // ends here, without callbacks.
    auto w = window_.lock();
    if (!w) return;
    if (auto d = delegate_.lock()) d->alertViewWillDismissWithButtonIndex(*this, index);
    // Ends text entry while the fields are still in a window, so that no removed view stays first
    // responder.
    endEditing(true);
    removeFromSuperview();
    w->setHidden(true);
    window_.reset();
    // Comes after hiding, so the alert's own window is out of the way. A previous window that has
    // gone or been hidden meanwhile is not brought back.
    if (auto prev = previousKey_.lock(); prev && !prev->isHidden()) prev->makeKeyWindow();
    if (auto d = delegate_.lock()) d->alertViewDidDismissWithButtonIndex(*this, index);
}

// Finds alerts by looking at the direct subviews of each window, where show puts them; the last
// one in the list is frontmost.
std::vector<std::shared_ptr<AlertView>> AlertView::visibleAlerts() {
    std::vector<std::shared_ptr<AlertView>> out;
    for (auto& w : Application::sharedApplication()->windows())
        for (auto& v : w->subviews())
            if (auto a = std::dynamic_pointer_cast<AlertView>(v)) out.push_back(a);
    return out;
}

}  // namespace ui
