#pragma once
// The 20-point status-bar window the application delegate keeps. The
// program never shows it and its message operations do nothing. It draws a
// phone's bar (the time, a battery); the headless program's screen pictures
// lay it over the top of the screen so that they look like a phone.

#include <memory>
#include <string>

#include "ui/Label.h"
#include "ui/Window.h"

class CustomStatusBar : public ui::Window {
    ZEL_VIEW(CustomStatusBar, ui::Window)
public:
    void initWithFrame(const cg::Rect& frame) override;

    void showStatusMessage(const std::string& message);
    void hide();

    // The time now ("HH:mm") and the colours of the application's status-bar
    // style (white for light content, else black).
    void updateLook();
    void layoutSubviews() override;

    const ui::LabelPtr& statusMsgLabel() const { return statusMsgLabel_; }
    const ui::LabelPtr& timeLabel() const { return timeLabel_; }

private:
    ui::LabelPtr statusMsgLabel_;
    ui::LabelPtr timeLabel_;
    ui::ViewPtr battery_;
    ui::ViewPtr batteryLevel_;
    ui::ViewPtr batteryTip_;
};

using CustomStatusBarPtr = std::shared_ptr<CustomStatusBar>;
