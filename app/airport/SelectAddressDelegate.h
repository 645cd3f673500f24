#pragma once
// The receiver of an address chosen in the address search
// (SelectAddressViewController), before that screen goes back.

#include <optional>

#include "ns/Value.h"

class SelectAddressDelegate {
public:
    virtual ~SelectAddressDelegate() = default;
    // The chosen entry: "address", and "latitude" and "longitude" when the
    // server gave them; nullopt: the receiver does not answer it.
    virtual std::optional<bool> selectedAddress(const ns::Value& address) {
        (void)address;
        return std::nullopt;
    }
};
