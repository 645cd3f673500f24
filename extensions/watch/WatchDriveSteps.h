#pragma once
// The watch program's own drive steps, besides those of every program
// (DriveScript.h):
//
//   close                    the close control of the presented page set
//   deactivate               the wearer lowers the wrist: the screen in view
//                            is deactivated
//   activate                 ... raises it again (or opens the watch app)
//   glance                   the glance comes into view
//   open-glance              a tap on the glance: the app opens through the
//                            glance's hand-off
//   notification JSON        a push with that payload arrives: the scene of
//                            its "aps" "category"
//   local-notification CATEGORY TITLE JSON
//                            a local notification of that category, alert
//                            title (one word) and user info arrives
//   dismiss-notification     the notice's 关闭
//
// After each the program runs until the watch's server calls and the home's
// parent request have been answered (in real time, at most 10 s and 20 s)
// and its animations have ended.

#include "DriveScript.h"

drive::ProgramSteps watchDriveSteps();
