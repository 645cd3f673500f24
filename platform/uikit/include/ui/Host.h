#pragma once
// What shows the application's screen and feeds it input: a window of the
// desktop (SdlHost) or nothing but pictures on request (HeadlessWindowHost).

#include "ns/Error.h"

namespace ui {

class Application;

class Host {
public:
    virtual ~Host() = default;
    // Shows the screen and starts taking input; false (with *error) when it cannot.
    virtual bool start(Application& application, ns::Error* error) = 0;
    // Stops showing it; called when the main run loop has ended.
    virtual void stop() = 0;
};

}  // namespace ui
