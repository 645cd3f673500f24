#pragma once
// A desktop window (SDL2) that shows the application's screen at the
// screen's size in points times a scale of 1 or 2, and turns the mouse
// into touches (button down, motion, up), the wheel into scrollWheel, typed
// text and the backspace, return and arrow keys into the first responder's
// text input, and Ctrl+Z into a shake. Closing the window terminates the
// application.
//
// SDL is polled from the main run loop: when the display connection has
// input, and once a frame (1/60 s) while something on screen animates;
// otherwise the loop sleeps. The screen is drawn again when it changed.

#include <cstdint>
#include <memory>
#include <string>

#include "ns/Error.h"
#include "ui/Host.h"

namespace ui {

struct SdlHostOptions {
    double scale = 1;  // window pixels per point: 1 or 2
    std::string title = "Zelvane";
};

class SdlHost : public Host {
public:
    explicit SdlHost(SdlHostOptions options = {});
    ~SdlHost() override;
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    // Takes "--scale N" or "--scale=N" (1 or 2) out of argv (argc shrinks).
    static SdlHostOptions optionsFromCommandLine(int& argc, char** argv);

    bool start(Application& application, ns::Error* error) override;
    void stop() override;
    bool isShown() const;

    // Handles every event SDL has queued, then draws what changed.
    void pumpEvents();
    // SDL's id of the window (0 when not shown).
    std::uint32_t windowID() const;
    // Frames drawn to the window so far.
    std::uint64_t framesPresented() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace ui
