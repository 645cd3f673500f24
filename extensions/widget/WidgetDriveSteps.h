#pragma once
// The widget program's own drive steps, besides those of every program
// (DriveScript.h):
//
//   show    the user pulls the Today view down: the widget appears (and
//           sends its calls; the program runs until they are answered, at
//           most 10 s)
//   hide    the Today view goes: the widget disappears (its calls are cancelled)
//
// A driven widget starts with the Today view up only at its first "show".

#include "DriveScript.h"

drive::ProgramSteps widgetDriveSteps();
