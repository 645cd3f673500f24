#pragma once
// The keychain store: secrets the program keeps for the user, by service and
// account. One file under Library/Keychains/ in the home folder, readable by
// its owner only, replaced atomically on every change. Safe across threads,
// and across processes sharing the home (an advisory lock). A file that does
// not read back is set aside as "<file>.corrupt" and the store starts empty.
// Values are never logged.

#include <optional>
#include <string>
#include <string_view>

#include "ns/Data.h"

namespace ns {

class Keychain {
public:
    // False when the store cannot be read or written.
    static bool set(std::string_view service, std::string_view account, std::string_view value);
    static bool setData(std::string_view service, std::string_view account, const Data& value);
    static std::optional<std::string> get(std::string_view service, std::string_view account);
    static std::optional<Data> getData(std::string_view service, std::string_view account);
    // True when the item is gone afterwards (also when it was never there).
    static bool remove(std::string_view service, std::string_view account);
    // Every item of the service.
    static bool removeAll(std::string_view service);

    // The store's file in the current home.
    static std::string filePath();
};

}  // namespace ns
