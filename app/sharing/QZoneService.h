#pragma once
// Qzone (type 2): the user consents in the QQ app through the QQ client
// library; the share is a form post of our own to the open interface. No
// follow and no text-only post.

#include <memory>
#include <string>
#include <vector>

#include "app/sharing/WeiboService.h"
#include "services/TencentOAuth.h"

class QZoneService : public WeiboService, public tencent::TencentSessionDelegate {
    ZEL_OBJECT(QZoneService, WeiboService)
public:
    int serviceType() const override { return 2; }
    bool isLogined() const override;
    static std::vector<std::string> permissions();
    void startAuthorizeWithViewController(const ui::ViewControllerPtr& controller,
                                          std::weak_ptr<AuthorDelegate> delegate) override;

    // TencentSessionDelegate
    void tencentDidLogin() override;
    void tencentDidNotLogin(bool cancelled) override;
    void tencentDidNotNetWork() override;

    WeiboRequestAdapterPtr publishMessage(const std::string& text, const ui::ImagePtr& image,
                                          std::weak_ptr<IWeiboAdapterDelegate> d) override;
    // Sorted by name ignoring case, text values only, RFC 3986 escapes.
    static std::string stringFromDictionary(const ns::Value& dict);

    static std::string appId();
    static std::string openApiHost();
    static std::string productPage();
    static std::string productPicture();

    const std::shared_ptr<tencent::TencentOAuth>& tencentOAuth() const { return oauth_; }

private:
    std::shared_ptr<tencent::TencentOAuth> oauth_;
};
