#pragma once
// The receiver of a kind chosen in the facility-kind picker.

#include <optional>
#include <string>

class HotPointKindSelectedDelegate {
public:
    virtual ~HotPointKindSelectedDelegate() = default;
    // The kind's name and code; nullopt: the receiver does not answer it.
    virtual std::optional<bool> selectedHotPoints(const std::string& name, const std::string& code) {
        (void)name, (void)code;
        return std::nullopt;
    }
};
