#pragma once
// "关注微信": how to follow the product's public account on the chat
// service, with the account's code, which "保存二维码" writes to the saved-photos
// album. The alert tells the outcome once the album has answered.

#include "app/uifoundation/ZelUIViewController.h"
#include "ui/ImageView.h"

class AttendWeiXinViewController : public ZelUIViewController {
    ZEL_OBJECT(AttendWeiXinViewController, ZelUIViewController)
public:
    void viewDidLoad() override;
    void saveCodePhoto();
    // The code view drawn at one pixel per point, handed to the album.
    void getCodeImageAndSave();
    void onBack();

    const ui::ImageViewPtr& codeImageView() const { return codeImageView_; }

private:
    ui::ImageViewPtr codeImageView_;
};
