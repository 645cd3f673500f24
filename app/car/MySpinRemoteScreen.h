#pragma once
// The head unit's screen as the kit stand-in mirrors it: the kit's
// connected-mode screen in a window of the head unit's size that is not on
// the phone's screen, with the kit's front alert drawn over it. Taps arrive
// as touches on that window, so the screens take them as from the head unit.
// Used by the drive steps and the tests (one for the process).

#include <memory>
#include <optional>
#include <string>

#include "cg/Geometry.h"
#include "ns/Object.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

class MySpinRemoteScreen : public ns::Object {
    ZEL_OBJECT(MySpinRemoteScreen, ns::Object)
public:
    static std::shared_ptr<MySpinRemoteScreen> shared();

    // A head unit of that size connects through the kit; false when the
    // kit's delegate gave no screen.
    bool connect(double width, double height);
    void disconnect();
    bool isConnected() const { return window_ != nullptr; }

    // The kit's screen for the head unit (null while none is connected).
    ui::ViewControllerPtr controller() const;
    const ui::WindowPtr& window() const { return window_; }
    // The alert overlay currently drawn (null without an alert).
    const ui::ViewPtr& alertView() const { return alertView_; }

    // A tap at the point of the head unit's screen: false when it hits nothing.
    bool tapAt(cg::Point point);
    // Runs the program until the head unit's screen stops moving (or
    // maxSeconds passed on its clock).
    void settle(double maxSeconds = 3);
    bool renderToPNG(const std::string& path);

    // Brings the overlay in line with the kit's alerts.
    void updateAlert();

private:
    ui::WindowPtr window_;
    ui::ViewPtr alertView_;
    std::shared_ptr<ns::Object> shownAlert_;
};
