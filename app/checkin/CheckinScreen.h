#pragma once
// The base of the check-in screens: each is the delegate of its own calls;
// the loading overlay shows while one runs, and each reply is handed on by
// its API number. A failed call writes "<API name> failure" to the log.

#include <memory>

#include "app/uifoundation/ZelUIViewController.h"
#include "ns/Value.h"

class CheckinScreen : public ZelUIViewController {
    ZEL_OBJECT(CheckinScreen, ZelUIViewController)
public:
    void serviceDidStartLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;

protected:
    virtual void replyArrived(long api, const ns::Value& reply) = 0;
    // A call that failed (cancelled false) or was cancelled.
    virtual void callEnded(long api, bool cancelled) { (void)api, (void)cancelled; }
    // False when refused for want of a network.
    bool send(int api, const ns::Value& params);
    void push(const ui::ViewControllerPtr& screen);
};
