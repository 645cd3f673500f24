#pragma once
// The camera for the identity card and the passport of the tax-rebate
// application: the system camera with a document frame and a one-line
// instruction over its live preview. The frame is a guide only: the photo
// handed to the custom delegate is the whole camera picture as taken.

#include <memory>
#include <string>

#include "ui/ImagePickerController.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"

class IdCardImagePickerControllerDelegate {
public:
    virtual ~IdCardImagePickerControllerDelegate() = default;
    virtual void cameraPhoto(const ui::ImagePtr& image) { (void)image; }
    virtual void cancelCamera() {}
};

class IdCardImagePickerController : public ui::ImagePickerController,
                                    public ui::ImagePickerControllerDelegate,
                                    public ui::ScrollViewDelegate {
    ZEL_OBJECT(IdCardImagePickerController, ui::ImagePickerController)
public:
    static constexpr long kIdCard = 0;
    static constexpr long kPassport = 1;
    static constexpr const char* kIdCardTip = "请将身份证边缘对准边框";
    static constexpr const char* kPassportTip = "请将护照边缘对准边框";

    void viewDidLoad() override;

    // Depth first: the view itself when its class has the name, else the
    // first match among its subviews; null for none.
    static ui::ViewPtr findView(const ui::ViewPtr& view, const std::string& name);
    void addSomeElements(const ui::ViewControllerPtr& shown);

    // ui::ImagePickerControllerDelegate
    void navigationControllerWillShowViewController(ui::NavigationController& nav, const ui::ViewControllerPtr& vc,
                                                    bool animated) override;
    void imagePickerControllerDidFinishPickingMediaWithInfo(ui::ImagePickerController& picker,
                                                            const ui::ImagePickerMediaInfo& info) override;
    void imagePickerControllerDidCancel(ui::ImagePickerController& picker) override;

    // For a control bar of its own, which the flow does not install.
    void closeView();
    void takePicture();
    void showPhoto();
    void swapFrontAndBackCameras();

    std::shared_ptr<IdCardImagePickerControllerDelegate> customDelegate() const { return customDelegate_.lock(); }
    void setCustomDelegate(std::weak_ptr<IdCardImagePickerControllerDelegate> d) { customDelegate_ = std::move(d); }
    long type() const { return type_; }
    void setType(long type) { type_ = type; }
    bool isSingle() const { return isSingle_; }
    void setIsSingle(bool on) { isSingle_ = on; }
    const ui::ImageViewPtr& frameImageView() const { return frameImageView_; }
    const ui::LabelPtr& tipLabel() const { return tipLabel_; }
    ui::ViewPtr previewView() const { return previewView_.lock(); }

private:
    std::weak_ptr<IdCardImagePickerControllerDelegate> customDelegate_;
    long type_ = 0;
    bool isSingle_ = false;
    ui::ImageViewPtr frameImageView_;
    ui::LabelPtr tipLabel_;
    std::weak_ptr<ui::View> previewView_;
};
