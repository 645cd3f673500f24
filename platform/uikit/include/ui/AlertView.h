#pragma once
// UIAlertView: a centred box over a dimmed screen with a title, a message,
// optional text fields and buttons. The cancel button is index 0 when there
// is one; the others follow in the order added. Shown in its own window at
// the alert level, which keeps the alert alive (the application keeps the window) and is key while it shows;
// the previous key window becomes key again on dismissal.
//
// Buttons lay out side by side when there are exactly two, one per row otherwise
// (the cancel button last), in the iOS 7 look.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace ui {

class AlertView;

// UIAlertViewStyle, UIKit's values.
enum class AlertViewStyle : std::uint8_t { Default = 0, SecureTextInput, PlainTextInput, LoginAndPasswordInput };

class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    virtual void alertViewClickedButtonAtIndex(AlertView& alert, long index) { (void)alert, (void)index; }
    virtual void alertViewWillDismissWithButtonIndex(AlertView& alert, long index) { (void)alert, (void)index; }
    virtual void alertViewDidDismissWithButtonIndex(AlertView& alert, long index) { (void)alert, (void)index; }
    virtual void alertViewCancel(AlertView& alert) { (void)alert; }
    virtual void willPresentAlertView(AlertView& alert) { (void)alert; }
    virtual void didPresentAlertView(AlertView& alert) { (void)alert; }
};

class AlertView : public View {
    ZEL_VIEW(AlertView, View)
public:
    static constexpr double kWidth = 270;

    // initWithTitle:message:delegate:cancelButtonTitle:otherButtonTitles:.
    static std::shared_ptr<AlertView> createWithTitle(std::string title, std::string message,
                                                      std::weak_ptr<AlertViewDelegate> delegate,
                                                      std::optional<std::string> cancelButtonTitle,
                                                      std::vector<std::string> otherButtonTitles = {});

    void initWithFrame(const cg::Rect& frame) override;

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    const std::string& message() const { return message_; }
    void setMessage(std::string message);
    std::shared_ptr<AlertViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<AlertViewDelegate> d) { delegate_ = std::move(d); }

    // The new button's index.
    long addButtonWithTitle(std::string title);
    long numberOfButtons() const { return static_cast<long>(buttonTitles_.size()); }
    // "" out of range.
    std::string buttonTitleAtIndex(long index) const;
    // -1: none.
    long cancelButtonIndex() const { return cancelIndex_; }
    void setCancelButtonIndex(long index);
    long firstOtherButtonIndex() const;

    AlertViewStyle alertViewStyle() const { return style_; }
    void setAlertViewStyle(AlertViewStyle style);
    // 0 (and 1 for login and password); null otherwise.
    std::shared_ptr<TextField> textFieldAtIndex(long index) const;

    bool isVisible() const { return !window_.expired(); }
    void show();
    // As a tap on the button without the clicked call.
    void dismissWithClickedButtonIndex(long index, bool animated);
    // A tap on the button: clickedButtonAtIndex, then the dismissal.
    void clickButtonAtIndex(long index);

    // The alert window while it shows; the alerts now showing, oldest first.
    WindowPtr alertWindow() const { return window_.lock(); }
    static std::vector<std::shared_ptr<AlertView>> visibleAlerts();

    void layoutSubviews() override;
    std::string visibleText() const override { return title_; }
    // The buttons, by index.
    const std::vector<ButtonPtr>& buttons() const { return buttons_; }

private:
    void rebuild();
    double layoutContent(bool apply);

    std::string title_, message_;
    std::weak_ptr<AlertViewDelegate> delegate_;
    std::vector<std::string> buttonTitles_;
    long cancelIndex_ = -1;
    AlertViewStyle style_ = AlertViewStyle::Default;
    std::vector<std::shared_ptr<TextField>> fields_;
    std::shared_ptr<Label> titleLabel_, messageLabel_;
    std::vector<ButtonPtr> buttons_;
    std::vector<ViewPtr> separators_;
    std::weak_ptr<Window> window_;
    std::weak_ptr<Window> previousKey_;
};

using AlertViewPtr = std::shared_ptr<AlertView>;

}  // namespace ui
