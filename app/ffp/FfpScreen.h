#pragma once
// The base of the frequent-flyer screens that are not forms: the loading
// view by each call's loading type (0: the network indicator only), and each
// reply handed on by its API number.

#include <memory>
#include <string>

#include "app/uifoundation/ZelUIViewController.h"
#include "ns/Value.h"

class FfpScreen : public ZelUIViewController {
    ZEL_OBJECT(FfpScreen, ZelUIViewController)
public:
    void serviceDidStartLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;

protected:
    virtual void replyArrived(long api, const ns::Value& reply) = 0;
    // A failed (cancelled: false) or cancelled call.
    virtual void callEnded(long api, bool cancelled) { (void)api, (void)cancelled; }
    // False when refused for want of a network (nothing will be heard).
    bool send(int api, const ns::Value& params, long loadingType);
    void push(const ui::ViewControllerPtr& screen);
};
