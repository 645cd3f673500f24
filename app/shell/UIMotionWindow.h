#pragma once
// The program's main window: it tells the whole program about shakes by
// posting "motionNotification" with the event, instead of passing the
// motion on.

#include <memory>

#include "ui/Window.h"

class UIMotionWindow : public ui::Window {
    ZEL_VIEW(UIMotionWindow, ui::Window)
public:
    static constexpr const char* kMotionNotification = "motionNotification";

    void motionBegan(ui::EventSubtype motion, const ui::EventPtr& event) override;
};

using UIMotionWindowPtr = std::shared_ptr<UIMotionWindow>;
