#pragma once
// UIActionSheet: buttons that rise from the bottom of the screen over a
// dimmed background, in two rounded groups: the title and the other
// buttons (destructive one in red), then the cancel button apart. Button
// indices: the destructive button first, then the others in order, then
// the cancel button. Shown in its own alert-level window, which keeps it
// alive; a tap on the dimmed area counts as cancel.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace ui {

class ActionSheet;

// UIActionSheetStyle, UIKit's values.
enum class ActionSheetStyle : std::int8_t { Automatic = -1, Default = 0, BlackTranslucent = 2, BlackOpaque = 1 };

class ActionSheetDelegate {
public:
    virtual ~ActionSheetDelegate() = default;
    virtual void actionSheetClickedButtonAtIndex(ActionSheet& sheet, long index) { (void)sheet, (void)index; }
    virtual void actionSheetWillDismissWithButtonIndex(ActionSheet& sheet, long index) { (void)sheet, (void)index; }
    virtual void actionSheetDidDismissWithButtonIndex(ActionSheet& sheet, long index) { (void)sheet, (void)index; }
    virtual void actionSheetCancel(ActionSheet& sheet) { (void)sheet; }
};

class ActionSheet : public View {
    ZEL_VIEW(ActionSheet, View)
public:
    // initWithTitle:delegate:cancelButtonTitle:destructiveButtonTitle:otherButtonTitles:.
    static std::shared_ptr<ActionSheet> createWithTitle(std::string title, std::weak_ptr<ActionSheetDelegate> delegate,
                                                        std::optional<std::string> cancelButtonTitle,
                                                        std::optional<std::string> destructiveButtonTitle,
                                                        std::vector<std::string> otherButtonTitles = {});

    void initWithFrame(const cg::Rect& frame) override;

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    std::shared_ptr<ActionSheetDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ActionSheetDelegate> d) { delegate_ = std::move(d); }
    ActionSheetStyle actionSheetStyle() const { return style_; }
    void setActionSheetStyle(ActionSheetStyle s) { style_ = s; }

    long addButtonWithTitle(std::string title);
    long numberOfButtons() const { return static_cast<long>(buttonTitles_.size()); }
    std::string buttonTitleAtIndex(long index) const;
    long cancelButtonIndex() const { return cancelIndex_; }
    void setCancelButtonIndex(long index);
    long destructiveButtonIndex() const { return destructiveIndex_; }
    void setDestructiveButtonIndex(long index);
    long firstOtherButtonIndex() const;

    bool isVisible() const { return !window_.expired(); }
    // The sheet covers the screen wherever view is.
    void showInView(const View* view);
    void dismissWithClickedButtonIndex(long index, bool animated);
    void clickButtonAtIndex(long index);

    WindowPtr sheetWindow() const { return window_.lock(); }
    static std::vector<std::shared_ptr<ActionSheet>> visibleSheets();
    const std::vector<ButtonPtr>& buttons() const { return buttons_; }

    void layoutSubviews() override;
    std::string visibleText() const override { return title_; }
    void touchesEnded(const TouchSet& touches, const EventPtr& event) override;
    void touchesBegan(const TouchSet& touches, const EventPtr& event) override;

private:
    void rebuild();

    std::string title_;
    std::weak_ptr<ActionSheetDelegate> delegate_;
    ActionSheetStyle style_ = ActionSheetStyle::Automatic;
    std::vector<std::string> buttonTitles_;
    long cancelIndex_ = -1;
    long destructiveIndex_ = -1;
    std::shared_ptr<Label> titleLabel_;
    std::vector<ButtonPtr> buttons_;
    ViewPtr group_, cancelGroup_;
    std::vector<ViewPtr> separators_;
    std::weak_ptr<Window> window_;
    std::weak_ptr<Window> previousKey_;
};

using ActionSheetPtr = std::shared_ptr<ActionSheet>;

}  // namespace ui
