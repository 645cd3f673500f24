#pragma once
// The reading under the program's three scanners (the 扫一扫 screen's base,
// the receipt reader view and the full-screen reader): the rear camera's
// frames read for codes, and the codes of one frame handed over, after which
// the reading pauses until it is resumed, so one code makes one answer. A
// text handed over is not handed over again within the repeat interval.
// Still pictures are read the same way. Main thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "av/CaptureDevice.h"
#include "av/CaptureMetadataOutput.h"
#include "av/CaptureSession.h"
#include "av/CaptureVideoPreviewLayer.h"
#include "cg/Geometry.h"
#include "ns/Object.h"
#include "ui/Image.h"
#include "ui/View.h"

// One code read: its text, its type (an av::kMetadataObjectType... value)
// and, when asked for, the picture it was read in.
struct ScannedCode {
    std::string text;
    std::string type;
    ui::ImagePtr image;
};

class CodeScanSession : public ns::Object, public av::CaptureMetadataOutputObjectsDelegate {
    ZEL_OBJECT(CodeScanSession, ns::Object)
public:
    using ResultHandler = std::function<void(const std::vector<ScannedCode>& codes)>;
    using StartHandler = std::function<void(bool ready)>;

    void setResultHandler(ResultHandler handler) { resultHandler_ = std::move(handler); }
    // Empty: every type the reader knows.
    const std::vector<std::string>& codeTypes() const { return types_; }
    void setCodeTypes(std::vector<std::string> types);
    // A type switched off (or on again) among the readable ones.
    void setCodeTypeEnabled(const std::string& type, bool enabled);
    // Unit coordinates of the frame, cut to (0, 0, 1, 1).
    const cg::Rect& regionOfInterest() const { return region_; }
    void setRegionOfInterest(const cg::Rect& unitRect);
    bool capturesImage() const { return capturesImage_; }
    void setCapturesImage(bool on) { capturesImage_ = on; }
    double repeatInterval() const { return repeatInterval_; }
    void setRepeatInterval(double seconds) { repeatInterval_ = seconds; }

    // Asks for the camera when that is not decided yet, then runs it and
    // reads; done (on the main run loop) says whether the camera runs. Given
    // a running camera it only resumes the reading.
    void start(StartHandler done = {});
    // The camera stops; reading resumes with the next start.
    void stop();
    bool isRunning() const { return session_ && session_->isRunning(); }
    bool isReading() const { return reading_; }
    void pauseReading() { reading_ = false; }
    void resumeReading() { reading_ = true; }

    // Null until the camera has been set up by a start.
    const av::CaptureSessionPtr& captureSession() const { return session_; }
    av::CaptureDevicePtr device() const;
    // A layer showing the camera, made once; it follows the session from
    // the first start.
    const av::CaptureVideoPreviewLayerPtr& previewLayer();

    bool hasTorch() const;
    av::CaptureTorchMode torchMode() const;
    void setTorchMode(av::CaptureTorchMode mode);
    // 1 without a camera.
    double maxZoomFactor() const;
    void setZoomFactor(double factor);

    // The codes of a picture, of the given types (empty: all) inside the
    // region, the picture with each when withImage.
    static std::vector<ScannedCode> readImage(const ui::ImagePtr& image, const std::vector<std::string>& types = {},
                                              bool withImage = false, const cg::Rect& unitRegion = {0, 0, 1, 1});

    void captureOutputDidOutputMetadataObjects(av::CaptureOutput& output,
                                               const std::vector<av::MetadataObjectPtr>& objects,
                                               const av::CaptureConnectionPtr& connection) override;

private:
    bool setUpCamera();
    void applyTypes();

    ResultHandler resultHandler_;
    std::vector<std::string> types_, disabled_;
    cg::Rect region_{0, 0, 1, 1};
    bool capturesImage_ = false;
    double repeatInterval_ = 3;
    bool reading_ = true;
    av::CaptureSessionPtr session_;
    av::CaptureMetadataOutputPtr output_;
    av::CaptureVideoPreviewLayerPtr preview_;
    std::string lastText_;
    double lastTextTime_ = -1e9;
};

// A view filled by a scan session's camera picture.
class CodePreviewView : public ui::View {
    ZEL_VIEW(CodePreviewView, ui::View)
public:
    void initWithFrame(const cg::Rect& frame) override;
    void layoutSubviews() override;
    void showSession(const std::shared_ptr<CodeScanSession>& session);

private:
    av::CaptureVideoPreviewLayerPtr layer_;
};
