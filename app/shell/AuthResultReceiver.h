#pragma once
// What the application delegate hands to the screens that wait for an
// outside service's answer (login, certificate and payment screens), and to
// the scheduled-trips screen when a trip is opened from outside. Screens
// implement the part they need.

#include <string>

#include "ns/Value.h"

class AuthResultReceiver {
public:
    virtual ~AuthResultReceiver() = default;
    // The payment service's authorisation: {"rcerttype": 4, "ruserkey": code, "period": "7200"}.
    virtual void aliLoginSuccess(const ns::Value& authorisation) { (void)authorisation; }
    // The chat service's token address, filled with the login code.
    virtual void httpRequestByUrl(const std::string& url) { (void)url; }
    // The chat service's payment result, the error code as decimal text.
    virtual void wxAuthSuccess(const std::string& errorCode) { (void)errorCode; }
};

class FlightSyncing {
public:
    virtual ~FlightSyncing() = default;
    virtual void syncFlight() = 0;
};
