#pragma once
// The base of the input forms: one vertically scrolling view over the
// content rectangle that the subclass fills with rows at tops it works out
// itself (input rows, separators, full-width buttons). The text fields come
// from one factory and are listed in creation order; the scroll view is
// shortened while the keyboard is up (by the height of the keyboard's end
// frame, so a keyboard that changes height while up is followed), a swipe
// down ends editing, and the delegate hears a completion code.
// Sizes follow the 320-point design (AdaptiveRectMake's factors).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelFormDelegate.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "ns/NotificationCenter.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/GestureRecognizer.h"
#include "ui/ScrollView.h"
#include "ui/TextField.h"
#include "ui/View.h"

class RoundRectTitleButton;

class ZelFormViewController : public ZelUIViewController {
    ZEL_OBJECT(ZelFormViewController, ZelUIViewController)
public:
    ~ZelFormViewController() override;

    // A new, empty field list.
    void init() override;
    // The base's, then initUI.
    void viewDidLoad() override;
    // The scroll view over the content rectangle, one point taller in content
    // so that it always bounces, with the hide-keyboard swipe on it.
    virtual void initUI();
    // Keyboard will-show / will-hide are watched from here to will-disappear.
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // setConentOffset: sets the scroll view's content size.
    void setConentOffset(const cg::Size& size);
    void addSubView(const ui::ViewPtr& view);

    // The field factory: grey-blue 15-point text, no border, left and centred,
    // no capitalisation, number pad, clear; listed, not added to any view.
    ui::TextFieldPtr textfieldWithPlacehoder(const std::string& placeholder);
    // A 0.5-point line at the rectangle's x, y and width, whatever its height.
    void addLineWithFrame(const cg::Rect& rect);
    // A full-width action button at top (RoundRectTitleButton::defaultRectAtTop).
    std::shared_ptr<RoundRectTitleButton> addButtonAtTop(double top, ZelAction action, const std::string& title);
    // A white full-width row with its title, an ASCII field, lines above and
    // below, and a red description under it when one is given (empty: none).
    ui::TextFieldPtr addTextFieldTop(float top, const std::string& title, const std::string& placeholder,
                                     const std::string& desc);
    // The same row width points wide, with smaller title and field fonts.
    ui::TextFieldPtr addTextFieldTop(float top, float width, const std::string& title, const std::string& placeholder,
                                     const std::string& desc);
    // A clear row with an icon, a 17-point field and an underline, all inside
    // the row view.
    ui::TextFieldPtr addTextFieldTop(float top, const std::string& placeholder, const std::string& icon);

    // Tells the delegate, when there is one.
    void completedWithCode(std::int64_t code);
    // Resigns the first listed field that is first responder, only that one.
    void hideKeyboard();
    void hideKeyboardGestureRecognized(ui::GestureRecognizer& recognizer);
    // Every orientation but portrait upside down.
    virtual bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) const;

    virtual void keyboardWillShow(const ns::Notification& notification);
    virtual void keyboardWillHidden(const ns::Notification& notification);

    // The "完成" button over the keyboard, for subclasses that hook these to
    // the keyboard's notifications themselves (the base does not).
    void keywordboardShow(const ns::Notification& notification);
    void keywordboardHide(const ns::Notification& notification);
    // Ends editing in the key window.
    void finishAction();
    // Console text: one line per view, two spaces per level, the class, the
    // frame and the address; the view's subviews below it, or its superviews.
    static std::string printHierachy(const ui::View& view, int level);
    static std::string printSuperHierachy(const ui::View& view, int level);
    // "[x, y, w, h]" with no decimals.
    static std::string rectForView(const ui::View& view);

    const ui::ScrollViewPtr& scrollView() const { return scrollView_; }
    void setScrollView(ui::ScrollViewPtr scrollView) { scrollView_ = std::move(scrollView); }
    std::shared_ptr<ZelFormDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZelFormDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::vector<ui::TextFieldPtr>& aryTextField() const { return aryTextField_; }
    std::vector<ui::TextFieldPtr>& mutableAryTextField() { return aryTextField_; }
    void setAryTextField(std::vector<ui::TextFieldPtr> fields) { aryTextField_ = std::move(fields); }
    const ui::ButtonPtr& doneInKeyboardButton() const { return doneInKeyboardButton_; }

private:
    void stopObservingKeyboard();

    ui::ScrollViewPtr scrollView_;
    std::weak_ptr<ZelFormDelegate> delegate_;
    std::vector<ui::TextFieldPtr> aryTextField_;
    ui::ButtonPtr doneInKeyboardButton_;
};

using ZelFormViewControllerPtr = std::shared_ptr<ZelFormViewController>;
