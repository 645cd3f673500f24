#pragma once
// AVCaptureStillImageOutput: the picture of the running session's next
// frame, upright at the camera's size.

#include <functional>
#include <memory>
#include <vector>

#include "av/CaptureSession.h"
#include "ns/Data.h"

namespace av {

class CaptureStillImageOutput : public CaptureOutput {
    ZEL_OBJECT(CaptureStillImageOutput, CaptureOutput)
public:
    using Handler = std::function<void(const cg::ImageRef& image, const ns::ErrorPtr& error)>;

    // The handler runs on the main run loop with the next frame, or with an
    // error when the session does not run (on the next turn) or stops first.
    void captureStillImageAsynchronouslyFromConnection(const CaptureConnectionPtr& connection, Handler handler);
    bool isCapturingStillImage() const { return !pending_.empty(); }

    // jpegStillImageNSDataRepresentation: JPEG at quality 0.9.
    static ns::Data jpegStillImageNSDataRepresentation(const cg::ImageRef& image);

protected:
    void captureFrame(const cg::ImageRef& frame) override;
    void sessionStopped() override;

private:
    std::vector<Handler> pending_;
};
using CaptureStillImageOutputPtr = std::shared_ptr<CaptureStillImageOutput>;

}  // namespace av
