#pragma once
// The phone program's own drive steps, besides those of every program
// (DriveScript.h):
//
//   function CODE            open the program's function CODE, as its entries
//                            and notifications do (1025: followed flights)
//   car-connect WxH          a head unit of that screen size (points)
//                            connects through the car kit: the program
//                            builds the car screen, which is then shown on
//                            the head unit (not on the phone's screen)
//   car-shot NAME            write the head unit's screen to NAME.png
//   car-tap X Y              tap the head unit's screen at the point
//   car-alert-button N       press button N of the car kit's front alert
//                            (0 the cancel button, 1 the other)
//   car-disconnect           the head unit goes away
//   camera FILE|none         the camera sees the picture FILE from now on (a
//                            path as the settings' camera frames name one),
//                            or a dark picture
//   album-add FILE           the person adds the picture (or movie) FILE to
//                            the photo album, as with the system's camera
//   continue-activity        the person continues on the phone the activity
//                            another program (the watch) advertised last
//
// After car-connect, car-tap and car-alert-button the program runs until its
// animations have ended and the server calls have been answered (at most 10 s).

#include <string>

#include "DriveScript.h"

// shotsDir: where car-shot writes.
drive::ProgramSteps phoneDriveSteps(const std::string& shotsDir);
