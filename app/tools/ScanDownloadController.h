#pragma once
// 扫我下载: the code that leads to the program's download, with its name and
// the other ways to get it, for another person to scan from this phone.

#include "app/uifoundation/ZelUIViewController.h"
#include "ui/ImageView.h"

class ScanDownloadController : public ZelUIViewController {
    ZEL_OBJECT(ScanDownloadController, ZelUIViewController)
public:
    static constexpr const char* kTitle = "扫我下载";
    static constexpr const char* kAppName = "云翼行记Pro";

    void viewDidLoad() override;
    void onBack();

    const ui::ImageViewPtr& codeImage() const { return codeImage_; }

private:
    ui::ImageViewPtr codeImage_;
};
