#pragma once
// The first-run guide: four still pictures paged horizontally, laid over the
// splash screen. Only the start button of the last page ends it. The button
// comes up when the last page comes to rest, whether the move ended with a
// fling (deceleration) or with a slow drag released there, so it can always
// be reached; paging back to the third page puts it below the bottom edge.

#include <memory>

#include "app/shell/ScrollPageBase.h"
#include "ui/ScrollView.h"
#include "ui/View.h"

class GuideView;

class GuideViewDelegate {
public:
    virtual ~GuideViewDelegate() = default;
    virtual void finishGuideView(GuideView& guide) = 0;
};

class GuideView : public ui::View, public ui::ScrollViewDelegate, public ScrollPageFiveDelegate {
    ZEL_VIEW(GuideView, ui::View)
public:
    static constexpr int kPages = 4;
    static constexpr const char* kBuiltEvent = "SplashViewController_0SplashViewController_0";
    static constexpr const char* kFinishedEvent = "SplashViewController_1";

    void initWithFrame(const cg::Rect& frame) override;

    // The settle step, by the page the scroll view rests on.
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    // A drag released without a fling rests where it is: settle there too.
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    void startButtonClick(ui::Button& button) override;

    std::shared_ptr<GuideViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<GuideViewDelegate> d) { delegate_ = std::move(d); }
    const ui::ScrollViewPtr& pageScrollView() const { return pageScrollView_; }
    const std::shared_ptr<ScrollPageOne>& pageOne() const { return pageOne_; }
    const std::shared_ptr<ScrollPageTwo>& pageTwo() const { return pageTwo_; }
    const std::shared_ptr<ScrollPageThree>& pageThree() const { return pageThree_; }
    const std::shared_ptr<ScrollPageFive>& pageFive() const { return pageFive_; }

private:
    void settle(ui::ScrollView& scrollView);

    std::weak_ptr<GuideViewDelegate> delegate_;
    ui::ScrollViewPtr pageScrollView_;
    std::shared_ptr<ScrollPageOne> pageOne_;
    std::shared_ptr<ScrollPageTwo> pageTwo_;
    std::shared_ptr<ScrollPageThree> pageThree_;
    std::shared_ptr<ScrollPageFive> pageFive_;
};

using GuideViewPtr = std::shared_ptr<GuideView>;
