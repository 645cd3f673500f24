#pragma once
// How the share editors hand their result back to the share manager: the
// picture, the text and the platform chosen in the share sheet. Every
// operation is optional: a default answers false ("does not answer").

#include <string>

#include "ui/Image.h"

class ShareDelegate {
public:
    virtual ~ShareDelegate() = default;
    virtual bool setShareContent(const std::string& text) { return (void)text, false; }
    virtual bool updateShareImage(const ui::ImagePtr& image) { return (void)image, false; }
    virtual bool shareWithPlatform(const std::string& platform) { return (void)platform, false; }
    virtual bool shareToSinaWeibo() { return false; }
    virtual bool shareToTencentWeibo() { return false; }
    virtual bool shareToQQZone() { return false; }
    virtual bool shareToWeixin() { return false; }
    virtual bool shareToWeixinFriends() { return false; }
    virtual bool shareSMSData() { return false; }
};

namespace share_delegate {
// Sends by platform index (0 Sina Weibo ... 5 SMS); false for any other.
inline bool shareByIndex(ShareDelegate& d, long long index) {
    switch (index) {
    case 0: return d.shareToSinaWeibo();
    case 1: return d.shareToTencentWeibo();
    case 2: return d.shareToQQZone();
    case 3: return d.shareToWeixin();
    case 4: return d.shareToWeixinFriends();
    case 5: return d.shareSMSData();
    default: return false;
    }
}
}  // namespace share_delegate
