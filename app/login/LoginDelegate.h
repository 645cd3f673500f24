#pragma once
// What a screen that asks for a login hears back: the opener's tag after a
// successful login, or that the user closed the login screen. Every opener
// answers both.

class LoginDelegate {
public:
    virtual ~LoginDelegate() = default;
    virtual void loginDidSuccess(long functionTag) = 0;
    virtual void cancelLogin() = 0;
};
