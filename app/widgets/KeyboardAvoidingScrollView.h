#pragma once
// A scroll view that keeps the field being edited above the keyboard: when
// the keyboard comes up over it, its bottom inset grows by the part the
// keyboard covers and it scrolls the field into view (by the scroll factor
// times what that takes; 1 by default, some forms ask for 0.5); when a
// further field of it starts editing it does the same; when the keyboard
// goes, the inset is what it was. A tap on it outside a field ends the
// editing. Main thread.

#include <memory>
#include <optional>
#include <vector>

#include "ns/NotificationCenter.h"
#include "ui/ScrollView.h"

class KeyboardAvoidingScrollView : public ui::ScrollView {
    ZEL_VIEW(KeyboardAvoidingScrollView, ui::ScrollView)
public:
    static constexpr double kPadding = 10;

    ~KeyboardAvoidingScrollView() override;
    void initWithFrame(const cg::Rect& frame) override;

    double scrollFactor() const { return factor_; }
    void setScrollFactor(double factor) { factor_ = factor; }
    // The height of the keyboard's cover on this view (0 when none).
    double keyboardOverlap() const { return overlap_; }
    // Scrolls the editing field of this view into view, if there is one.
    void scrollToActiveField();

    void touchesEnded(const ui::TouchSet& touches, const ui::EventPtr& event) override;

private:
    void keyboardWillShow(const cg::Rect& screenFrame);
    void keyboardWillHide();
    ui::View* activeField() const;

    double factor_ = 1;
    double overlap_ = 0;
    std::optional<double> savedBottomInset_;
    std::vector<ns::NotificationCenter::ObserverToken> observers_;
};

using KeyboardAvoidingScrollViewPtr = std::shared_ptr<KeyboardAvoidingScrollView>;
