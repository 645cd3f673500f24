#pragma once
// What the cameras see. By the settings' "camera" block:
//   "source": "files" (the default), "v4l2" or "none" (no camera at all);
//   "frames": image files shown one per frame in turn (a path relative to the
//             bundle's resources, or absolute); none: a dark picture;
//   "device": the V4L2 device of the "v4l2" source ("/dev/video0");
//   "fps":    frames per second of a running session (10).
// A picture put before the camera (showImageFile, the drive step "camera
// FILE") stands in front of the source until showNothing or useSource.
//
// Main thread.

#include <string>

#include "cg/Image.h"
#include "ns/Error.h"

namespace av {

class CameraFeed {
public:
    // The setting's source is not "none".
    static bool hasCamera();
    static double framesPerSecond();

    // The camera now sees this picture; false (and the error) when the file
    // is no picture the camera could see.
    static bool showImageFile(const std::string& path, ns::Error* error = nullptr);
    static void showImage(cg::ImageRef image);
    // A dark picture, as with a hand over the lens.
    static void showNothing();
    // Back to the settings' source.
    static void useSource();

    // The next frame, upright, at the source's size (640 x 480 when dark);
    // never null while hasCamera().
    static cg::ImageRef nextFrame();

    // A path as the settings and drive steps name pictures: absolute, else
    // relative to the current folder when it exists there, else to the
    // bundle's resources.
    static std::string resolvePath(const std::string& path);
};

}  // namespace av
