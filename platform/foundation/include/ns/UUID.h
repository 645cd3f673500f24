#pragma once
// NSUUID: a random (version 4) UUID, written in upper-case canonical form.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ns {

class UUID {
public:
    // A new random UUID.
    static UUID create();
    // Reads the canonical 8-4-4-4-12 hex form, either case; nullopt otherwise.
    static std::optional<UUID> createWithUUIDString(std::string_view text);

    // "E621E1F8-C36C-495A-93FC-0C247A3E6E5F"
    std::string UUIDString() const;
    const std::array<std::uint8_t, 16>& bytes() const { return bytes_; }

    bool operator==(const UUID&) const = default;

private:
    std::array<std::uint8_t, 16> bytes_{};
};

}  // namespace ns
