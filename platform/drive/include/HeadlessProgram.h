#pragma once
// The headless program's host: no window; with a shots folder it writes a
// PNG of the screen each time another screen has come up and settled
// (PROGRAM-NN-NAME.png, numbered from 01: the screen's title, else what the
// program calls an untitled screen, else its class), unless a drive script
// names its own pictures (shot NAME), which are then the only ones; with a
// drive script it walks the program by it and then ends it. The pictures carry a phone's status bar at the top, drawn by
// the program's own status-bar window.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DriveScript.h"
#include "ns/RunLoop.h"
#include "ns/Timer.h"
#include "ui/HeadlessWindowHost.h"
#include "ui/Host.h"
#include "ui/Window.h"

namespace ui {
class ViewController;
}

class HeadlessProgram : public ui::Host {
public:
    // The window drawn over the top of each picture (may give null).
    using StatusBar = std::function<std::shared_ptr<ui::Window>()>;
    // What a person calls a screen without a title ("guide"); "" for none.
    using ScreenName = std::function<std::string(const ui::ViewController&)>;

    // programSteps: the program's own drive steps; programName heads its messages.
    HeadlessProgram(std::optional<std::string> shotsDir, std::optional<std::vector<drive::Step>> steps,
                    StatusBar statusBar, drive::ProgramSteps programSteps = {}, std::string programName = "zelvane");
    ~HeadlessProgram() override;

    bool start(ui::Application& application, ns::Error* error) override;
    void stop() override;

    // The screen with the status bar, as PNG.
    bool writeScreen(const std::string& path);
    // 0, or 1 when a drive step failed.
    int exitStatus() const { return exitStatus_; }
    // Pictures written automatically so far.
    int shotsWritten() const { return shots_; }
    // Names the automatic pictures of screens without a title.
    void setScreenName(ScreenName name) { screenName_ = std::move(name); }
    // The drive script's file ("-" for standard input), which a failed step's message names.
    void setDriveFile(std::string path) { driveFile_ = std::move(path); }

private:
    // What identifies the screen shown: the frontmost controllers, the
    // windows shown and the top screen's own views.
    std::string screenKey() const;
    void screenMayHaveChanged();
    void checkSettled();

    ui::HeadlessWindowHost host_;
    std::optional<std::string> shotsDir_;
    std::optional<std::vector<drive::Step>> steps_;
    StatusBar statusBar_;
    ScreenName screenName_;
    drive::ProgramSteps programSteps_;
    std::string programName_;
    std::string driveFile_;
    ns::RunLoop::ObserverId observer_ = 0;
    std::shared_ptr<ns::Timer> settleTimer_;
    std::string lastKey_;
    std::string shotKey_;
    std::string topName_;
    int shots_ = 0;
    bool autoShots_ = false;
    int exitStatus_ = 0;
};
