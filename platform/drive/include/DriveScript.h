#pragma once
// The drive script of "zelvane --headless --drive FILE" (and of the widget
// and the watch programs): the program walked as a person would, one step
// per line, through the test driver. The steps below are every program's;
// each program adds its own (ProgramStep).
//
//   tap TEXT                 tap the frontmost visible view showing TEXT
//                            (a label, a button title, a placeholder, a tab's
//                            or a segment's title, a control's accessibility
//                            label, an item a bar draws itself); full-width
//                            signs match their ASCII forms
//   tap-at X Y               tap the screen point (points from the top left)
//   type TEXT                type TEXT into the focused text input
//   return                   the return key of the focused text input
//   clear                    empty the focused text input (the delete key
//                            held from its end); with type after it, its
//                            text replaced
//   swipe left|right|up|down [TEXT]
//                            a quick swipe from the screen's centre (or from
//                            the view showing TEXT)
//   pull down|up POINTS [TEXT]
//                            a slow drag (1 s) of POINTS points, far enough
//                            past a list's edge for its pull to refresh: an
//                            edge resists, and a swipe's 120 points fall short
//   drag X Y X2 Y2           a slow drag between two screen points
//   back                     the back button of the frontmost navigation bar,
//                            or a screen's own back arrow (labelled "返回")
//   texts                    print the texts a tap finds, with their frames
//   wait-text TEXT [SECONDS] wait until a visible view shows TEXT (10 s)
//   wait SECONDS             let the program run for that long
//   shot NAME                write the screen to NAME.png in the --shots
//                            folder (or the current folder)
//   open CLASS               push a new screen of that class (plain init) on
//                            the frontmost navigation stack, for screens that
//                            only the page router reaches
//   open-url URL             hand URL to the phone program as another
//                            program's "zelvane --open-url URL" does
//   signal NAME              tell the other programs of the walk that NAME
//                            happened (the Darwin notification
//                            "zelvane.walk.NAME", and a mark in the app group
//                            for a program that starts waiting later)
//   wait-signal NAME [SECONDS]
//                            wait until some program of the walk signals
//                            NAME (120 s of real time)
//   quit                     end the program (the end of the script does too)
//
// Blank lines and lines starting with "#" are skipped. TEXT is the rest of
// the line. After each tap, type, return, clear, swipe, pull and back the program runs until
// its animations have ended. Times are
// the program's own clock, which runs virtually while driven: waiting costs no real time beyond the server's,
// except that wait-text lets 10 ms of real time pass per 0.1 s it waits, so
// a push from zelvane-push can arrive meanwhile.
// A step that cannot be done ends the program with a message naming the
// script, the line and the step as written, and exit status 1.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ProgramStep.h"
#include "ui/View.h"

namespace drive {

enum class StepKind {
    Tap,
    TapAt,
    Type,
    Return,
    Clear,
    Swipe,
    Pull,
    Drag,
    Back,
    WaitText,
    Wait,
    Shot,
    Open,
    OpenUrl,
    Signal,
    WaitSignal,
    Texts,
    Program,  // one of the program's own steps, named by word
    Quit
};

struct Step {
    StepKind kind = StepKind::Quit;
    int line = 0;
    std::string source;     // the step as written, for its failure's message
    std::string word;       // the step's first word
    std::string text;       // tap, type, wait-text, shot, open, open-url, signal; swipe's and pull's optional view
    std::string direction;  // swipe, pull
    double x = 0, y = 0;    // tap-at, drag
    double x2 = 0, y2 = 0;  // drag
    double distance = 0;    // pull
    double seconds = 0;     // wait, wait-text, wait-signal
    long code = 0;
};

struct Script {
    std::vector<Step> steps;
    std::string error;  // the first fault, "line N: ..."; empty when read whole
};

// The label a screen's own back arrow carries, for the back step.
inline constexpr const char* kBackLabel = "返回";

// A text a tap step finds, where it shows in window points, and its view.
struct TappableText {
    std::string text;
    cg::Rect frame;
    ui::ViewPtr view;
};
// Every visible one, frontmost first: views showing a text, then tabs,
// segments, accessibility labels and the labelled parts of views.
std::vector<TappableText> tappableTexts();

Script parse(std::string_view text, const ProgramSteps& programSteps = {});
// The script in a file ("-": standard input); the error says so when it
// cannot be read.
Script parseFile(const std::string& path, const ProgramSteps& programSteps = {});
// A script that cannot be read or has a bad step: one line naming the file
// and the fault (the line and its step), without the usage; status 2.
int refuseScript(const std::string& program, const std::string& path, const std::string& error);
// How the messages name a script: its path, or "(standard input)" for "-".
std::string scriptName(const std::string& path);

// Runs the steps in the running program; the message of the step that could
// not be done ("line N: STEP: why"), or nullopt. shot writes the screen to a path.
std::optional<std::string> run(const std::vector<Step>& steps, const std::string& shotsDir,
                               const std::function<bool(const std::string& path)>& shot,
                               const ProgramSteps& programSteps = {});

// The program's animations have ended (or maxSeconds passed on its clock).
void settle(double maxSeconds = 3);
// Something on the screen animates.
bool isAnimating();

}  // namespace drive
