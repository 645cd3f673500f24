#pragma once
// "取消选座": the airline's own page for cancelling a check-in. Of the
// program's commands it answers only "cancelcheckin", the page's word that
// the cancellation is done: the back button gives way to "关闭", which leaves
// at once whatever history the page holds. The page remembers that word, so
// its opener can drop the pass of the cancelled check-in.

#include <memory>

#include "app/tools/ActivitiesWebViewController.h"

class CancelCheckinWebViewController : public ActivitiesWebViewController {
    ZEL_OBJECT(CancelCheckinWebViewController, ActivitiesWebViewController)
public:
    static constexpr const char* kDoneCommand = "cancelcheckin";

    // Any scheme but "zelvane" loads; a "zelvane" address never does.
    std::optional<bool> webViewShouldStartLoadWithRequest(wk::WebView& webView, const ns::URLRequest& request,
                                                          wk::NavigationType type) override;
    void closeController();

    // Whether the page said the cancellation is done.
    bool cancelled() const { return cancelled_; }

private:
    bool cancelled_ = false;
};

using CancelCheckinWebViewControllerPtr = std::shared_ptr<CancelCheckinWebViewController>;
