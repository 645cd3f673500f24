#pragma once
// The phone program's steps for a head unit of the head-unit protocol, a
// simulated one plugged in over the accessory transport (the program's
// head-unit manager must be waiting: it starts when "proFordSwitch" is "1"):
//
//   sdl-connect [WxH] [nographics] [make NAME]
//                          a head unit plugs in (800x480, graphics, make
//                          Ford unless said otherwise) and registers the app
//   sdl-hmi LEVEL          the head unit puts the app in FULL, LIMITED,
//                          BACKGROUND or NONE
//   sdl-press TEXT         the driver presses the soft button TEXT
//   sdl-choose TEXT        the driver picks the line holding TEXT of the
//                          open pick list
//   sdl-cancel             the driver leaves the pick list
//   sdl-expect TEXT        the head unit shows TEXT (a line, a button, the
//                          alert, the list or the speech caption)
//   sdl-shot NAME          writes the head unit's screen to NAME.png
//   sdl-record NAME        writes the head unit's record of the session to
//                          NAME.txt
//   sdl-disconnect         the head unit goes away
//
// After each step that reaches the program it runs until the server calls
// are answered and both ends have handled what the other sent, then lets a
// pending spoken sentence follow (at most 10 s).

#include <string>

#include "DriveScript.h"

void appendSdlDriveSteps(drive::ProgramSteps& steps, const std::string& shotsDir);
