#pragma once
// The base of the screens drawn on a mySPIN head unit: the head unit's
// screen size, from which every frame is computed once when the view is
// built, and the refresh timer (every 300 s while the screen shows). The
// screens are plain: none of the phone's bar set-up, back button or loading
// overlay. The kit's failure alert answers here: "重试" refreshes again.

#include <memory>

#include "app/uifoundation/ZelUIViewController.h"
#include "cg/Geometry.h"
#include "ns/Timer.h"
#include "services/MySpinServerSDK.h"

class MySpinBaseViewController : public ZelUIViewController, public myspin::AlertViewDelegate {
    ZEL_OBJECT(MySpinBaseViewController, ZelUIViewController)
public:
    static constexpr double kRefreshInterval = 300;

    template <class Self_ = MySpinBaseViewController>
    static std::shared_ptr<Self_> createWithRemoteScreenSize(cg::Size size) {
        auto c = std::make_shared<Self_>();
        c->initWithRemoteScreenSize(size);
        return c;
    }
    virtual void initWithRemoteScreenSize(cg::Size size);
    ~MySpinBaseViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // Drops any timer, starts a new one and refreshes at once.
    void startRefreshData();
    virtual void refreshData() {}

    // 1 ("重试") refreshes; 0 does nothing.
    void alertViewClickedButtonAtIndex(myspin::AlertView& alert, long buttonIndex) override;

    // Start and cancel do nothing unless a screen says so.
    void serviceDidStartLoad(const std::shared_ptr<ZelService>&) override {}
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>&) override {}
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>&, const ns::ErrorPtr&) override {}
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>&) override {}

    cg::Size remoteScreeSize() const { return remoteScreeSize_; }
    void setRemoteScreeSize(cg::Size s) { remoteScreeSize_ = s; }
    const std::shared_ptr<ns::Timer>& refreshTimer() const { return refreshTimer_; }

protected:
    double sw() const { return remoteScreeSize_.width; }
    double sh() const { return remoteScreeSize_.height; }

private:
    void stopTimer();

    cg::Size remoteScreeSize_{};
    std::shared_ptr<ns::Timer> refreshTimer_;
};
