#pragma once
// The pages of the first-run guide: each a still picture filling the page;
// the last page also holds the start button, which draws nothing (the
// picture shows where it is). The button sits over the whole page when
// built, at its shown frame once the page has come to rest, and below the
// bottom edge after paging back (reset).

#include <memory>
#include <string>

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/View.h"

class ScrollPageBase : public ui::View {
    ZEL_VIEW(ScrollPageBase, ui::View)
public:
    void initWithFrame(const cg::Rect& frame) override;
    // Puts the page back into its reset state when isNeedResetUI is set.
    virtual void resetUI() { isNeedResetUI_ = false; }

    const ui::ImageViewPtr& backgroundImageView() const { return backgroundImageView_; }
    bool isNeedResetUI() const { return isNeedResetUI_; }
    void setIsNeedResetUI(bool v) { isNeedResetUI_ = v; }

protected:
    void setPicture(const std::string& name);

private:
    ui::ImageViewPtr backgroundImageView_;
    bool isNeedResetUI_ = false;
};

class ScrollPageOne : public ScrollPageBase {
    ZEL_VIEW(ScrollPageOne, ScrollPageBase)
public:
    void initWithFrame(const cg::Rect& frame) override;
};

class ScrollPageTwo : public ScrollPageBase {
    ZEL_VIEW(ScrollPageTwo, ScrollPageBase)
public:
    void initWithFrame(const cg::Rect& frame) override;
};

class ScrollPageThree : public ScrollPageBase {
    ZEL_VIEW(ScrollPageThree, ScrollPageBase)
public:
    void initWithFrame(const cg::Rect& frame) override;
};

class ScrollPageFiveDelegate {
public:
    virtual ~ScrollPageFiveDelegate() = default;
    virtual void startButtonClick(ui::Button& button) = 0;
};

class ScrollPageFive : public ScrollPageBase {
    ZEL_VIEW(ScrollPageFive, ScrollPageBase)
public:
    static constexpr double kShowDelay = 1.2;
    static constexpr double kShowDuration = 0.2;

    void initWithFrame(const cg::Rect& frame) override;
    void resetUI() override;
    // Arms the page and brings the button to its shown frame (after 1.2 s, in 0.2 s).
    void showPageFiveAnimation();
    void buttonClick(ui::Button& button);

    // The shown and reset frames in page coordinates, by the 320-point rule.
    static cg::Rect shownFrame();
    static cg::Rect resetFrame();

    const ui::ButtonPtr& startButton() const { return startButton_; }
    std::shared_ptr<ScrollPageFiveDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ScrollPageFiveDelegate> d) { delegate_ = std::move(d); }

private:
    ui::ButtonPtr startButton_;
    std::weak_ptr<ScrollPageFiveDelegate> delegate_;
};
