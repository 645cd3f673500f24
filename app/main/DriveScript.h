#pragma once
// The drive script of "zelvane --headless --drive FILE": the program walked
// as a person would, one step per line, through the test driver.
//
//   tap TEXT                 tap the frontmost visible view showing TEXT
//                            (a label, a button title, a tab's title ...)
//   tap-at X Y               tap the screen point (points from the top left)
//   type TEXT                type TEXT into the focused text input
//   swipe left|right|up|down [TEXT]
//                            a quick swipe from the screen's centre (or from
//                            the view showing TEXT)
//   back                     the back button of the frontmost navigation bar
//   wait-text TEXT [SECONDS] wait until a visible view shows TEXT (10 s)
//   wait SECONDS             let the program run for that long
//   shot NAME                write the screen to NAME.png in the --shots
//                            folder (or the current folder)
//   open-url URL             hand URL to the program as another program's
//                            "zelvane --open-url URL" does
//   quit                     end the program (the end of the script does too)
//
// Blank lines and lines starting with "#" are skipped. TEXT is the rest of
// the line. After each tap, type, swipe and back the program runs until its
// animations have ended. Times are the program's own clock, which runs
// virtually while driven: waiting costs no real time beyond the server's,
// except that wait-text lets 10 ms of real time pass per 0.1 s it waits, so
// a push from zelvane-push can arrive meanwhile.
// A step that cannot be done ends the program with a message naming the
// line and exit status 1.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drive {

enum class StepKind { Tap, TapAt, Type, Swipe, Back, WaitText, Wait, Shot, OpenUrl, Quit };

struct Step {
    StepKind kind = StepKind::Quit;
    int line = 0;
    std::string text;       // tap, type, wait-text, shot, open-url; swipe's optional view
    std::string direction;  // swipe
    double x = 0, y = 0;    // tap-at
    double seconds = 0;     // wait, wait-text
};

struct Script {
    std::vector<Step> steps;
    std::string error;  // the first fault, "line N: ..."; empty when read whole
};

Script parse(std::string_view text);

// Runs the steps in the running program; the message of the step that could
// not be done, or nullopt. shot writes the screen to a path.
std::optional<std::string> run(const std::vector<Step>& steps, const std::string& shotsDir,
                               const std::function<bool(const std::string& path)>& shot);

// The program's animations have ended (or maxSeconds passed on its clock).
void settle(double maxSeconds = 3);
// Something on the screen animates.
bool isAnimating();

}  // namespace drive
