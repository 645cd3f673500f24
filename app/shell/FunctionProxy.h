#pragma once
// The function router: opens the program's functions by number (1002 to
// 1041) and puts the home back in front. Every screen it opens goes onto the
// root stack, the navigation controller around the root tab bar controller,
// animated, through the page router's login gate (a screen that needs a
// login waits for it). Screens of other subsystems are made by class name through the
// class registry; a code whose screen is not registered logs one line and
// opens nothing. Class operations only; main thread.

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "ns/Value.h"
#include "ui/NavigationController.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

class FunctionProxy {
public:
    FunctionProxy() = delete;

    // Opens the function of the code; an unlisted code does nothing.
    static void show(long code);
    // The codes that take an option (only 1005 uses it).
    static void showWithOption(long code, const ns::Value& option);
    // A banner's "function" link, by its tag: 1 the home page, the others
    // their function, where one that needs a login calls logIn instead while
    // nobody is logged in. Tags in notLinked open nothing on that screen.
    static void openFunctionLink(long tag, const std::function<void()>& logIn,
                                 std::initializer_list<long> notLinked = {});
    // Pushes the screen onto the root stack, after a login when it needs
    // one; nothing without a root stack.
    static void showWithController(const ui::ViewControllerPtr& controller);

    // Brings the home tab to the front of the root stack; with login, the
    // login screen follows 0.1 s later.
    static void backToHome(bool login);
    // openHomepageInWindow with the key window.
    static void openHomepage();
    // Selects the home tab and makes the navigation controller (tag 1000)
    // around the root tab bar controller the window's root. The zoom
    // transition's delegate is installed on it.
    static void openHomepageInWindow(ui::Window& window);
    // The side menu under the root view, then the root stack as the key
    // window's root (the selected tab stays).
    static void openHomepage(const ns::Value& unused);
    // The root login screen as the key window's root.
    static void showLoginViewController();
    static std::string md5HexDigest(const std::string& text);
    // The promotion address of the start-up reply, with the user's name
    // (percent-encoded) and check value, in the system browser.
    static void openPopularUrl();
    // The address the promotion template gives for the user name and key.
    static std::string popularUrl(const std::string& templ, const std::string& userName, const std::string& key);
    static void openUrl(const std::string& address);

    // The feedback page's address for the user id and device id.
    static std::string feedbackUrl(const std::string& userId, const std::string& cuuid);

    // The root stack, or null when the home is not set up.
    static ui::NavigationController* rootStack();
    // A screen of the class named, made with its plain initialiser; null
    // (and one line on stderr) when no such screen class is registered.
    static ui::ViewControllerPtr makeScreen(const std::string& className);
    // The web page screen for an address and a title.
    static ui::ViewControllerPtr makeWebPage(const std::string& url, const std::string& title);

    static constexpr long kRootStackTag = 1000;
    static constexpr double kLoginDelay = 0.1;
    static constexpr const char* kWebPageClass = "ActivitiesWebViewController";
    static constexpr const char* kLoginScreenClass = "JourneyLoginInViewController";
};
