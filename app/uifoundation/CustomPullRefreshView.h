#pragma once
// The pull-to-refresh strip of the lists: a header above the content (pull
// down) or a footer below it (pull up). It does not watch the scroll view:
// the owner forwards the did-scroll and end-of-drag events and reports the
// end of every load it started, a failed one included. Main thread.

#include <memory>
#include <optional>
#include <string>

#include "ca/Layer.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"
#include "ui/View.h"

class CustomPullRefreshView;

class CustomPullRefreshDelegate {
public:
    virtual ~CustomPullRefreshDelegate() = default;
    // The user let go beyond the threshold: start the load.
    virtual void customPullRefreshDidTriggerRefresh(CustomPullRefreshView&) {}
    // nullopt: the delegate does not answer, which counts as not loading.
    virtual std::optional<bool> customPullRefreshDataSourceIsLoading(CustomPullRefreshView&) { return std::nullopt; }
};

class CustomPullRefreshView : public ui::View {
    ZEL_VIEW(CustomPullRefreshView, ui::View)
public:
    enum Type : int { kHeader = 0, kFooter = 1 };
    enum State : int { kPulling = 0, kNormal = 1, kLoading = 2 };
    // Pulled this far (points) the strip asks to be released.
    static constexpr double kHeaderThreshold = 65;
    static constexpr double kFooterThreshold = 40;
    static constexpr double kHeaderLoadingInset = 60;

    // initWithFrame:type: and initWithFrame:type:backgroundImage: (the
    // latter draws white over the picture).
    static std::shared_ptr<CustomPullRefreshView> createWithFrame(const cg::Rect& frame, int type,
                                                                  ui::ImagePtr backgroundImage = nullptr);
    virtual void initWithFrame(const cg::Rect& frame, int type, ui::ImagePtr backgroundImage);
    // Plain creation (also by class name) builds a plain header, so that every part exists.
    void initWithFrame(const cg::Rect& frame) override { initWithFrame(frame, kHeader, nullptr); }

    int type() const { return type_; }
    void setType(int type) { type_ = type; }
    int refreshState() const { return state_; }
    bool hasMore() const { return hasMore_; }
    void setHasMore(bool hasMore);
    void setNoMoreStr(std::string text) { noMoreStr_ = std::move(text); }
    void updateStatusTextColor(const ui::Color& color);
    std::shared_ptr<CustomPullRefreshDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<CustomPullRefreshDelegate> delegate) { delegate_ = std::move(delegate); }

    void setState(int state);

    void refreshScrollViewDidScroll(ui::ScrollView& scrollView);
    void refreshScrollViewDidEndDragging(ui::ScrollView& scrollView);
    void refreshScrollViewDataSourceDidFinishedLoading(ui::ScrollView& scrollView);

    const ui::LabelPtr& statusLabel() const { return statusLabel_; }
    const ca::LayerPtr& arrowLayer() const { return arrow_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& activityView() const { return activity_; }

private:
    bool delegateIsLoading();
    std::string normalText() const;
    // The arrow's turn for the state (header normal and footer pulling point back).
    ca::Transform3D arrowTransform(int state) const;

    int type_ = kHeader;
    int state_ = kNormal;
    bool hasMore_ = true;
    std::string noMoreStr_;
    double labelX_ = 0;
    std::weak_ptr<CustomPullRefreshDelegate> delegate_;
    ui::LabelPtr statusLabel_;
    ca::LayerPtr arrow_;
    std::shared_ptr<ui::ActivityIndicatorView> activity_;
};
