#pragma once
// Version, identifier and login tests of the phone program.

#include <functional>
#include <string>

class ZelUtil {
public:
    static bool checkIOS5();
    static bool checkIOS7();
    // A new random UUID, 36 upper-case characters with hyphens.
    static std::string createUUID();
    // Client and session identifiers both longer than one character.
    static bool checkUserLogin();
    // Asks the side menu to refresh its title. The shell names the menu's
    // refresh here at launch (the menu lives above this folder).
    static void setMenuTitle();
    static void setMenuTitleHandler(std::function<void()> handler);
};
