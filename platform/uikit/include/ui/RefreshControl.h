#pragma once
// UIRefreshControl: a spinner above a scroll view's content. Pulled down past
// kPullDistance while dragged, it begins refreshing and sends its value-
// changed actions once; while it refreshes the scroll view keeps it in view
// (its top inset grows by kHeight) until endRefreshing. Added to a scroll view
// as a subview (or through ScrollView::setRefreshControl). Main thread.

#include <memory>
#include <optional>
#include <string>

#include "ui/ActivityIndicatorView.h"
#include "ui/Control.h"
#include "ui/Label.h"

namespace ui {

class ScrollView;

class RefreshControl : public Control {
    ZEL_VIEW(RefreshControl, Control)
public:
    static constexpr double kHeight = 60;
    static constexpr double kPullDistance = 80;

    void initWithFrame(const cg::Rect& frame) override;

    bool isRefreshing() const { return refreshing_; }
    // Shows the spinner and keeps it in view; no actions are sent.
    void beginRefreshing();
    // Hides it and lets the scroll view return over 0.3 s.
    void endRefreshing();

    // A line under the spinner ("" for none).
    const std::string& attributedTitle() const { return title_; }
    void setAttributedTitle(std::string title);
    std::optional<Color> tintColor() const { return tint_; }
    void setTintColor(std::optional<Color> color);

    void didMoveToSuperview() override;
    void layoutSubviews() override;

private:
    friend class ScrollView;
    void scrollViewDidScroll(ScrollView& scrollView);
    void scrollViewWillEndDragging(ScrollView& scrollView);
    ScrollView* scrollView() const;
    void keepInView(bool keep);

    bool refreshing_ = false;
    bool firedThisDrag_ = false;
    double insetAdded_ = 0;
    std::string title_;
    std::optional<Color> tint_;
    std::shared_ptr<ActivityIndicatorView> spinner_;
    LabelPtr titleLabel_;
};

using RefreshControlPtr = std::shared_ptr<RefreshControl>;

}  // namespace ui
