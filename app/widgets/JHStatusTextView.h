#pragma once
// A rounded text box for a short status message: a grey placeholder, the
// characters left out of 400 in its lower right corner (orange from 19 down,
// red below 0), and the message handed to the delegate on the return key.
// Typing past the limit is not blocked. Main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "ui/Label.h"
#include "ui/TextView.h"

class JHStatusTextView;

class JHStatusTextViewDelegate {
public:
    virtual ~JHStatusTextViewDelegate() = default;
    virtual void statusTextViewPostedMessage(JHStatusTextView& view, const std::string& message) {
        (void)view, (void)message;
    }
};

class JHStatusTextView : public ui::View, public ui::TextViewDelegate {
    ZEL_VIEW(JHStatusTextView, ui::View)
public:
    static constexpr std::int32_t kLimit = 400;
    static constexpr const char* kPlaceholder = "Update your status";
    static constexpr const char* kFontName = "[z] Arista";

    void initWithFrame(const cg::Rect& frame) override;
    void setupView();

    std::shared_ptr<JHStatusTextViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<JHStatusTextViewDelegate> d) { delegate_ = std::move(d); }
    const std::shared_ptr<ui::Label>& characterCountLabel() const { return characterCountLabel_; }
    std::int32_t characterCount() const { return characterCount_; }
    bool showingPlaceholder() const { return showingPlaceholder_; }
    const std::shared_ptr<ui::TextView>& textView() const { return textView_; }

    // ui::TextViewDelegate.
    void textViewDidBeginEditing(ui::TextView& textView) override;
    void textViewDidEndEditing(ui::TextView& textView) override;
    std::optional<bool> textViewShouldChangeTextInRange(ui::TextView& textView, ns::Range range,
                                                        const std::string& replacement) override;
    void textViewDidChange(ui::TextView& textView) override;

private:
    std::shared_ptr<ui::Label> characterCountLabel_;
    std::int32_t characterCount_ = kLimit;
    bool showingPlaceholder_ = true;
    std::weak_ptr<JHStatusTextViewDelegate> delegate_;
    std::shared_ptr<ui::TextView> textView_;
};
