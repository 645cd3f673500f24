#pragma once
// "邀请奖励": the traveller's invite code with the server's rules (API 359),
// "点击复制" to the pasteboard, and an invitation shared to WeChat, WeChat
// Moments or Sina Weibo; a Sina Weibo share claims its reward (API 360).

#include <memory>
#include <string>

#include "app/uifoundation/ZelUIViewController.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"

class BetInviteViewController : public ZelUIViewController, public ui::ScrollViewDelegate {
    ZEL_OBJECT(BetInviteViewController, ZelUIViewController)
public:
    static constexpr int kCodeApi = 359;
    static constexpr int kRewardApi = 360;

    ~BetInviteViewController() override;
    void viewDidLoad() override;
    // Leaving the stack takes the share-reward callbacks back.
    void didMoveToParentViewController(ui::ViewController* parent) override;
    void getUserInviteCodeSuccess(const ns::Value& reply);
    void viewLayout();
    void copyInviteCode();
    void shareToWeixin();
    void shareToWeixinFriends();
    void shareToSinaWeibo();
    void shareTo();
    void shareCallbackSuccess(const ns::Value& reply);

    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;

    const std::string& inviteCode() const { return inviteCode_; }
    const std::string& shareRules() const { return shareRules_; }
    // The footer text; the screen's own description, as the reply names it.
    std::string description() const override { return description_; }
    const std::string& shareUrl() const { return shareUrl_; }
    long shareType() const { return shareType_; }
    const ui::ScrollViewPtr& scrollView() const { return scrollView_; }
    const ui::LabelPtr& rulesLabel() const { return rulesLabel_; }
    const ui::LabelPtr& codeLabel() const { return codeLabel_; }

private:
    std::string inviteCode_, shareRules_, description_, shareUrl_;
    long shareType_ = 0;
    ui::ImagePtr shareImage_;
    ui::ScrollViewPtr scrollView_;
    ui::LabelPtr rulesLabel_, codeLabel_;
    bool built_ = false;
};
