#pragma once
// 行程单验真: reads the bar code or QR code of an itinerary receipt or a flight
// certificate and asks the server about it: a certificate's text ("ATC ...")
// with API_TICKT_GETCERTIFICATEBYCODE, which opens the certificate page, any
// other with API_NOTE_VERIFY for the receipt number (the first word), which
// opens the itinerary page. Reading pauses while a call runs and while its
// alert shows, so one code makes one request.

#include <memory>
#include <string>
#include <vector>

#include "app/tools/CodeReaderView.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "app/widgets/RoundRectTitleButton.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/AlertView.h"
#include "ui/ImageView.h"

class ScanOneDViewController : public ZelUIViewController, public CodeReaderViewDelegate, public ui::AlertViewDelegate {
    ZEL_OBJECT(ScanOneDViewController, ZelUIViewController)
public:
    static constexpr const char* kTitle = "行程单验真";
    static constexpr const char* kGuideFlagKey = "scanViewFlag";
    static constexpr const char* kTorchOnTitle = "开启闪光灯";
    static constexpr const char* kTorchOffTitle = "关闭闪光灯";
    static constexpr const char* kNoCertificate = "未查询到乘机凭证信息";
    static constexpr const char* kNoItinerary = "未查询到行程单信息";

    ~ScanOneDViewController() override;
    // The reader view comes with the screen, before its view is loaded.
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidUnload() override;
    void willRotateToInterfaceOrientation(ui::InterfaceOrientation orientation, double duration);

    const std::shared_ptr<CodeReaderView>& readerView() const { return readerView_; }
    const ui::ViewPtr& greenLine() const { return greenLine_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& activity() const { return activity_; }
    const std::shared_ptr<RoundRectTitleButton>& btnFlash() const { return btnFlash_; }
    const ui::ImageViewPtr& fullScreenImageView() const { return fullScreenImageView_; }
    const std::vector<ui::ViewPtr>& frameViews() const { return frameViews_; }

    void readerViewDidReadSymbols(CodeReaderView& readerView, const std::vector<ScannedCode>& symbols,
                                  const ui::ImagePtr& image) override;
    void OnOrOffFlashLight();
    void removeFullScreenView();
    void onBackButtonClicked();
    void onManualButtonClicked();

    void getCertificate(const std::string& code);
    void commitHttpservice(const std::string& queryNo);
    void getCertificateByCodeSuccess(const ns::Value& reply);
    void noteVerifyResult(const ns::Value& reply);

    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) override;

private:
    void alert(const char* title, const std::string& message);
    void releaseReader();
    void startLineAnimation();
    void sendOrResume(bool sent);

    std::shared_ptr<CodeReaderView> readerView_;
    ui::ViewPtr greenLine_;
    std::shared_ptr<ui::ActivityIndicatorView> activity_;
    std::shared_ptr<RoundRectTitleButton> btnFlash_;
    ui::ImageViewPtr fullScreenImageView_;
    std::vector<ui::ViewPtr> frameViews_;
};
