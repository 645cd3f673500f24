/*
 * Lets the user add a short text and photos to an existing review, which is identified by the
 * topicId in dataDic_. The base class supplies the text field, the photo list and the sending;
 * this class adds the heading, the checks before sending and its own handling of camera pictures.
 */
#include "app/community/AdditionalReviewController.h"

#include "app/services/PicOperation.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIImage+grayscale.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Font.h"
#include "ui/SavedPhotosAlbum.h"

ZEL_DEFINE_CLASS(AdditionalReviewController, [](auto& c) {
    using S = AdditionalReviewController;
    c.property("dataDic", &S::dataDic, &S::setDataDic);
})

void AdditionalReviewController::viewDidLoad() {
    ReviewWritingViewController::viewDidLoad();
    setTitle("追加点评");
    buildCommon(49.5, kLimit, kPublish);
    auto heading = ui::Label::createWithFrame({18.5, 26.5, 100, 18});
    heading->setFont(ui::Font::systemFontOfSize(17));
    heading->setTextColor(qorinColor::hexColor("#454545"));
    heading->setBackgroundColor(ui::Color::clearColor());
    heading->setText("追加点评");
    scrollView_->addSubview(heading);
}

ns::Value AdditionalReviewController::reviewParams() const {
    ns::Value params = ns::Value::dictionary({{"topicId", dataDic_["topicId"]}, {"content", ns::Value(content())}});
    if (photoArray_.count() > 0) {
        params.set("sImageKeys", imageKeys());
        params.set("bImageKeys", imageKeys());
    }
    return params;
}

// The checks stop at the first failure, so one alert is shown at a time and nothing is sent.
void AdditionalReviewController::addReview() {
    if (content().empty()) {
        showAlert("请填写点评内容");
        return;
    }
    if (characterCount_ > kLimit) {
        showAlert("请确定字数少于60个字!");
        return;
    }
    // A review record without its id cannot take a follow-up.
    if (dataDic_["topicId"].isNil()) {
        showAlert("未找到要追加的点评");
        return;
    }
    sendReview(kPublish, "API_MYJOURNEY_PULISHADDITIONREVIEW", reviewParams());
}

void AdditionalReviewController::uploadCameraPicture(const ui::ImagePtr& picture) {
    // The album gets the picture before rotation and scaling. The empty completion means a failed
    // save is ignored and the upload goes on.
    ui::SavedPhotosAlbum::writeImage(picture, [](const std::string&, const ns::Error*) {});
    selectedImage_ = fixOrientation(picture);
    auto op = PicOperation::create();
    // The upload is the upright picture scaled by 0.6, while selectedImage_ keeps the full size.
    op->setTheImage(grayscale::scaleImage(selectedImage_, 0.6f));
    op->setDelegate(std::static_pointer_cast<UploadDelegate>(self<AdditionalReviewController>()));
    op->newUploadingImage();
}
