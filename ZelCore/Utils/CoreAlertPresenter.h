#pragma once
// The alerts the core library shows itself (a flight look-up that found
// nothing). The library has no UI of its own: the UI layer sets the
// presenter at launch, and tests set one that records. Without a presenter
// the alert is written to stderr. Main thread.

#include <memory>
#include <string>

class CoreAlertPresenter {
public:
    virtual ~CoreAlertPresenter() = default;
    // A modal alert with one button that only closes it.
    virtual void showAlert(const std::string& title, const std::string& message, const std::string& cancelTitle) = 0;

    // The process's presenter (reset between tests).
    static std::shared_ptr<CoreAlertPresenter> presenter();
    static void setPresenter(std::shared_ptr<CoreAlertPresenter> presenter);
    // Through the presenter.
    static void show(const std::string& title, const std::string& message, const std::string& cancelTitle);
};
