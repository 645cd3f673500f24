#pragma once
// What the login screens ask of the application delegate: the chat service's
// sign-in (the given screen receives the token address) and the payment
// service's (the given screen receives the authorisation). The delegate is
// handed to the login screen by its opener, so login knows only this.

#include <memory>
#include <string>

#include "ui/Application.h"
#include "ui/ViewController.h"

class WXAuthLoginDelegate {
public:
    virtual ~WXAuthLoginDelegate() = default;
    virtual void loginAuthWithController(std::shared_ptr<ui::ViewController> controller) = 0;
    virtual void aliAuthWithController(std::shared_ptr<ui::ViewController> controller, const std::string& order,
                                       const std::string& scheme) = 0;

    // The running program's application delegate in this role, or null.
    static std::shared_ptr<WXAuthLoginDelegate> ofApplication() {
        auto app = ui::Application::sharedApplication();
        return app ? std::dynamic_pointer_cast<WXAuthLoginDelegate>(app->delegate()) : nullptr;
    }
};
