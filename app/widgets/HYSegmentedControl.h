#pragma once
// A row of text buttons in a horizontal scroll view with a green line under
// the selected one; with five or more titles the row scrolls so that the
// selected button stays in view. Main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/Button.h"
#include "ui/ScrollView.h"
#include "ui/View.h"

class HYSegmentedControlDelegate {
public:
    virtual ~HYSegmentedControlDelegate() = default;
    virtual void hySegmentedControlSelectAtIndex(std::int64_t index) { (void)index; }
};

class HYSegmentedControl : public ui::View {
    ZEL_VIEW(HYSegmentedControl, ui::View)
public:
    static std::shared_ptr<HYSegmentedControl> createWithFrame(
        const cg::Rect& frame, const std::shared_ptr<HYSegmentedControlDelegate>& delegate);
    static std::shared_ptr<HYSegmentedControl> createWithFrame(
        const cg::Rect& frame, const std::vector<std::string>& titles,
        const std::shared_ptr<HYSegmentedControlDelegate>& delegate);
    // Frame (0, y, W, 39), buttons 39 high.
    static std::shared_ptr<HYSegmentedControl> createWithOriginY(
        double y, const std::vector<std::string>& titles, const std::shared_ptr<HYSegmentedControlDelegate>& delegate);
    virtual void initWithFrame(const cg::Rect& frame, const std::shared_ptr<HYSegmentedControlDelegate>& delegate);
    using ui::View::initWithFrame;

    // Builds the buttons; a second call replaces those of the first.
    void setTitles(const std::vector<std::string>& titles);
    // As a tap on the button at the index. Past the last button: an alert and
    // no change; before any titles: nothing.
    void changeSegmentedControlWithIndex(std::int64_t index);
    void segmentedControlChange(ui::Button& button);

    // Held weakly.
    std::shared_ptr<HYSegmentedControlDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<HYSegmentedControlDelegate> d) { delegate_ = std::move(d); }
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::vector<ui::ButtonPtr>& array4Btn() const { return array4Btn_; }
    const ui::ViewPtr& bottomLineView() const { return bottomLineView_; }

private:
    std::weak_ptr<HYSegmentedControlDelegate> delegate_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::vector<ui::ButtonPtr> array4Btn_;
    ui::ViewPtr bottomLineView_;
};

using HYSegmentedControlPtr = std::shared_ptr<HYSegmentedControl>;
