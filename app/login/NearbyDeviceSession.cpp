#include "app/login/NearbyDeviceSession.h"

#include "ns/Singleton.h"

ZEL_DEFINE_CLASS(NearbyDeviceSession)

std::shared_ptr<NearbyDeviceSession> NearbyDeviceSession::shared() {
    return ns::sharedInstance<NearbyDeviceSession>([] { return NearbyDeviceSession::create(); });
}

bool NearbyDeviceSession::startWithDisplayName(const std::string& displayName) {
    stop();
    auto session =
        mc::Session::createWithPeer(mc::PeerID::createWithDisplayName(displayName), mc::EncryptionPreference::Required);
    auto advertiser = mc::AdvertiserAssistant::createWithServiceType(kServiceType, session);
    if (!advertiser->start()) return false;
    session_ = std::move(session);
    advertiser_ = std::move(advertiser);
    return true;
}

void NearbyDeviceSession::stop() {
    if (advertiser_) advertiser_->stop();
    if (session_) session_->disconnect();
    advertiser_.reset();
    session_.reset();
}
