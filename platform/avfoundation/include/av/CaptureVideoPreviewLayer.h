#pragma once
// AVCaptureVideoPreviewLayer: a layer that shows the frames of its session
// as they come, placed by its video gravity.

#include <memory>
#include <string>

#include "av/CaptureMetadataOutput.h"
#include "av/CaptureSession.h"
#include "ca/Layer.h"

namespace av {

inline constexpr const char* kLayerVideoGravityResizeAspect = "AVLayerVideoGravityResizeAspect";
inline constexpr const char* kLayerVideoGravityResizeAspectFill = "AVLayerVideoGravityResizeAspectFill";
inline constexpr const char* kLayerVideoGravityResize = "AVLayerVideoGravityResize";

class CaptureVideoPreviewLayer : public ca::Layer {
    ZEL_OBJECT(CaptureVideoPreviewLayer, ca::Layer)
public:
    ~CaptureVideoPreviewLayer() override;
    static std::shared_ptr<CaptureVideoPreviewLayer> layerWithSession(const CaptureSessionPtr& session);

    const CaptureSessionPtr& session() const { return session_; }
    void setSession(CaptureSessionPtr session);
    CaptureConnectionPtr connection() const { return connection_; }

    // ResizeAspect by default.
    const std::string& videoGravity() const { return gravity_; }
    void setVideoGravity(const std::string& gravity);

    // Between the layer's points and the frame's unit coordinates, as the
    // gravity places the frame (the last frame's size; the bounds before one).
    cg::Rect metadataOutputRectOfInterestForRect(const cg::Rect& layerRect) const;
    cg::Rect rectForMetadataOutputRectOfInterest(const cg::Rect& unitRect) const;
    MetadataObjectPtr transformedMetadataObjectForMetadataObject(const MetadataObjectPtr& object) const;

private:
    friend class CaptureSession;
    void showFrame(const cg::ImageRef& frame);
    // Where the frame lies in the bounds.
    cg::Rect pictureRect() const;

    CaptureSessionPtr session_;
    CaptureConnectionPtr connection_ = CaptureConnection::create();
    std::string gravity_ = kLayerVideoGravityResizeAspect;
    cg::Size frameSize_{};
};
using CaptureVideoPreviewLayerPtr = std::shared_ptr<CaptureVideoPreviewLayer>;

}  // namespace av
