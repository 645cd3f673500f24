#pragma once
// The program's one nearby-device session: a session for a peer of the
// user's name, advertised under the service type "zelvane". Starting it
// again stops and replaces the one before. Enciphered and open to this
// user's programs only (the platform's nearby sessions always are).

#include <memory>
#include <string>

#include "mc/Session.h"
#include "ns/Object.h"

class NearbyDeviceSession : public ns::Object {
    ZEL_OBJECT(NearbyDeviceSession, ns::Object)
public:
    static constexpr const char* kServiceType = "zelvane";
    static std::shared_ptr<NearbyDeviceSession> shared();

    // False when the advertiser cannot listen (nothing runs then).
    bool startWithDisplayName(const std::string& displayName);
    void stop();
    const mc::SessionPtr& session() const { return session_; }
    const std::shared_ptr<mc::AdvertiserAssistant>& advertiser() const { return advertiser_; }

private:
    mc::SessionPtr session_;
    std::shared_ptr<mc::AdvertiserAssistant> advertiser_;
};
