#pragma once
// The head-unit server kit (mySPIN): log level, delegate, launch address and
// start. The stand-in keeps what it was asked; no head unit ever connects.

#include <memory>
#include <optional>
#include <string>

#include "ns/Object.h"

namespace myspin {

class ServerSDKDelegate {
public:
    virtual ~ServerSDKDelegate() = default;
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
    bool isConnected() const { return false; }

private:
    int logLevel_ = 0;
    unsigned logComponents_ = 0;
    std::weak_ptr<ServerSDKDelegate> delegate_;
    std::optional<std::string> launchURL_;
    int starts_ = 0;
};

}  // namespace myspin
