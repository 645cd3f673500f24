#pragma once
// The QR scanning screen component that 扫一扫 stands on: the camera's
// picture over the whole view, a styled scan frame with its moving line, the
// reading (CodeScanSession: the codes of one frame go to
// scanResultWithArray, then reading waits for reStartDevice or the next
// appearance), still pictures, the torch and the zoom. The camera starts a
// moment after each appearance and stops when the screen goes.

#include <memory>
#include <string>
#include <vector>

#include "app/tools/CodeScanSession.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "ns/Timer.h"
#include "ui/Color.h"
#include "ui/ImageView.h"
#include "ui/View.h"

// How the scan frame looks and where it lies.
struct ScanViewStyle {
    // The frame's centre lies this far above the middle of the view.
    double centerUpOffset = 44;
    // The frame's left and right distance from the view's sides.
    double xScanRetangleOffset = 60;
    // Width to height.
    double whRatio = 1;
    bool isNeedShowRetangle = true;
    ui::Color colorRetangleLine = ui::Color::colorWithWhite(1, 0.6);
    // The corner marks: size, line width, colour, inside the frame or astride it.
    double photoframeAngleW = 18, photoframeAngleH = 18, photoframeLineW = 2;
    ui::Color colorAngle = ui::Color::colorWithRed(0, 200.0 / 255, 20.0 / 255);
    bool angleInside = true;
    // The moving scan-line picture; empty: no line.
    std::string animationImageName = "qrscan_line";
    // Around the frame.
    ui::Color notRecoginitonArea = ui::Color::colorWithWhite(0, 0.5);

    // The frame in a view of these bounds.
    cg::Rect scanRect(const cg::Rect& bounds) const;
};

// The dim surround, the frame, its corner marks and the moving line.
class ScanFrameView : public ui::View {
    ZEL_VIEW(ScanFrameView, ui::View)
public:
    ~ScanFrameView() override;
    void setStyle(const ScanViewStyle& style);
    const ScanViewStyle& style() const { return style_; }
    void layoutSubviews() override;
    cg::Rect scanRect() const { return style_.scanRect(bounds()); }

    // The line runs from the frame's top to its bottom, again and again.
    void startScanAnimation();
    void stopScanAnimation();
    bool isAnimating() const { return timer_ != nullptr; }
    const ui::ImageViewPtr& lineView() const { return line_; }
    const std::vector<ui::ViewPtr>& cornerViews() const { return corners_; }

private:
    void build();
    void step();

    ScanViewStyle style_;
    std::vector<ui::ViewPtr> dims_, corners_;
    ui::ViewPtr frameLine_;
    ui::ImageViewPtr line_;
    std::shared_ptr<ns::Timer> timer_;
    double phase_ = 0;
};

class ScanBaseViewController : public ZelUIViewController {
    ZEL_OBJECT(ScanBaseViewController, ZelUIViewController)
public:
    // Time from an appearance to the camera's start.
    static constexpr double kStartDelay = 0.3;

    ~ScanBaseViewController() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    const ScanViewStyle& style() const { return style_; }
    void setStyle(const ScanViewStyle& style);
    // A picture of the frame with each result.
    bool isNeedScanImage() const { return needScanImage_; }
    void setIsNeedScanImage(bool on);

    // Hooks: the codes read (the camera's or a still picture's; empty when a
    // still picture held none); the camera ready; the camera may not be used.
    virtual void scanResultWithArray(const std::vector<ScannedCode>& results) { (void)results; }
    virtual void cameraInitOver() {}
    virtual void cameraStartFailed() {}

    // Reading again after a result.
    void reStartDevice();
    // The codes of a still picture, to scanResultWithArray on the next turn.
    void recognizeImageWithImage(const ui::ImagePtr& image);

    void openOrCloseFlash();
    bool isOpenFlash() const;
    double maxVideoScale() const;
    void setVideoScale(double scale);
    // The photo library may be read (always, here: the album is the user's own folder).
    static bool isGetPhotoPermission();

    const std::shared_ptr<CodeScanSession>& scanSession() const { return session_; }
    const std::shared_ptr<ScanFrameView>& scanFrameView() const { return frameView_; }
    const ui::ViewPtr& previewView() const { return preview_; }
    bool isCameraReady() const { return cameraReady_; }

private:
    void startScan();

    ScanViewStyle style_;
    bool needScanImage_ = false;
    bool cameraReady_ = false;
    bool visible_ = false;
    std::shared_ptr<CodeScanSession> session_;
    ui::ViewPtr preview_;
    std::shared_ptr<ScanFrameView> frameView_;
    long appearance_ = 0;
};
