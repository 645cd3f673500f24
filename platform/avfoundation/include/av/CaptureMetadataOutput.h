#pragma once
// AVCaptureMetadataOutput: reads the codes of the chosen types in each frame
// of its running session, inside its region of interest, and tells its
// delegate of the frames that hold any (on the main run loop). A frame the
// session hands again unchanged is not read again.

#include <memory>
#include <string>
#include <vector>

#include "av/CaptureSession.h"
#include "av/CodeReader.h"

namespace av {

// AVMetadataMachineReadableCodeObject.
class MetadataMachineReadableCodeObject : public ns::Object {
    ZEL_OBJECT(MetadataMachineReadableCodeObject, ns::Object)
public:
    static std::shared_ptr<MetadataMachineReadableCodeObject> createWithCode(ReadCode code);
    const std::string& type() const { return code_.type; }
    const std::string& stringValue() const { return code_.text; }
    // Unit coordinates of the frame, or a layer's points once transformed
    // (CaptureVideoPreviewLayer::transformedMetadataObjectForMetadataObject).
    const cg::Rect& bounds() const { return code_.bounds; }
    const std::vector<cg::Point>& corners() const { return code_.corners; }

private:
    ReadCode code_;
};
using MetadataObjectPtr = std::shared_ptr<MetadataMachineReadableCodeObject>;

class CaptureMetadataOutput;

// AVCaptureMetadataOutputObjectsDelegate.
class CaptureMetadataOutputObjectsDelegate {
public:
    virtual ~CaptureMetadataOutputObjectsDelegate() = default;
    virtual void captureOutputDidOutputMetadataObjects(CaptureOutput& output,
                                                       const std::vector<MetadataObjectPtr>& objects,
                                                       const CaptureConnectionPtr& connection) = 0;
};

class CaptureMetadataOutput : public CaptureOutput {
    ZEL_OBJECT(CaptureMetadataOutput, CaptureOutput)
public:
    std::shared_ptr<CaptureMetadataOutputObjectsDelegate> metadataObjectsDelegate() const { return delegate_.lock(); }
    void setMetadataObjectsDelegate(std::weak_ptr<CaptureMetadataOutputObjectsDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    // Every readable type once the output is in a session with a camera,
    // else none.
    std::vector<std::string> availableMetadataObjectTypes() const;
    // Types outside the available ones are dropped; none chosen reads nothing.
    const std::vector<std::string>& metadataObjectTypes() const { return types_; }
    void setMetadataObjectTypes(std::vector<std::string> types);

    // Unit coordinates of the frame (top-left origin); (0, 0, 1, 1) by default.
    const cg::Rect& rectOfInterest() const { return rectOfInterest_; }
    void setRectOfInterest(const cg::Rect& rect);

protected:
    void captureFrame(const cg::ImageRef& frame) override;

private:
    std::weak_ptr<CaptureMetadataOutputObjectsDelegate> delegate_;
    std::vector<std::string> types_;
    cg::Rect rectOfInterest_{0, 0, 1, 1};
    // The last frame read and what it held, to skip an unchanged one.
    cg::ImageRef readFrame_;
    std::vector<ReadCode> readCodes_;
};
using CaptureMetadataOutputPtr = std::shared_ptr<CaptureMetadataOutput>;

}  // namespace av
