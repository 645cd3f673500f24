#pragma once
// The software keyboard stand-in. When a text field or text view begins
// editing the keyboard rises from the bottom of the screen (216 points)
// in its own window over 0.25 s; when editing ends and no other text
// input takes over (resignFirstResponder, endEditing) it goes down again.
// Around each move it posts on the default notification centre, in UIKit's
// order: WillChangeFrame, WillShow / WillHide, then after the move
// DidChangeFrame, DidShow / DidHide.
//
// userInfo: kKeyboardFrameBeginUserInfoKey and kKeyboardFrameEndUserInfoKey
// are screen rectangles as strings in NSStringFromCGRect's form,
// "{{0, 352}, {320, 216}}" (read them with rectFromString);
// kKeyboardAnimationDurationUserInfoKey is 0.25 and
// kKeyboardAnimationCurveUserInfoKey 7, as UIKit sends.
//
// install() hooks the keyboard to the editing notifications of the
// current default centre; ui::registerClasses() calls it, and calling it
// again (after a test fixture's reset) is harmless.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "cg/Geometry.h"
#include "ns/Object.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace ui {

inline constexpr const char* kKeyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline constexpr const char* kKeyboardDidShowNotification = "UIKeyboardDidShowNotification";
inline constexpr const char* kKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
inline constexpr const char* kKeyboardDidHideNotification = "UIKeyboardDidHideNotification";
inline constexpr const char* kKeyboardWillChangeFrameNotification = "UIKeyboardWillChangeFrameNotification";
inline constexpr const char* kKeyboardDidChangeFrameNotification = "UIKeyboardDidChangeFrameNotification";
inline constexpr const char* kKeyboardFrameBeginUserInfoKey = "UIKeyboardFrameBeginUserInfoKey";
inline constexpr const char* kKeyboardFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";
inline constexpr const char* kKeyboardAnimationDurationUserInfoKey = "UIKeyboardAnimationDurationUserInfoKey";
inline constexpr const char* kKeyboardAnimationCurveUserInfoKey = "UIKeyboardAnimationCurveUserInfoKey";

class Keyboard : public ns::Object {
    ZEL_OBJECT(Keyboard, ns::Object)
public:
    static constexpr double kHeight = 216;
    static constexpr double kAnimationDuration = 0.25;

    static std::shared_ptr<Keyboard> shared();
    static void install();

    // Up (or on its way up).
    bool isShown() const { return shown_; }
    // The keyboard's frame in screen coordinates when up, else below the screen.
    cg::Rect frame() const;
    // The keyboard's window (null until it first shows).
    const WindowPtr& window() const { return window_; }

    // NSStringFromCGRect and CGRectFromString ("{{x, y}, {w, h}}"; nullopt when malformed).
    static std::string stringFromRect(const cg::Rect& rect);
    static std::optional<cg::Rect> rectFromString(std::string_view text);

    // The keys as the keyboard draws them, kHeight high (for pictures).
    static ViewPtr makeKeysView(double width);

    // What the editing notifications call. A text input with an input view
    // shows that view in place of the keys (at its own height), and its
    // accessory view above it.
    void inputDidBeginEditing(const ns::ObjectPtr& input = nullptr);
    void inputDidEndEditing();

private:
    void show();
    void hide();
    void post(const char* name, const cg::Rect& from, const cg::Rect& to);
    cg::Rect rectShown() const;
    cg::Rect rectHidden() const;
    void makeWindow();
    // Puts the input's views (or the keys) into the window; true when the height changed.
    bool takeContent(const ns::ObjectPtr& input);

    bool shown_ = false;
    double height_ = kHeight;
    ViewPtr content_, accessory_;
    bool hidePending_ = false;
    WindowPtr window_;
    ViewPtr keys_;
    const void* centre_ = nullptr;
};

}  // namespace ui
