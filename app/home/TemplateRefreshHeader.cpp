/*
 * Ties a pull-down view to a scroll view and runs the page's load after a delay, then closes the
 * header.
 */
#include "app/home/TemplateRefreshHeader.h"

#include "ns/Dispatch.h"

ZEL_DEFINE_CLASS(TemplateRefreshHeader)

std::shared_ptr<TemplateRefreshHeader> TemplateRefreshHeader::createOn(
    const std::shared_ptr<ui::ScrollView>& scrollView, std::function<void()> load) {
    auto h = create();
    h->scrollView_ = scrollView;
    h->load_ = std::move(load);
    const double width = scrollView->bounds().size.width, height = scrollView->bounds().size.height;
    // At a height of 600 the header spans -600 to 0, just above the content.
    h->header_ =
        CustomPullRefreshView::createWithFrame(cg::Rect(0, -height, width, height), CustomPullRefreshView::kHeader);
    h->header_->setDelegate(h);
    scrollView->addSubview(h->header_);
    return h;
}

void TemplateRefreshHeader::customPullRefreshDidTriggerRefresh(CustomPullRefreshView&) {
    // Set before the wait, so the header is told of loading throughout it.
    refreshing_ = true;
    // Weak, since the page may be gone before the delay ends.
    std::weak_ptr<TemplateRefreshHeader> weak = self<TemplateRefreshHeader>();
    ns::dispatchAfter(kDelay, ns::mainQueue(), [weak] {
        auto h = weak.lock();
        if (!h) return;
        if (h->load_) h->load_();
        // Reset before the closing call, so a loading query made from there gets false.
        h->refreshing_ = false;
        if (auto list = h->scrollView_.lock()) h->header_->refreshScrollViewDataSourceDidFinishedLoading(*list);
    });
}
