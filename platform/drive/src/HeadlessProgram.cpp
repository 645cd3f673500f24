/*
 * Runs an application under a headless host, writes pictures of its screens and can play drive
 * steps before terminating it. For automatic pictures, a run-loop observer compares a key built
 * from the visible windows and the front screen, a timer waits for that key to settle, and a
 * writer draws the status bar over the host's snapshot. Shot steps use the same writer, and a
 * failed walk shows in stderr and the exit status. The observer and timer callbacks hold a bare
 * this, so stop() has to remove them before the object goes away.
 */
#include "HeadlessProgram.h"

#include <cstdio>

#include "ns/Clock.h"
#include "ns/Dispatch.h"
#include "ns/FileManager.h"
#include "ns/Log.h"
#include "ui/Application.h"
#include "ui/GraphicsContext.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/TabBarController.h"
#include "ui/ViewController.h"

namespace headless_program_detail {

// Seconds a screen must stay unchanged before its picture is taken.
constexpr double kSettleTime = 0.3;

// The screen a person looks at: down the presented, navigation and tab chains.
ui::ViewControllerPtr frontmost(ui::ViewControllerPtr vc) {
    // A presented controller covers its presenter, so it is followed before any container. With
    // nothing presented, a tab bar whose selected tab is a navigation stack takes two turns to
    // reach the stack's top screen, and the third breaks. The limit of 32 ends the walk even if
    // the chain loops.
    for (int depth = 0; vc && depth < 32; ++depth) {
        if (auto presented = vc->presentedViewController()) {
            vc = presented;
        } else if (auto* nav = dynamic_cast<ui::NavigationController*>(vc.get()); nav && nav->topViewController()) {
            vc = nav->topViewController();
        } else if (auto* tab = dynamic_cast<ui::TabBarController*>(vc.get()); tab && tab->selectedViewController()) {
            vc = tab->selectedViewController();
        } else {
            break;
        }
    }
    return vc;
}

// The key window's screen; under a window of its own without one (an alert,
// a sheet), the screen it stands over.
ui::ViewControllerPtr frontScreen(const ui::Application& app) {
    if (auto window = app.keyWindow())
        if (auto top = frontmost(ui::rootViewController(*window))) return top;
    const auto windows = app.windows();
    // Searched from the end of the list, so among several visible windows the last one with a root
    // screen wins.
    for (auto w = windows.rbegin(); w != windows.rend(); ++w)
        if (!(*w)->isHidden())
            if (auto top = frontmost(ui::rootViewController(**w))) return top;
    return nullptr;
}

// What a person calls the screen: its title, else the program's name for
// it, else its class ("/" left out).
std::string pictureName(const ui::ViewControllerPtr& top, const HeadlessProgram::ScreenName& screenName) {
    if (!top) return "screen";
    std::string name = top->title();
    if (name.empty()) name = top->navigationItem()->title();
    if (name.empty() && screenName) name = screenName(*top);
    if (name.empty()) name = top->className();
    // The name becomes part of a file name, where a slash would point into another folder: "Sign
    // in/up" turns into "Sign-in-up".
    for (char& c : name)
        if (c == '/' || c == ' ') c = '-';
    return name;
}

}  // namespace headless_program_detail

HeadlessProgram::HeadlessProgram(std::optional<std::string> shotsDir, std::optional<std::vector<drive::Step>> steps,
                                 StatusBar statusBar, drive::ProgramSteps programSteps, std::string programName)
    : shotsDir_(std::move(shotsDir)),
      steps_(std::move(steps)),
      statusBar_(std::move(statusBar)),
      programSteps_(std::move(programSteps)),
      programName_(std::move(programName)) {
    // A walk that names its pictures keeps only those: no second copy of a screen.
    autoShots_ = shotsDir_.has_value();
    if (steps_)
        for (const auto& step : *steps_)
            if (step.kind == drive::StepKind::Shot) autoShots_ = false;
}

HeadlessProgram::~HeadlessProgram() { stop(); }

bool HeadlessProgram::start(ui::Application& application, ns::Error* error) {
    if (!host_.start(application, error)) return false;
    if (shotsDir_ && !ns::FileManager::defaultManager()->createDirectoryAtPath(*shotsDir_, true, error)) return false;
    if (autoShots_) {
        // Checked as the loop is about to sleep, when the work of that turn is done, rather than
        // after each single change.
        observer_ = ns::RunLoop::main().addObserver(ns::RunLoop::BeforeWaiting,
                                                    [this](ns::RunLoop::Activity) { screenMayHaveChanged(); });
    }
    if (steps_) {
        // After the launch and the first activation, at the loop's first turn.
        ns::dispatchAsync(ns::mainQueue(), [this, &application] {
            const std::string dir = shotsDir_.value_or(std::string());
            if (auto failure = drive::run(
                    *steps_, dir, [this](const std::string& path) { return writeScreen(path); }, programSteps_)) {
                const std::string script = driveFile_.empty() ? "" : drive::scriptName(driveFile_) + " ";
                std::fprintf(stderr, "%s: drive %s%s\n", programName_.c_str(), script.c_str(), failure->c_str());
                exitStatus_ = 1;
            }
            // Reached after success and failure alike, with the exit status already set.
            application.terminate();
        });
    }
    return true;
}

void HeadlessProgram::stop() {
    // Zero means no observer. Both members are cleared here, so the destructor may call this again
    // after an explicit stop().
    if (observer_) ns::RunLoop::main().removeObserver(observer_);
    observer_ = 0;
    if (settleTimer_) settleTimer_->invalidate();
    settleTimer_.reset();
}

bool HeadlessProgram::writeScreen(const std::string& path) {
    auto screen = host_.snapshot();
    if (!screen) return false;
    // The status bar is drawn onto the snapshot itself: no second screen-sized bitmap.
    ui::GraphicsBeginImageContextWithImage(std::move(screen));
    // Without a bar callback, a bar or a context, the snapshot is written as it is.
    if (auto bar = statusBar_ ? statusBar_() : nullptr; bar && ui::GraphicsGetCurrentContext()) {
        // The window itself stays hidden: its parts are drawn one by one.
        bar->layoutIfNeeded();
        cg::Context& ctx = *ui::GraphicsGetCurrentContext();
        for (const auto& part : bar->subviews()) {
            if (part->isHidden()) continue;
            // A layer draws from its own origin, so the context is moved to the part's place
            // first. Restoring keeps the moves from adding up: parts at x 10 and 50 would
            // otherwise land at 10 and 60.
            ctx.saveGState();
            ctx.translateCTM(part->frame().origin.x, part->frame().origin.y);
            part->layer()->renderInContext(ctx);
            ctx.restoreGState();
        }
    }
    auto picture = ui::GraphicsEndImageContextTakingImage();
    // A walk writes many shots: the fast PNG, the same pixels.
    auto data = ui::ImagePNGRepresentation(picture, ui::PNGCompression::Fast);
    return data && ns::FileManager::defaultManager()->writeData(*data, path, true, nullptr);
}

// Identity goes by address: windows at 4096 and 8192 with a front controller at 12288 holding five
// subviews give "4096;8192;12288:5". Only direct subviews are counted, so a changed text or a
// deeper view alone does not make a new key.
std::string HeadlessProgram::screenKey() const {
    auto app = ui::Application::sharedApplication();
    std::string key;
    for (const auto& w : app->windows()) {
        if (w->isHidden()) continue;
        key += std::to_string(reinterpret_cast<std::uintptr_t>(w.get())) + ";";
    }
    auto top = headless_program_detail::frontScreen(*app);
    if (top) {
        key += std::to_string(reinterpret_cast<std::uintptr_t>(top.get())) + ":" +
               std::to_string(top->isViewLoaded() ? top->view()->subviews().size() : 0);
    }
    return key;
}

void HeadlessProgram::screenMayHaveChanged() {
    const std::string key = screenKey();
    if (key == lastKey_) return;
    lastKey_ = key;
    // Each new key starts the wait again: changes at 0 and 0.2 s lead to one check at 0.5 s.
    if (settleTimer_) settleTimer_->invalidate();
    settleTimer_ = ns::Timer::scheduledTimerWithTimeInterval(headless_program_detail::kSettleTime, false,
                                                             [this](ns::Timer&) { checkSettled(); });
}

void HeadlessProgram::checkSettled() {
    settleTimer_.reset();
    auto app = ui::Application::sharedApplication();
    if (drive::isAnimating()) {
        // The retry sits in settleTimer_ too, so a key that changes meanwhile cancels it and
        // starts the full wait.
        settleTimer_ = ns::Timer::scheduledTimerWithTimeInterval(0.1, false, [this](ns::Timer&) { checkSettled(); });
        return;
    }
    // A screen that changed and came back before settling has the key of the last picture and gets
    // no second one.
    if (lastKey_ == shotKey_) return;
    shotKey_ = lastKey_;
    auto top = headless_program_detail::frontScreen(*app);
    char number[12];
    // The third picture of demo, titled "Sign in", becomes demo-03-Sign-in.png. From 100 on the
    // number simply grows wider, and twelve bytes hold any 32-bit int.
    std::snprintf(number, sizeof number, "%02d", ++shots_);
    const std::string path = *shotsDir_ + "/" + programName_ + "-" + number + "-" +
                             headless_program_detail::pictureName(top, screenName_) + ".png";
    if (!writeScreen(path)) ns::logWarning("cannot write %s\n", path.c_str());
}
