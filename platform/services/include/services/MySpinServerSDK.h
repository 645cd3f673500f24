#pragma once
// The head-unit server kit (mySPIN): log level, delegate, launch address and
// start, and the delegate's screens for the two modes. The stand-in keeps
// what it was asked; connectForTesting plays a head unit connecting.

#include <memory>
#include <optional>
#include <string>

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
    void disconnectForTesting() {
        connected_ = false;
        remote_ = nullptr;
        if (auto d = delegate()) {
            d->connectionStateDidChange(false);
            if (!disconnectedMode_) disconnectedMode_ = d->viewControllerForDisconnectedMode();
        }
    }

private:
    bool connected_ = false;
    ns::ObjectPtr disconnectedMode_;
    ns::ObjectPtr remote_;
    int logLevel_ = 0;
    unsigned logComponents_ = 0;
    std::weak_ptr<ServerSDKDelegate> delegate_;
    std::optional<std::string> launchURL_;
    int starts_ = 0;
};

}  // namespace myspin
