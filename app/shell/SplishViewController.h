#pragma once
// The first screen of a fresh installation: the launch picture, the install
// call (API 0) with the identifiers it brings, the push-token upload (API 8),
// the first-run guide, then the home. Whatever cannot be done goes straight
// to the home; the request entry installs again before the next call that
// needs a client identifier.

#include <memory>

#include "app/shell/GuideView.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "ns/Value.h"

class SplishViewController : public ZelUIViewController, public GuideViewDelegate {
    ZEL_OBJECT(SplishViewController, ZelUIViewController)
public:
    static constexpr double kDecideDelay = 0.2;
    static constexpr const char* kLaunchPicture = "LaunchImage";
    static constexpr const char* kLocalUUIDKey = "LOCALUUID";
    static constexpr const char* kDeviceTokenKey = "device_token";
    static constexpr const char* kGuideDoneKey = "isNewFirstTimeLoad";

    void loadView() override;
    void viewDidLoad() override;

    // After the 0.2 s: the home when installed, else the install step.
    void decide();
    // The install call's parameters (device token, system, screen, local device id).
    static ns::Value installParameters();

    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;

    void finishGuideView(GuideView& guide) override;

    const GuideViewPtr& guideView() const { return guideView_; }

private:
    void installDidFinish(const ns::Value& reply);
    void uploadDeviceToken();
    void showGuide();
    void openHome();

    GuideViewPtr guideView_;
    bool homeOpened_ = false;
};

using SplishViewControllerPtr = std::shared_ptr<SplishViewController>;
