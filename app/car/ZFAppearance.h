/*
 * Holds plain settings that ZFProxyManager reads when it needs them: name, language and app ID
 * when the proxy opens, the icon after registration, the media flag on a status change and the
 * restart flag when the proxy closes. A change made after such a moment counts from the next one.
 */
#pragma once
// What a head-unit app tells the head unit about itself (the proxy wrapper's
// description of its app).

#include <optional>
#include <string>

#include "ns/Object.h"
#include "ui/Image.h"

class ZFAppearance : public ns::Object {
    ZEL_OBJECT(ZFAppearance, ns::Object)
public:
    const std::optional<std::string>& name() const { return name_; }
    void setName(std::optional<std::string> v) { name_ = std::move(v); }
    const std::optional<std::string>& lang() const { return lang_; }
    void setLang(std::optional<std::string> v) { lang_ = std::move(v); }
    const std::optional<std::string>& appID() const { return appID_; }
    void setAppID(std::optional<std::string> v) { appID_ = std::move(v); }
    bool isMediaApplication() const { return isMediaApplication_; }
    void setIsMediaApplication(bool v) { isMediaApplication_ = v; }
    const ui::ImagePtr& icon() const { return icon_; }
    void setIcon(ui::ImagePtr v) { icon_ = std::move(v); }
    bool restartIfProxyClosed() const { return restartIfProxyClosed_; }
    void setRestartIfProxyClosed(bool v) { restartIfProxyClosed_ = v; }

private:
    // Left unset, these three go into the registration as absent, not as empty text.
    std::optional<std::string> name_;
    std::optional<std::string> lang_;
    std::optional<std::string> appID_;
    bool isMediaApplication_ = false;
    ui::ImagePtr icon_;
    // When the proxy closes, true makes the manager stop and start again, false makes it just
    // stop.
    bool restartIfProxyClosed_ = false;
};
