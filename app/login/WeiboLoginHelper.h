#pragma once
// The one social-login helper. Only cancelLogin is here for now: the
// services it authorises with come with the sharing subsystem.

#include <memory>

#include "ns/Object.h"

class WeiboLoginHelper : public ns::Object {
    ZEL_OBJECT(WeiboLoginHelper, ns::Object)
public:
    static std::shared_ptr<WeiboLoginHelper> sharedInstance();
    // Cancels a running social-service authorisation; none runs yet.
    void cancelLogin() {}
};
