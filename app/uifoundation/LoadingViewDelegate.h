#pragma once
// Told by WaitingView when its close button has been pressed.

class LoadingViewDelegate {
public:
    virtual ~LoadingViewDelegate() = default;
    // Optional; a delegate that does not answer it hears nothing.
    virtual void closeClicked() {}
};
