#pragma once
// The head-unit server kit (mySPIN): log level, delegate, launch address and
// start, the delegate's screens for the two modes, and the kit's own alert
// view, shown on the head unit's screen. The stand-in keeps what it was
// asked; connectForTesting plays a head unit connecting and
// pressAlertButtonForTesting a driver answering the front alert.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ns/Object.h"

namespace myspin {

// View controllers travel as objects: the kit does not know the UI layer.
class ServerSDKDelegate {
public:
    virtual ~ServerSDKDelegate() = default;
    virtual ns::ObjectPtr viewControllerForDisconnectedMode() { return nullptr; }
    virtual void connectionStateDidChange(bool connected) { (void)connected; }
    // The remote screen's size in points.
    virtual ns::ObjectPtr viewControllerForConnectedModeOnRemoteScreen(double width, double height) {
        (void)width;
        (void)height;
        return nullptr;
    }
};

class AlertView;

class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    // 0 is the cancel button, 1 the other one.
    virtual void alertViewClickedButtonAtIndex(AlertView& alert, long buttonIndex) {
        (void)alert;
        (void)buttonIndex;
    }
};

// Drawn by the kit over the remote screen; the delegate is not retained.
class AlertView : public ns::Object {
    ZEL_OBJECT(AlertView, ns::Object)
public:
    static std::shared_ptr<AlertView> createWithTitle(std::string title, std::string message,
                                                      std::weak_ptr<AlertViewDelegate> delegate,
                                                      std::optional<std::string> cancelButtonTitle,
                                                      std::optional<std::string> otherButtonTitle);
    const std::string& title() const { return title_; }
    const std::string& message() const { return message_; }
    std::shared_ptr<AlertViewDelegate> delegate() const { return delegate_.lock(); }
    const std::optional<std::string>& cancelButtonTitle() const { return cancel_; }
    const std::optional<std::string>& otherButtonTitle() const { return other_; }
    // The titles in index order (the cancel button first when there is one).
    std::vector<std::string> buttonTitles() const;
    bool isVisible() const { return visible_; }

    // Onto the head unit's screen, in front of the alerts shown before.
    void show();
    // Takes the alert off the screen, then tells the delegate.
    void dismissWithClickedButtonIndex(long buttonIndex);

private:
    std::string title_, message_;
    std::weak_ptr<AlertViewDelegate> delegate_;
    std::optional<std::string> cancel_, other_;
    bool visible_ = false;
};

class ServerSDK : public ns::Object {
    ZEL_OBJECT(ServerSDK, ns::Object)
public:
    // The one instance (reset between tests).
    static std::shared_ptr<ServerSDK> sharedInstance();

    void setLogLevel(int level, unsigned components) {
        logLevel_ = level;
        logComponents_ = components;
    }
    int logLevel() const { return logLevel_; }
    unsigned logComponents() const { return logComponents_; }
    std::shared_ptr<ServerSDKDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ServerSDKDelegate> d) { delegate_ = std::move(d); }
    const std::optional<std::string>& launchURL() const { return launchURL_; }
    void setLaunchURL(std::optional<std::string> url) { launchURL_ = std::move(url); }
    void start() { ++starts_; }
    int startCount() const { return starts_; }
    bool isConnected() const { return connected_; }
    const ns::ObjectPtr& disconnectedModeViewController() const { return disconnectedMode_; }
    void setDisconnectedModeViewController(ns::ObjectPtr vc) { disconnectedMode_ = std::move(vc); }
    // The screen shown on the head unit while connected.
    const ns::ObjectPtr& remoteScreenController() const { return remote_; }

    // A head unit of that screen size connects (or disconnects): the
    // delegate is asked as the real kit asks it.
    void connectForTesting(double width, double height) {
        connected_ = true;
        if (auto d = delegate()) {
            d->connectionStateDidChange(true);
            remote_ = d->viewControllerForConnectedModeOnRemoteScreen(width, height);
        }
    }
    // The kit's alerts on the head unit, the front one last.
    const std::vector<std::shared_ptr<AlertView>>& visibleAlerts() const { return alerts_; }
    // The driver presses a button of the front alert; false when none shows
    // or it has no button of that index.
    bool pressAlertButtonForTesting(long buttonIndex);

    void disconnectForTesting() {
        connected_ = false;
        remote_ = nullptr;
        if (auto d = delegate()) {
            d->connectionStateDidChange(false);
            if (!disconnectedMode_) disconnectedMode_ = d->viewControllerForDisconnectedMode();
        }
    }

private:
    friend class AlertView;
    bool connected_ = false;
    std::vector<std::shared_ptr<AlertView>> alerts_;
    ns::ObjectPtr disconnectedMode_;
    ns::ObjectPtr remote_;
    int logLevel_ = 0;
    unsigned logComponents_ = 0;
    std::weak_ptr<ServerSDKDelegate> delegate_;
    std::optional<std::string> launchURL_;
    int starts_ = 0;
};

}  // namespace myspin
