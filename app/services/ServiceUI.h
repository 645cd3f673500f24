#pragma once
// What the request entry, the reply adapter and the block-style model need
// from the screens: the loading view, the two-second notice, modal alerts,
// the way home, and the program's own ends. The UI layer installs its
// implementation at launch (setShared); tests install one that records.
// Without one, this base class answers: notices and alerts go to stderr
// (an alert is never tapped), the loading calls and the way home do
// nothing, the splash test answers false, and exitProgram ends the process.
// Main thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

class ZelService;
class ZelServiceDelegate;

class ServiceUI {
public:
    virtual ~ServiceUI() = default;

    // The process's implementation (reset between tests).
    static std::shared_ptr<ServiceUI> shared();
    // nullptr goes back to the base class.
    static void setShared(std::shared_ptr<ServiceUI> ui);

    // The loading view for a running call, by its loading style: 2 the
    // overlay with a close button (which cancels the call), 1 the overlay,
    // any other value only the network activity indicator.
    virtual void showLoading(const std::shared_ptr<ZelService>& service);
    // The end of a call that showLoading showed: the overlay goes once the
    // last call it shows has ended (null: at once), and the activity
    // indicator is turned off.
    virtual void hideLoading(const std::shared_ptr<ZelService>& service);
    // Turns the activity indicator off (the end of a call of style 0).
    virtual void hideActivityIndicator();

    // The two-second notice.
    virtual void showNotice(const std::string& text);

    // A modal alert (an empty title shows none). onTap gets the alert's tag
    // and the index of the tapped button, on the main thread.
    using AlertTap = std::function<void(long tag, long buttonIndex)>;
    virtual void showAlert(const std::string& title, const std::string& message,
                           const std::vector<std::string>& buttons, long tag, AlertTap onTap);

    // Back to the first tab of the home page; with login, then the login
    // screen.
    virtual void backToHome(bool login);
    // Whether the caller is the splash and install screen.
    virtual bool isSplashScreen(const std::shared_ptr<ZelServiceDelegate>& delegate);
    // Whether the user lets the program show push notifications.
    virtual bool pushIsOpen();

    // Opens an outside address (the program's page in the store).
    virtual void openURL(const std::string& url);
    // Ends the process at once with the status.
    virtual void exitProgram(int status);
};
