#pragma once
// The steps a program adds to the drive scripts of every program
// (DriveScript.h, which includes this), and helpers for writing them.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drive {

struct Step;

// A step of one program: its word, how it reads the rest of its line into
// the step (an error message, or empty when the line is good) and what it
// does (the message of a step that could not be done, or nullopt).
struct ProgramStep {
    std::string word;
    std::function<std::string(std::string_view rest, Step& step)> read;
    std::function<std::optional<std::string>(const Step& step)> run;
};
using ProgramSteps = std::vector<ProgramStep>;

// Helpers for the programs' own steps.
std::string_view trim(std::string_view s);
// A non-negative finite number, or nullopt.
std::optional<double> number(std::string_view s);
// "X Y" as two numbers.
bool twoNumbers(std::string_view rest, double& x, double& y);
// A picture name for the shots folder: NAME.png, or nullopt when it holds "/".
std::optional<std::string> shotPath(const std::string& shotsDir, const std::string& name);
// The program's loop runs for that long on its clock.
void runFor(double seconds);
// Runs the loop until done() holds, letting real time pass alongside (for
// what other programs do); false after realSeconds or once interrupted.
bool waitWithRealTime(const std::function<bool()>& done, double realSeconds);

// A signal (SIGINT, SIGTERM) that ends the walk: every wait of the drive
// returns at once and no further step runs. Set from the main loop.
void interrupt(int signal);
// The signal that interrupted the walk, or 0.
int interruption();
// A walk is under way (run() has not returned).
bool running();

}  // namespace drive
