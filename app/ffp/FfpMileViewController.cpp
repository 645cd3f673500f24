#include "app/ffp/FfpMileViewController.h"

#include <cmath>

#include "ZelCore/Models/ServerReply.h"
#include "app/ffp/FfpCalls.h"
#include "app/services/CommonUtil.h"
#include "app/shell/FunctionProxy.h"
#include "app/uifoundation/UIButton+qorinButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/widgets/RoundRectTitleButton.h"
#include "ns/Settings.h"
#include "ns/String.h"
#include "ui/Font.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"

ZEL_DEFINE_CLASS(FfpMileViewController, [](auto& c) {
    using S = FfpMileViewController;
    c.property("userFfp", &S::userFfp, &S::setUserFfp);
})

ZelInputViewPtr FfpMileViewController::row(double top, const std::string& title, const std::string& placeholder) {
    auto r = ZelInputView::createWithFrame(AdaptiveRectMake(0, top, 320, 57));
    r->titleLabel()->setText(title);
    r->textField()->setPlaceholder(placeholder);
    r->textField()->setReturnKeyType(ui::ReturnKeyType::Done);
    addSubView(r);
    return r;
}

void FfpMileViewController::initUI() {
    ZelFormViewController::initUI();
    setTitle("查看里程");
    const UserFfp empty;
    const UserFfp& card = userFfp_ ? *userFfp_ : empty;

    warningLabel_ = ui::Label::createWithFrame(AdaptiveRectMake(73, 10, 173, 19));
    warningLabel_->setBackgroundColor(qorinColor::hexColor("ff0d0d"));
    warningLabel_->layer()->setCornerRadius(warningLabel_->frame().size.height / 2);
    warningLabel_->setClipsToBounds(true);
    warningLabel_->setTextColor(ui::Color::whiteColor());
    warningLabel_->setTextAlignment(ui::TextAlignment::Center);
    warningLabel_->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(9)));
    warningLabel_->setText("更新常客需重新确认常客卡登录信息");

    idInputView_ = row(36, "卡号", "");
    idInputView_->textField()->setText(card.ffpNum);
    idInputView_->textField()->setKeyboardType(ui::KeyboardType::ASCIICapable);
    idInputView_->textField()->setEnabled(card.status != 1 && card.status != 9);

    passInputView_ = row(93, "密码", "请输入常客卡密码");
    passInputView_->textField()->setSecureTextEntry(true);
    passInputView_->textField()->setKeyboardType(ui::KeyboardType::ASCIICapable);
    passInputView_->textField()->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(self<FfpMileViewController>()));
    mutableAryTextField().push_back(passInputView_->textField());

    if (card.ifNeedVeriCode) {
        codeInputView_ = row(150, "验证码", "请输入下图中的验证码");
        codeInputView_->textField()->setBackgroundColor(ui::Color::whiteColor());
        codeInputView_->textField()->setKeyboardType(ui::KeyboardType::ASCIICapable);
        codeInputView_->textField()->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(self<FfpMileViewController>()));
        mutableAryTextField().push_back(codeInputView_->textField());
        codeView_ = VeryFyCodeView::createWithFrame(AdaptiveRectMake(0, 217, 320, 40), card.ffpAirline);
        addSubView(codeView_);
    }

    auto terms = ui::View::createWithFrame(AdaptiveRectMake(0, 272, 320, 44));
    terms->setBackgroundColor(ui::Color::clearColor());
    checkBox_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    checkBox_->setFrame(AdaptiveRectMake(38, 5, 30, 30));
    checkBox_->setImage(ui::Image::imageNamed("hadSelect.png")->stretchableImageWithLeftCapWidth(10, 5),
                        ui::ControlStateNormal);
    zelAddAction(*checkBox_, zelAction(self<FfpMileViewController>(), &FfpMileViewController::checkBoxSel));
    terms->addSubview(checkBox_);
    terms->addSubview(qorinButton::imageButton(
        "ffp_agree.png", zelAction(self<FfpMileViewController>(), &FfpMileViewController::goStatement),
        ui::ControlEventTouchUpInside, AdaptiveRectMake(81, 14, 182, 20)));
    addSubView(terms);
    checkStatus_ = true;

    auto button = std::make_shared<RoundRectTitleButton>();
    button->initWithFrame(RoundRectTitleButton::defaultRectAtTop(316 * ZelScreenMetrics::scaleY()));
    button->setTitle(std::string("查看里程"), ui::ControlStateNormal);
    zelAddAction(*button, zelAction(self<FfpMileViewController>(), &FfpMileViewController::setMilePass));
    addSubView(button);

    const cg::Rect client = ZelExtend::clientRect(*this);
    auto protect = ui::ImageView::createWithImage(ui::Image::imageNamed("ffp_protect.png"));
    const cg::Rect p = AdaptiveRectMake(3, 0, 314, 33);
    protect->setFrame({p.origin.x, client.origin.y + client.size.height - 43 * ZelScreenMetrics::scaleY(), p.size.width,
                       p.size.height});
    view()->addSubview(protect);
    view()->addSubview(warningLabel_);
}

void FfpMileViewController::checkBoxSel() {
    checkStatus_ = !checkStatus_;
    checkBox_->setImage(ui::Image::imageNamed(checkStatus_ ? "hadSelect.png" : "noneSelect.png")
                            ->stretchableImageWithLeftCapWidth(10, 5),
                        ui::ControlStateNormal);
}

std::string FfpMileViewController::disclaimerURL() {
    return ns::Settings::shared()->string("api.webHost") + kDisclaimerPath;
}

void FfpMileViewController::goStatement() {
    if (auto* nav = navigationController())
        if (auto page = FunctionProxy::makeWebPage(disclaimerURL(), "免责声明")) nav->pushViewController(page, true);
}

void FfpMileViewController::setMilePass() {
    hideKeyboard();
    const std::string password = ns::trimWhitespaceAndNewlines(passInputView_->textField()->text());
    const std::string code = codeInputView_ ? codeInputView_->textField()->text() : std::string();
    const bool needsCode = userFfp_ && userFfp_->ifNeedVeriCode;
    if (!checkStatus_) {
        ffpCalls::alert("请确认是否同意服务条款");
        return;
    }
    if (password.empty()) {
        ffpCalls::alert("密码格式不正确，请输入6-20位字符(英文字母、数字)");
        return;
    }
    if (needsCode && CommonUtil::isNullOrEmptyString(code)) {
        ffpCalls::alert("请输入验证码");
        return;
    }
    const std::string number = idInputView_->textField()->text();
    if (number.empty()) {
        ffpCalls::alert("请输入常客卡号");
        return;
    }
    ns::Value params = ns::Value::dictionary(
        {{"ffpId", ns::trimWhitespaceAndNewlines(userFfp_ ? userFfp_->fidText() : std::string("0"))},
         {"ffpNo", number},
         {"ffpPwd", password}});
    if (!code.empty()) params.set("veriCode", code);
    uuid_ = codeView_ ? codeView_->uuid().value_or("") : std::string();
    if (codeView_ && codeView_->uuid()) params.set("uuid", uuid_);
    ffpCalls::send(ffpCalls::kSetPassword, params, self<FfpMileViewController>(), 2);
}

std::optional<bool> FfpMileViewController::textFieldShouldReturn(ui::TextField& textField) {
    textField.resignFirstResponder();
    setMilePass();
    return true;
}

void FfpMileViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    ZelFormViewController::serviceDidFinishLoad(service);
    if (service->serviceType() != ffpCalls::kSetPassword) return;
    if (ffpCalls::failedWithAlert(ServerReply(service->data()), "密码提交失败，请稍后再试")) return;
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}
