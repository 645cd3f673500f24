#pragma once
// What the two review-writing screens share: the text with its grey hint and
// counter, cut below a limit; three photo slots, each photo chosen from the
// camera or the album and uploaded at once; the photo browser that removes
// one; and the image keys of a submit. AddReviewViewController adds the
// score rows, AdditionalReviewController sends a follow-up.

#include <memory>
#include <string>
#include <vector>

#include "app/community/PhotoBrowserViewController.h"
#include "app/community/ReviewAlbumPickerController.h"
#include "app/services/UploadDelegate.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "app/widgets/KeyboardAvoidingScrollView.h"
#include "ns/Value.h"
#include "ui/ActionSheet.h"
#include "ui/ImagePickerController.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TextView.h"

class ReviewWritingViewController : public ZelUIViewController,
                                    public ui::TextViewDelegate,
                                    public ui::ActionSheetDelegate,
                                    public ui::ImagePickerControllerDelegate,
                                    public ReviewAlbumPickerDelegate,
                                    public UploadDelegate,
                                    public PhotoEditDelegate {
    ZEL_OBJECT(ReviewWritingViewController, ZelUIViewController)
public:
    static constexpr const char* kHint = "请写下您对本次航班的感想和意见";
    static constexpr long kCamera = 100;
    static constexpr long kAlbum = 101;

    const ns::Value& dataDic() const { return dataDic_; }
    void setDataDic(const ns::Value& dic) { dataDic_ = dic; }

    void navBackButtonClicked() override;

    // Text.
    std::optional<bool> textViewShouldBeginEditing(ui::TextView& textView) override;
    void textViewDidBeginEditing(ui::TextView& textView) override;
    void textViewDidEndEditing(ui::TextView& textView) override;
    std::optional<bool> textViewShouldChangeTextInRange(ui::TextView& textView, ns::Range range,
                                                        const std::string& text) override;
    void textViewDidChange(ui::TextView& textView) override;
    // The text to send: "" while the hint shows.
    std::string content() const;

    // Photo slots.
    void uploadPhoto(long tag);
    void couldShowPhoto();
    void goToPhotoView();
    void takePhoto();
    void selectPhoto();
    void uploadImages(const std::vector<ui::ImagePtr>& images);
    void updatePhotoViewByArray(const ns::Value& entries);
    void addSuccessNum(long n);
    void subSuccessNum();
    // Upright copy of a picture taken in another orientation.
    static ui::ImagePtr fixOrientation(const ui::ImagePtr& image);
    // The "originalImageName" of each attached photo, in order.
    ns::Value imageKeys() const;

    void actionSheetDidDismissWithButtonIndex(ui::ActionSheet& sheet, long index) override;
    void imagePickerControllerDidFinishPickingImage(ui::ImagePickerController& picker, const ui::ImagePtr& image,
                                                    const ui::ImagePickerMediaInfo& editingInfo) override;
    void imagePickerControllerDidCancel(ui::ImagePickerController& picker) override;
    void albumPickerDidFinishPicking(const std::vector<ui::ImagePtr>& images) override;
    void uploadSuccess() override {}
    void uploadFailed() override;
    void uploadImageSuccess(const ns::Value& reply) override;
    void uploadImageFailed(const ns::Value& reply) override;
    void updatePhotoViewsDelelet(const ns::Value& remaining, const ns::Value& deleted) override;

    // The submit ("发表") and its reply.
    virtual void addReview() {}
    void addReviewSuccess(const ns::Value& reply);
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;

    const std::shared_ptr<ui::TextView>& textView() const { return textView_; }
    const ui::LabelPtr& wordLabel() const { return wordLabel_; }
    long characterCount() const { return characterCount_; }
    bool showingPlaceholder() const { return showingPlaceholder_; }
    const std::vector<ui::ImageViewPtr>& photoViewArray() const { return photoViewArray_; }
    const ns::Value& photoArray() const { return photoArray_; }
    const ns::Value& imagesArray() const { return imagesArray_; }
    long successNum() const { return successNum_; }
    long uploadType() const { return uploadType_; }
    long selectIndex() const { return selectIndex_; }
    bool slotHoldsPhoto(long tag) const { return tag >= 0 && tag < 3 && seccess_[tag]; }
    const std::shared_ptr<KeyboardAvoidingScrollView>& scrollView() const { return scrollView_; }

protected:
    // Set by the screen: the counter's limit, the submit's service number.
    void buildCommon(double textTop, long limit, long submitService);
    // The camera road's upload.
    virtual void uploadCameraPicture(const ui::ImagePtr& picture);
    void sendReview(long number, const char* apiName, const ns::Value& params);
    void showAlert(const std::string& message);

    ns::Value dataDic_;
    std::shared_ptr<KeyboardAvoidingScrollView> scrollView_;
    std::shared_ptr<ui::TextView> textView_;
    ui::LabelPtr wordLabel_;
    long characterCount_ = 0;
    bool showingPlaceholder_ = true;
    long limit_ = 400;
    long submitService_ = 0;
    std::vector<ui::ImageViewPtr> photoViewArray_;
    ns::Value photoArray_ = ns::Value::emptyArray();
    ns::Value imagesArray_ = ns::Value::emptyArray();
    std::vector<ui::ImagePtr> assetsArray_;
    ui::ImageViewPtr selectImageView_;
    long selectIndex_ = 0;
    bool seccess_[3] = {false, false, false};
    long successNum_ = 0;
    long uploadType_ = kCamera;
    bool isFailShow_ = false;
    ui::ImagePtr selectedImage_;
};
