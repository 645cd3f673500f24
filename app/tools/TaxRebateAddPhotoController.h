#pragma once
// 提交证件照片: the four photos of an application (tax-refund form, receipt,
// identity card, passport). 提交 uploads them strictly one after another,
// each with its "imagetype" "1" to "4", and collects the file key of each
// reply; after the fourth key the slots empty and the bank details form gets
// the four keys. A reply without a key ends the batch with 上传失败 and
// leaves the photos in place; none of them is written to the photo album.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/tools/IdCardImagePickerController.h"
#include "app/uifoundation/LoadingViewDelegate.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "ui/ImagePickerController.h"
#include "ui/ImageView.h"
#include "ui/ScrollView.h"

class TaxRebateAddPhotoController : public ZelUIViewController,
                                    public ui::ImagePickerControllerDelegate,
                                    public LoadingViewDelegate,
                                    public IdCardImagePickerControllerDelegate {
    ZEL_OBJECT(TaxRebateAddPhotoController, ZelUIViewController)
public:
    static constexpr const char* kTitle = "提交证件照片";
    static constexpr const char* kMissingPhotos = "\xEF\xBF\xBC请完整上传所需照片";
    static constexpr const char* kUploadFailed = "上传失败";

    void viewDidLoad() override;

    void taxSheetClick();
    void receiptButtonClick();
    void idCardButtonClick();
    void passportButtonClick();
    void takePhoto();
    void takePhoteWithFrame(long type);
    void submit();
    void clean();
    void reset();

    // IdCardImagePickerControllerDelegate, also the system picker's result.
    void cameraPhoto(const ui::ImagePtr& image) override;
    void cancelCamera() override {}
    // LoadingViewDelegate: the waiting overlay's close button.
    void closeClicked() override;
    // ui::ImagePickerControllerDelegate
    void imagePickerControllerDidFinishPickingImage(ui::ImagePickerController& picker, const ui::ImagePtr& image,
                                                    const ui::ImagePickerMediaInfo& editingInfo) override;
    void imagePickerControllerDidCancel(ui::ImagePickerController& picker) override;

    void serviceDidStartLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;

    long photoIndex() const { return photoIndex_; }
    void setPhotoIndex(long index) { photoIndex_ = index; }
    // Slots in the order tax-refund form, receipt, identity card, passport.
    const ui::ImageViewPtr& slot(long index) const { return slots_.at(static_cast<std::size_t>(index)); }
    const ui::ImagePtr& photo(long index) const { return photos_.at(static_cast<std::size_t>(index)); }
    const ui::ImagePtr& imgTaxSheet() const { return photos_[0]; }
    const ui::ImagePtr& imgReceip() const { return photos_[1]; }
    const ui::ImagePtr& imgIdCard() const { return photos_[2]; }
    const ui::ImagePtr& imgPassport() const { return photos_[3]; }
    const std::vector<ui::ImagePtr>& aryImages() const { return aryImages_; }
    long uploadIndex() const { return uploadIndex_; }
    const std::vector<std::string>& aryFileKey() const { return aryFileKey_; }
    const std::shared_ptr<ZelService>& curService() const { return curService_; }
    const ui::ScrollViewPtr& scrollView() const { return scrollView_; }

private:
    void uploadImages();
    void uploadImageAtIndex(long index);
    void uploadNextImage();
    void alert(const char* title, const std::string& message);

    long photoIndex_ = 0;
    std::array<ui::ImageViewPtr, 4> slots_;
    std::array<ui::ImagePtr, 4> photos_;
    std::vector<ui::ImagePtr> aryImages_;
    long uploadIndex_ = 0;
    std::shared_ptr<ZelService> curService_;
    std::vector<std::string> aryFileKey_;
    ui::ScrollViewPtr scrollView_;
};
