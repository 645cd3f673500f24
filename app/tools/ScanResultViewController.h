#pragma once
// 二维码跳转: the text of a scanned code that the server did not claim, with
// a warning that it is not the program's, a box holding the text (its
// bidirectional controls escaped), a button that opens it in the browser
// (web addresses only) and, after a long press on the box, a layer to copy
// what the box shows.

#include <string>

#include "app/uifoundation/ZelUIViewController.h"
#include "ui/Button.h"
#include "ui/GestureRecognizer.h"
#include "ui/Label.h"

class ScanResultViewController : public ZelUIViewController {
    ZEL_OBJECT(ScanResultViewController, ZelUIViewController)
public:
    static constexpr const char* kTitle = "二维码跳转";

    void viewDidLoad() override;

    const std::string& strScan() const { return strScan_; }
    void setStrScan(std::string text) { strScan_ = std::move(text); }

    void back();
    void jumpToSafari();
    void longPress(ui::GestureRecognizer& gesture);
    void copyWebsite();
    void cancelCopyWebsite();

    const ui::LabelPtr& webLabel() const { return webLabel_; }
    const ui::ViewPtr& textBox() const { return box_; }
    const ui::ViewPtr& grayView() const { return grayView_; }
    const ui::ButtonPtr& webCopyBtn() const { return webCopyBtn_; }
    const ui::ButtonPtr& cancelCopyBtn() const { return cancelCopyBtn_; }
    const ui::ButtonPtr& browserButton() const { return browserButton_; }
    bool isCopyLayerShown() const { return grayView_ && !grayView_->isHidden(); }

private:
    void showCopyLayer(bool shown);

    std::string strScan_;
    ui::LabelPtr webLabel_;
    ui::ViewPtr box_, grayView_;
    ui::ButtonPtr webCopyBtn_, cancelCopyBtn_, browserButton_;
};
