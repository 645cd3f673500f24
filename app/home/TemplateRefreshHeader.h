#pragma once
// The pull-down header of the template pages: released, it waits 1 second on
// the main queue, runs the page's load and closes at once, without waiting for
// the reply. The owner forwards its scroll view's did-scroll and end-of-drag.

#include <functional>
#include <memory>

#include "app/uifoundation/CustomPullRefreshView.h"
#include "ns/Object.h"
#include "ui/ScrollView.h"

class TemplateRefreshHeader : public ns::Object, public CustomPullRefreshDelegate {
    ZEL_OBJECT(TemplateRefreshHeader, ns::Object)
public:
    static constexpr double kDelay = 1.0;

    static std::shared_ptr<TemplateRefreshHeader> createOn(const std::shared_ptr<ui::ScrollView>& scrollView,
                                                           std::function<void()> load);

    void scrollViewDidScroll(ui::ScrollView& scrollView) { header_->refreshScrollViewDidScroll(scrollView); }
    void scrollViewDidEndDragging(ui::ScrollView& scrollView) { header_->refreshScrollViewDidEndDragging(scrollView); }

    void customPullRefreshDidTriggerRefresh(CustomPullRefreshView& view) override;
    std::optional<bool> customPullRefreshDataSourceIsLoading(CustomPullRefreshView&) override { return refreshing_; }

    const std::shared_ptr<CustomPullRefreshView>& header() const { return header_; }
    bool isRefreshing() const { return refreshing_; }

private:
    std::shared_ptr<CustomPullRefreshView> header_;
    std::weak_ptr<ui::ScrollView> scrollView_;
    std::function<void()> load_;
    bool refreshing_ = false;
};
