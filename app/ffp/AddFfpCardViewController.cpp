#include "app/ffp/AddFfpCardViewController.h"

#include "ZelCore/Models/ServerReply.h"
#include "app/ffp/FfpCalls.h"
#include "app/services/CommonUtil.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/NavigationController.h"

ZEL_DEFINE_CLASS(AddFfpCardViewController, [](auto& c) {
    using S = AddFfpCardViewController;
    c.property("airCode", &S::airCode, &S::setAirCode);
    c.property("ifNeedVeriCode", &S::ifNeedVeriCode, &S::setIfNeedVeriCode);
})

void AddFfpCardViewController::initUI() {
    ZelFormViewController::initUI();
    setTitle("添加常客卡");
    auto weakSelf = std::weak_ptr<ui::TextFieldDelegate>(self<AddFfpCardViewController>());
    panel_ = ui::View::createWithFrame(AdaptiveRectMake(0, 0, 320, 171));
    panel_->setBackgroundColor(ui::Color::whiteColor());
    addSubView(panel_);
    auto row = [&](double top, const char* title, const char* placeholder) {
        auto r = ZelInputView::createWithFrame(AdaptiveRectMake(0, top, 320, 57));
        r->titleLabel()->setText(title);
        r->textField()->setPlaceholder(placeholder);
        r->textField()->setReturnKeyType(ui::ReturnKeyType::Done);
        r->textField()->setKeyboardType(ui::KeyboardType::ASCIICapable);
        r->textField()->setDelegate(weakSelf);
        mutableAryTextField().push_back(r->textField());
        panel_->addSubview(r);
        return r;
    };
    numberRow_ = row(0, "卡号", "如 34434345334");
    passwordRow_ = row(57, "密码", "请输入常客卡密码");
    passwordRow_->textField()->setSecureTextEntry(true);
    codeRow_ = row(114, "验证码", "请输入下图中的验证码");
    codeRow_->textField()->setBackgroundColor(ui::Color::whiteColor());

    codeView_ = std::make_shared<VeryFyCodeView>();
    codeView_->initWithFrame(AdaptiveRectMake(0, 181, 320, 40));
    addSubView(codeView_);
    addButton_ = std::make_shared<RoundRectTitleButton>();
    addButton_->initWithFrame(AdaptiveRectMake(10, 251, 302, 42));
    addButton_->setTitle(std::string("添加"), ui::ControlStateNormal);
    zelAddAction(*addButton_, zelAction(self<AddFfpCardViewController>(), &AddFfpCardViewController::addCard));
    addSubView(addButton_);

    protect_ = ui::ImageView::createWithImage(ui::Image::imageNamed("ffp_protect.png"));
    view()->addSubview(protect_);
}

void AddFfpCardViewController::layout() {
    const bool code = ifNeedVeriCode_;
    panel_->setFrame(AdaptiveRectMake(0, 0, 320, code ? 171 : 114));
    codeRow_->setHidden(!code);
    codeView_->setHidden(!code);
    addButton_->setFrame(AdaptiveRectMake(10, code ? 251 : 197, 302, 42));
    const double W = ZelScreenMetrics::screenWidth(), H = ZelScreenMetrics::screenHeight();
    const double top = H < 667 ? H - 104 : H - (64 + 40 * W / 320);
    const cg::Rect p = AdaptiveRectMake(3, 0, 314, 33);
    protect_->setFrame({p.origin.x, top, p.size.width, p.size.height});
}

void AddFfpCardViewController::viewWillAppear(bool animated) {
    ZelFormViewController::viewWillAppear(animated);
    layout();
    if (ifNeedVeriCode_) {
        codeView_->setData(airCode_);
        codeView_->resfeshCode();
    }
    for (const auto& r : {numberRow_, passwordRow_, codeRow_}) r->textField()->setText("");
}

void AddFfpCardViewController::addCard() {
    hideKeyboard();
    const std::string number = numberRow_->textField()->text();
    const std::string password = passwordRow_->textField()->text();
    const std::string code = codeRow_->textField()->text();
    // Every check runs; the last that fails speaks.
    std::string message;
    if (CommonUtil::isNullOrEmptyString(airCode_)) message = "请选择航空公司";
    if (CommonUtil::isNullOrEmptyString(number)) message = "请输入卡号";
    if (CommonUtil::isNullOrEmptyString(password)) message = "请输入密码";
    if (ifNeedVeriCode_ && CommonUtil::isNullOrEmptyString(code)) message = "请输入验证码";
    if (!message.empty()) {
        ffpCalls::alert(message);
        return;
    }
    ns::Value params = ns::Value::dictionary({{"ffpNo", number}, {"ffpAirlineCode", airCode_}, {"ffpPwd", password}});
    if (!ifNeedVeriCode_) {
        ffpCalls::send(ffpCalls::kAddFfp, params, self<AddFfpCardViewController>(), 2);
        return;
    }
    params.set("veriCode", code);
    const auto uuid = codeView_->uuid();
    uuid_ = uuid.value_or("");
    if (uuid) params.set("uuid", *uuid);
    ffpCalls::send(ffpCalls::kAddFfpSyn, params, self<AddFfpCardViewController>(), 2);
}

std::optional<bool> AddFfpCardViewController::textFieldShouldReturn(ui::TextField& textField) {
    textField.resignFirstResponder();
    if (&textField == passwordRow_->textField().get()) addCard();
    return true;
}

void AddFfpCardViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    ZelFormViewController::serviceDidFinishLoad(service);
    const long api = service->serviceType();
    if (api != ffpCalls::kAddFfp && api != ffpCalls::kAddFfpSyn) return;
    if (ffpCalls::failedWithAlert(ServerReply(service->data()), "添加常客卡失败，请稍后再试")) return;
    auto* nav = navigationController();
    if (!nav) return;
    // Back to the screen below the programme list that opened this form.
    const auto stack = nav->viewControllers();
    const ns::Class* list = ns::Class::named("FfpTypeListViewController");
    for (std::size_t i = stack.size(); i-- > 1;)
        if (list && stack[i]->isKindOfClass(*list)) {
            nav->popToViewController(stack[i - 1], true);
            return;
        }
    popToController("MyFfpListViewController", true);
}
