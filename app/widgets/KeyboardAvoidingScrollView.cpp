#include "app/widgets/KeyboardAvoidingScrollView.h"

#include <algorithm>

#include "ui/Application.h"
#include "ui/Keyboard.h"
#include "ui/TextField.h"
#include "ui/TextView.h"
#include "ui/Window.h"

ZEL_DEFINE_CLASS(KeyboardAvoidingScrollView)

KeyboardAvoidingScrollView::~KeyboardAvoidingScrollView() {
    auto center = ns::NotificationCenter::defaultCenter();
    for (const auto& t : observers_) center->removeObserver(t);
}

void KeyboardAvoidingScrollView::initWithFrame(const cg::Rect& frame) {
    ui::ScrollView::initWithFrame(frame);
    auto center = ns::NotificationCenter::defaultCenter();
    std::weak_ptr<KeyboardAvoidingScrollView> weak = self<KeyboardAvoidingScrollView>();
    observers_.push_back(
        center->addObserverForName(ui::kKeyboardWillShowNotification, nullptr, [weak](const ns::Notification& n) {
            auto me = weak.lock();
            auto end = ui::Keyboard::rectFromString(n.userInfo[ui::kKeyboardFrameEndUserInfoKey].stringValue());
            if (me && end) me->keyboardWillShow(*end);
        }));
    observers_.push_back(
        center->addObserverForName(ui::kKeyboardWillHideNotification, nullptr, [weak](const ns::Notification&) {
            if (auto me = weak.lock()) me->keyboardWillHide();
        }));
    // Moving from one field to the next with the keyboard up.
    for (const char* name :
         {ui::kTextFieldTextDidBeginEditingNotification, ui::kTextViewTextDidBeginEditingNotification})
        observers_.push_back(center->addObserverForName(name, nullptr, [weak](const ns::Notification&) {
            if (auto me = weak.lock(); me && me->overlap_ > 0) me->scrollToActiveField();
        }));
}

ui::View* KeyboardAvoidingScrollView::activeField() const {
    auto responder = ui::Application::sharedApplication()->firstResponder();
    auto* view = dynamic_cast<ui::View*>(responder.get());
    return view && view->isDescendantOfView(this) ? view : nullptr;
}

void KeyboardAvoidingScrollView::keyboardWillShow(const cg::Rect& screenFrame) {
    if (!window()) return;
    // The part of this view under the keyboard.
    const cg::Rect mine = convertRectToView(bounds(), nullptr);
    const cg::Rect keyboard = window()->convertRectFromView(screenFrame, nullptr);
    const double overlap = std::clamp(mine.origin.y + mine.size.height - keyboard.origin.y, 0.0, mine.size.height);
    if (!savedBottomInset_) savedBottomInset_ = contentInset().bottom;
    overlap_ = overlap;
    ui::EdgeInsets inset = contentInset();
    inset.bottom = *savedBottomInset_ + overlap;
    setContentInset(inset);
    scrollToActiveField();
}

void KeyboardAvoidingScrollView::keyboardWillHide() {
    if (!savedBottomInset_) return;
    ui::EdgeInsets inset = contentInset();
    inset.bottom = *savedBottomInset_;
    savedBottomInset_.reset();
    overlap_ = 0;
    setContentInset(inset);
}

void KeyboardAvoidingScrollView::scrollToActiveField() {
    ui::View* field = activeField();
    if (!field) return;
    const cg::Rect r = field->convertRectToView(field->bounds(), this);
    const double visible = bounds().size.height - overlap_;
    const double top = contentOffset().y;
    double delta = 0;
    if (r.origin.y + r.size.height + kPadding > top + visible)
        delta = r.origin.y + r.size.height + kPadding - (top + visible);
    else if (r.origin.y - kPadding < top)
        delta = r.origin.y - kPadding - top;
    if (delta == 0) return;
    const double lo = -contentInset().top;
    const double hi = std::max(lo, contentSize().height + contentInset().bottom - bounds().size.height);
    setContentOffset({contentOffset().x, std::clamp(top + delta * factor_, lo, hi)}, true);
}

void KeyboardAvoidingScrollView::touchesEnded(const ui::TouchSet& touches, const ui::EventPtr& event) {
    // A tap on the form's background puts the keyboard away.
    if (!isDragging() && activeField()) endEditing(true);
    ui::ScrollView::touchesEnded(touches, event);
}
