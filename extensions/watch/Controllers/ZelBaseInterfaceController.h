#pragma once
// The base of every watch screen but the notices: the process set-up each
// entry into the extension needs (the app group's suite, the core's values),
// the page rule of the home's page set ("currentView" names the page that
// opens first), closing on the phone's logout and check-in while active,
// the page left last, and the home's refresh flag "NeedUpdateHomeInfo".

#include <optional>
#include <string>

#include "ZelCore/Network/ZelService.h"
#include "watchkit/InterfaceController.h"

class ZelBaseInterfaceController : public watchkit::InterfaceController, public ZelServiceDelegate {
    ZEL_OBJECT(ZelBaseInterfaceController, watchkit::InterfaceController)
public:
    static constexpr const char* kAppGroup = "group.ZelvanePro";
    static constexpr const char* kHandoffType = "com.marovesk.zelvane.pro.handoff";
    static constexpr const char* kLogoutNotification = "LogoutWatchNotification";
    static constexpr const char* kCheckinNotification = "CheckinWatchNotification";
    static constexpr const char* kNeedUpdateKey = "NeedUpdateHomeInfo";

    void init() override;
    virtual void handleZelCore();
    void awakeWithContext(const ns::Value& context) override;
    void willActivate() override;
    void didDeactivate() override;
    ~ZelBaseInterfaceController() override;

    static void setLastController(std::optional<std::string> name);
    static std::optional<std::string> getLastController();

    void setHomePageNeedUpdate(const std::string& text);
    long getHomePageNeedUpdate() const;

    // The Darwin handler of the two notices: flags the home and closes the screen.
    void iphoneCallback();

    // Offers the phone program a hand-off (subclasses that have one).
    virtual void notifyParentApp() {}
};
