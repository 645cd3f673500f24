#include "app/ffp/VeryFyCodeView.h"

#include <cstdio>

#include "ZelCore/Models/ReplyValues.h"
#include "ZelCore/Models/ServerReply.h"
#include "app/ffp/FfpCalls.h"
#include "app/uifoundation/LoadingView.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIImage+Data.h"
#include "app/uifoundation/ZelModalPopup.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "ns/Log.h"
#include "ui/Font.h"

ZEL_DEFINE_CLASS(VeryFyCodeView)

std::shared_ptr<VeryFyCodeView> VeryFyCodeView::createWithFrame(const cg::Rect& frame, const std::string& airline) {
    auto v = std::make_shared<VeryFyCodeView>();
    v->setData(airline);
    v->initWithFrame(frame);
    v->resfeshCode();
    return v;
}

void VeryFyCodeView::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    setBackgroundColor(ui::Color::clearColor());
    codeImageView_ = ui::ImageView::createWithFrame({25, 0, 120, 40});
    codeImageView_->setContentMode(ui::ViewContentMode::ScaleAspectFit);
    addSubview(codeImageView_);
    indicatorView_ = ui::ActivityIndicatorView::createWithActivityIndicatorStyle(ui::ActivityIndicatorViewStyle::Gray);
    indicatorView_->setCenter({67, 20});
    indicatorView_->setHidesWhenStopped(true);
    addSubview(indicatorView_);
    freshButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    freshButton_->setFrame({frame.size.width - 25 - 120, 0, 120, 40});
    freshButton_->setTitle(std::string("看不清，换一张"), ui::ControlStateNormal);
    freshButton_->setTitleColor(qorinColor::hexColor("#53ab3a"), ui::ControlStateNormal);
    freshButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(14));
    std::weak_ptr<VeryFyCodeView> weak = self<VeryFyCodeView>();
    freshButton_->addTarget(
        [weak](ui::Control&) {
            if (auto me = weak.lock()) me->resfeshCode();
        },
        ui::ControlEventTouchUpInside);
    addSubview(freshButton_);
}

void VeryFyCodeView::resfeshCode() {
    if (data_.empty()) return;
    indicatorView_->startAnimating();
    if (!ffpCalls::send(ffpCalls::kPictureCode, ns::Value::dictionary({{"airlineCode", data_}}), self<VeryFyCodeView>(),
                        0))
        indicatorView_->stopAnimating();
}

std::optional<std::string> VeryFyCodeView::uuid() const {
    if (!response_["uuid"].exists() || response_["uuid"].isNull()) return std::nullopt;
    return response_["uuid"].stringValue();
}

void VeryFyCodeView::serviceDidStartLoad(const std::shared_ptr<ZelService>& service) {
    LoadingView::getInstance()->showLoadingWithService(service);
}

void VeryFyCodeView::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    LoadingView::getInstance()->hiddenActivityIndicator();
    indicatorView_->stopAnimating();
    if (service->serviceType() == ffpCalls::kPictureCode) pictureArrived(service->data());
}

void VeryFyCodeView::pictureArrived(const ns::Value& reply) {
    const ServerReply r(reply);
    if (ffpCalls::failedWithAlert(r, "验证码获取失败，请稍后再试")) return;
    const ns::Value& pdata = r.success();
    if (reply_values::code(pdata["resultCode"]) == -2) {
        UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, std::string("验证码获取失败，请稍后再试"),
                                                std::weak_ptr<ui::AlertViewDelegate>(self<VeryFyCodeView>()),
                                                std::string("确定"));
        return;
    }
    const ns::Value& bytes = pdata["vericodeImg"];
    if (bytes.isArray() && bytes.count() > kMaxPictureBytes) {
        ns::logWarning("API_FFPVRIFY_CODE: a picture of %zu bytes is not shown\n", bytes.count());
        return;
    }
    if (auto image = Data::imageWithBinaryData(bytes)) codeImageView_->setImage(image);
    response_ = pdata;
}

void VeryFyCodeView::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>&, const ns::ErrorPtr&) {
    LoadingView::getInstance()->hiddenActivityIndicator();
    indicatorView_->stopAnimating();
}

void VeryFyCodeView::serviceDidCancelLoad(const std::shared_ptr<ZelService>&) {
    LoadingView::getInstance()->hiddenActivityIndicator();
    indicatorView_->stopAnimating();
}

void VeryFyCodeView::alertViewClickedButtonAtIndex(ui::AlertView&, long index) {
    if (index == 0) ZelModalPopup::sharedInstance()->closeAction();
}
