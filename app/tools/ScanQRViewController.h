#pragma once
// 扫一扫: reads a QR code with the camera, or from a picture of the album,
// and hands the whole text to the server (API_QR_SCAN), whose reply decides:
// a message (after which the screen closes or reads again) or the result
// page with the text. The account tab opens it.

#include <memory>
#include <optional>
#include <string>

#include "app/tools/ScanBaseViewController.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/ImagePickerController.h"
#include "ui/Label.h"
#include "ui/Slider.h"
#include "ui/Touch.h"

class ScanQRViewController : public ScanBaseViewController,
                             public ui::AlertViewDelegate,
                             public ui::ImagePickerControllerDelegate {
    ZEL_OBJECT(ScanQRViewController, ScanBaseViewController)
public:
    static constexpr const char* kTitle = "扫一扫";
    static constexpr const char* kHint = "请将二维码放入框内，即可自动扫描";
    static constexpr const char* kUnreadable = "识别失败";
    // A refusal of the server that brings no text of its own: the code was read.
    static constexpr const char* kServerBusy = "服务繁忙，请稍后再试";
    // After a call that brought no answer, reading starts again this much later.
    static constexpr double kRetryDelay = 2;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    const std::string& qrCode() const { return qrCode_; }
    const ui::LabelPtr& tipLabel() const { return tipLabel_; }
    bool isQQSimulator() const { return isQQSimulator_; }
    void setIsQQSimulator(bool on) { isQQSimulator_ = on; }
    bool isVideoZoom() const { return isVideoZoom_; }
    void setIsVideoZoom(bool on) { isVideoZoom_ = on; }
    const ui::LabelPtr& topTitle() const { return topTitle_; }
    const ui::ViewPtr& bottomItemsView() const { return bottomItemsView_; }
    const ui::ButtonPtr& btnFlash() const { return btnFlash_; }
    const ui::ButtonPtr& btnPhoto() const { return btnPhoto_; }
    const ui::ButtonPtr& btnMyQR() const { return btnMyQR_; }
    const std::shared_ptr<ui::Slider>& zoomView() const { return zoomView_; }

    void back();
    void openPhotoAlbum();
    void apiRequest();
    void apiResponseSuccessWithData(const ns::Value& reply);
    void showScanResult(const std::string& text);
    void popAlertMsgWithScanResult(const std::optional<std::string>& text, long tag = 0);

    void scanResultWithArray(const std::vector<ScannedCode>& results) override;
    void cameraInitOver() override;
    void cameraStartFailed() override;

    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) override;
    void imagePickerControllerDidFinishPickingMediaWithInfo(ui::ImagePickerController& picker,
                                                            const ui::ImagePickerMediaInfo& info) override;
    void imagePickerControllerDidCancel(ui::ImagePickerController& picker) override;

    // The optional look's album button: the album after the permission test.
    void openPhotoWithPermission();
    void openOrCloseFlashButton();
    void toggleZoomView();
    // The zoom's tap leaves the buttons their own taps.
    std::optional<bool> gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer& g, const ui::Touch& touch) override;

private:
    void drawBottomItems();
    void drawTitle();
    void retryLater();

    std::string qrCode_;
    ui::LabelPtr tipLabel_;
    bool isQQSimulator_ = false;
    bool isVideoZoom_ = false;
    ui::LabelPtr topTitle_;
    ui::ViewPtr bottomItemsView_;
    ui::ButtonPtr btnFlash_, btnPhoto_, btnMyQR_;
    std::shared_ptr<ui::Slider> zoomView_;
    std::shared_ptr<ui::GestureRecognizer> zoomTap_;
    long request_ = 0;
};
