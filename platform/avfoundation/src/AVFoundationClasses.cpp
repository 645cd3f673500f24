#include "av/AVFoundationClasses.h"

#include "av/CaptureDevice.h"
#include "av/CaptureMetadataOutput.h"
#include "av/CaptureStillImageOutput.h"
#include "av/CaptureVideoPreviewLayer.h"

namespace av {

void registerClasses() {
    CaptureDevice::classObject();
    CaptureDeviceInput::classObject();
    CaptureConnection::classObject();
    CaptureSession::classObject();
    CaptureOutput::classObject();
    CaptureMetadataOutput::classObject();
    CaptureStillImageOutput::classObject();
    CaptureVideoPreviewLayer::classObject();
    MetadataMachineReadableCodeObject::classObject();
}

}  // namespace av
