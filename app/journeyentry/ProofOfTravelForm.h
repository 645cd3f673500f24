#pragma once
// What the two proof-of-travel screens share: the e-ticket line, the proof
// box with its photo choice (camera or album) and upload, the optional seat,
// cabin and gate box, the "添加" button and the submission (upload 31, then
// 217 with the photo's key) with its dialog. The subclasses lay out their
// flight part and say which required values they check and what the add
// request carries. Main thread.

#include <memory>
#include <optional>
#include <string>

#include "app/uifoundation/ZelFormViewController.h"
#include "ns/Value.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/ImagePickerController.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TextField.h"

class RoundRectTitleButton;

class ProofOfTravelForm : public ZelFormViewController,
                          public ui::TextFieldDelegate,
                          public ui::AlertViewDelegate,
                          public ui::ActionSheetDelegate,
                          public ui::ImagePickerControllerDelegate {
    ZEL_OBJECT(ProofOfTravelForm, ZelFormViewController)
public:
    static constexpr long kUploadService = 31;
    static constexpr long kAddService = 217;
    static constexpr long kCabinFieldTag = 999666;
    static constexpr const char* kSubmittedText = "行程提交成功，3个工作日内完成审核";
    static constexpr const char* kUploadFailedText = "凭证上传失败，请重试";

    void viewDidLoad() override;
    // Builds the screen's blocks.
    virtual void initUIView() {}

    // The message of the first detail field in a wrong format ("" when all
    // are right or empty).
    static std::string detailMessage(const std::string& seat, const std::string& cabin, const std::string& gate);
    // The required values of the screen, in order; "" when all are there.
    virtual std::string requiredMessage() const { return std::string(); }
    // The add request's trip members (the details, photo key and model are
    // added by the base).
    virtual ns::Value tripParameters() const = 0;
    virtual long model() const = 0;

    // "添加": detail checks, required values, then the upload.
    void buttonClick();
    void uploadImage();
    void newUploading();
    // The upload's answer: the stored picture's name (none when the reply
    // had none).
    void uploadImageSuccess(const std::optional<std::string>& imageName);
    void uploadData(const std::string& ticketKey);
    void certificateSuccess(const ns::Value& reply);
    void adding();

    // The photo.
    void imageTap();
    void takePhoto();
    void selectPhoto();
    void actionSheetDidDismissWithButtonIndex(ui::ActionSheet& sheet, long index) override;
    void imagePickerControllerDidFinishPickingMediaWithInfo(ui::ImagePickerController& picker,
                                                            const ui::ImagePickerMediaInfo& info) override;
    void imagePickerControllerDidCancel(ui::ImagePickerController& picker) override;
    // The JPEG that is uploaded: quality 0.5, full size unless that is over
    // the network's body limit, then scaled down until it fits.
    static ns::Data uploadBytes(const ui::ImagePtr& image);

    void alertViewClickedButtonAtIndex(ui::AlertView& alertView, long index) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;

    std::optional<bool> textFieldShouldChangeCharactersInRange(ui::TextField& textField, ns::Range range,
                                                               const std::string& string) override;
    void textFieldDidEndEditing(ui::TextField& textField) override;
    std::optional<bool> textFieldShouldReturn(ui::TextField& textField) override;

    // The input's text under key, none when absent.
    std::optional<std::string> input(const char* key) const;

    const ui::LabelPtr& contentLabel() const { return contentLabel_; }
    const ui::ImageViewPtr& imageView1() const { return imageView1_; }
    const ui::ImageViewPtr& addImageView() const { return addImageView_; }
    const ui::LabelPtr& tipLabel() const { return tipLabel_; }
    const ui::LabelPtr& disLabel() const { return disLabel_; }
    const ui::ImagePtr& uploadedImage() const { return uploadedImage_; }
    const ui::TextFieldPtr& seatTextField() const { return seatTextField_; }
    const ui::TextFieldPtr& cabinTextField() const { return cabinTextField_; }
    const ui::TextFieldPtr& checkinTextField() const { return checkinTextField_; }
    const std::shared_ptr<RoundRectTitleButton>& addButton() const { return addButton_; }

protected:
    // The blocks, each placed at its top; each returns its bottom.
    double buildContentLabel();
    double buildProofBox(double top, double tipGap);
    double buildDetailsBox(double top);
    double buildAddButton(double top);

private:
    void showTexts(bool shown);
    std::string detailText(const ui::TextFieldPtr& field) const;

    ui::LabelPtr contentLabel_;
    ui::ImageViewPtr imageView1_, addImageView_;
    ui::LabelPtr tipLabel_, disLabel_;
    ui::ImagePtr uploadedImage_;
    ui::TextFieldPtr seatTextField_, cabinTextField_, checkinTextField_;
    std::shared_ptr<RoundRectTitleButton> addButton_;
};
