#pragma once
// The one entry through which every screen shares a text and a picture: the
// platform sheet "分享", the optional text editor or share-mode choice, and
// the hand-over to the chosen platform (the social-service accounts through
// the login helper, the chat service through the application delegate, SMS
// through the composer or, from system 10 on, the iMessage road).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/sharing/ShareDelegate.h"
#include "app/sharing/WeiboRequestAdapter.h"
#include "app/sharing/WeiboService.h"
#include "mf/MessageComposeViewController.h"
#include "ns/Object.h"
#include "ns/Value.h"
#include "ui/ActionSheet.h"
#include "ui/Image.h"
#include "ui/ViewController.h"

class ShareManager : public ns::Object,
                     public ui::ActionSheetDelegate,
                     public ShareDelegate,
                     public IWeiboAdapterDelegate,
                     public mf::MessageComposeViewControllerDelegate {
    ZEL_OBJECT(ShareManager, ns::Object)
public:
    static constexpr int kWebShareModel = 100;
    static constexpr int kFlightShareModel = 101;
    static constexpr int kTripShareModel = 102;
    static constexpr long kPlainSheetTag = 1234;
    static constexpr long kModeSheetTag = 12345;
    static constexpr const char* kSinaWeibo = "新浪微博分享";
    static constexpr const char* kTencentWeibo = "腾讯微博分享";
    static constexpr const char* kQZone = "QQ空间";
    static constexpr const char* kWeixin = "微信分享";
    static constexpr const char* kWeixinFriends = "微信朋友圈分享";
    static constexpr const char* kSMS = "短信分享";
    static constexpr const char* kIMessage = "iMessage分享";
    static constexpr const char* kIMessageGroups[2] = {"group.com.marovesk.zelvane.imessage",
                                                       "group.com.marovesk.zelvanepro.imessage"};
    // The key under which the home leaves the next trip's summary for the message groups.
    static constexpr const char* kIMessageTripKey = "travelInfo";

    // Sets is_at.
    static std::shared_ptr<ShareManager> sharedInstance();

    using Controller = std::shared_ptr<ui::ViewController>;
    // shareImage:wxTitle:wxContent:shareString:controller:
    static void shareImage(ui::ImagePtr image, const std::string& wxTitle, const std::string& wxContent,
                           const std::string& shareString, const Controller& controller);
    // ...enableEdit:
    static void shareImage(ui::ImagePtr image, const std::string& wxTitle, const std::string& wxContent,
                           const std::string& shareString, const Controller& controller, bool enableEdit);
    // ...enableEdit:data:model:
    static void shareImage(ui::ImagePtr image, const std::string& wxTitle, const std::string& wxContent,
                           const std::string& shareString, const Controller& controller, bool enableEdit,
                           const ns::Value& data, int model);
    // ...enableEdit:data:model:enableMessage: (the iMessage sheet)
    static void shareImage(ui::ImagePtr image, const std::string& wxTitle, const std::string& wxContent,
                           const std::string& shareString, const Controller& controller, bool enableEdit,
                           const ns::Value& data, int model, bool enableMessage);
    // ...enableEdit:platformArray: (the caller's sheet)
    static void shareImage(ui::ImagePtr image, const std::string& wxTitle, const std::string& wxContent,
                           const std::string& shareString, const Controller& controller, bool enableEdit,
                           const std::vector<std::string>& platformArray);
    // shareImage:urlParameter:wxTitle:wxContent:shareString:controller:enableEdit:platformArray:
    static void shareImage(ui::ImagePtr image, const std::string& urlParameter, const std::string& wxTitle,
                           const std::string& wxContent, const std::string& shareString, const Controller& controller,
                           bool enableEdit, const std::vector<std::string>& platformArray);
    // ...controller:platform:is_at: (no sheet)
    static void shareImage(ui::ImagePtr image, const std::string& urlParameter, const std::string& wxTitle,
                           const std::string& wxContent, const std::string& shareString, const Controller& controller,
                           const std::string& platform, bool is_at);

    // Fields of the share.
    ui::ImagePtr sharedImage;
    std::string weixinTitle, weixinContent;
    std::optional<std::string> shareString;
    std::optional<std::string> urlParameter;
    Controller controller;
    std::string platformStr;
    int plat = 0;
    bool enableEdit = false;
    int shareModel = kWebShareModel;
    ns::Value shareData;
    WeiboRequestAdapterPtr weiboRequestAdapter;
    bool is_at = true;
    // Runs once, after the next successful post to an account service, in
    // place of the success alert.
    std::function<void()> callbackBlock;
    void setCallbackBlock(std::function<void()> block) { callbackBlock = std::move(block); }

    // The sheet on screen (or last shown) and its platform titles.
    std::shared_ptr<ui::ActionSheet> sheet;
    std::vector<std::string> sheetTitles() const;

    // The text to post (with the account mention for a service that wants it).
    std::optional<std::string> getShareData(const WeiboServicePtr& service) const;

    // ShareDelegate
    bool setShareContent(const std::string& text) override;
    bool updateShareImage(const ui::ImagePtr& image) override;
    bool shareWithPlatform(const std::string& platform) override;
    bool shareToSinaWeibo() override;
    bool shareToTencentWeibo() override;
    bool shareToQQZone() override;
    bool shareToQQSpace() { return shareToQQZone(); }
    bool shareToWeixin() override;
    bool shareToWeixinFriends() override;
    bool shareSMSData() override;

    // The login helper's actions. A failure says so only when the login could
    // not be kept (the helper shows a refusal itself; a cancel needs no word).
    void loginSuccess(const WeiboServicePtr& service);
    void loginFailed(const WeiboServicePtr& service);
    static constexpr const char* kNotStoredTitle = "分享失败";
    static constexpr const char* kNotStoredMessage = "存储空间不足，无法保存登录信息，请清理后再试。";

    // IWeiboAdapterDelegate
    void weiboAdapterSucceed(WeiboRequestAdapter& adapter, const ns::Value& context) override;
    void weiboAdapterFailedError(WeiboRequestAdapter& adapter, const ns::Error& error) override;
    void weiboAdapterFailedErrorCode(WeiboRequestAdapter& adapter, long code, const std::string& text) override;

    // ui::ActionSheetDelegate
    void actionSheetDidDismissWithButtonIndex(ui::ActionSheet& sheet, long index) override;
    // mf::MessageComposeViewControllerDelegate
    void messageComposeViewControllerDidFinishWithResult(mf::MessageComposeViewController& controller,
                                                         mf::MessageComposeResult result) override;

private:
    // What every share names: the picture, the chat texts, the text and the screen.
    void take(ui::ImagePtr image, const std::string& wxTitle, const std::string& wxContent, const std::string& text,
              const Controller& owner);
    enum class SheetKind { Standard, IMessage, Caller };
    void showSheet(SheetKind kind, const std::vector<std::string>& callerTitles = {});
    void shareWithData(ui::ImagePtr image, const std::string& wxTitle, const std::string& wxContent,
                       const std::string& text, const Controller& owner, bool edit, const ns::Value& data, int model,
                       SheetKind kind);
    void shareToService(int type, bool freshAuthorisation);
    void sendWeixin(int flag, bool withLink);
    void openTextEditor();
    void openModeSelection();
    void finishPost();

    std::vector<std::string> titles_;  // the sheet's platform buttons
    bool sinaRetried_ = false;
};
