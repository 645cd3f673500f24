#include "app/login/JourneyRegisterViewController.h"

#include "ZelCore/Models/ReplyValues.h"
#include "ZelCore/Models/ServerReply.h"
#include "ZelCore/Network/ZelURLRequest.h"
#include "app/services/CommonUtil.h"
#include "app/shell/FunctionProxy.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/UIViewController+qorinUIViewController.h"
#include "app/uifoundation/ZelGestureAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/widgets/RoundRectTitleButton.h"
#include "ns/Settings.h"
#include "ns/Timer.h"
#include "ns/UserDefaults.h"
#include "ui/Font.h"
#include "ui/Keyboard.h"
#include "ui/NavigationController.h"

ZEL_DEFINE_CLASS(JourneyRegisterViewController)

namespace journey_register_detail {
inline double L(double v) { return ZelScreenMetrics::length320(v); }
}  // namespace journey_register_detail

void JourneyRegisterViewController::initUI() {
    using journey_register_detail::L;
    LoginFormScreen::initUI();
    setTitle("注册");
    auto me = self<JourneyRegisterViewController>();
    checkStatus_ = true;
    auto defaults = ns::UserDefaults::standardUserDefaults();
    defaults->setBool(true, "buttonSel");
    defaults->synchronize();
    navigationItem()->setLeftBarButtonItem(
        qorinBarButton::getZelvaneDefaultBackButton(zelAction(me, &JourneyRegisterViewController::back)));

    const double W = ZelScreenMetrics::screenWidth();
    const double statusWidth = L(70);
    accountText_ = cellField("字母、数字、下划线", ui::KeyboardType::ASCIICapable);
    passwordText_ = cellField("6-20位英文字母或数字", ui::KeyboardType::ASCIICapable);
    passwordText_->setSecureTextEntry(true);
    telText_ = cellField("11位数字", ui::KeyboardType::NumberPad);
    validateText_ = cellField("6位数字", ui::KeyboardType::NumberPad);
    inviteText_ = cellField("如无邀请码可为空", ui::KeyboardType::Default);
    nameText_ = cellField("真实中文姓名", ui::KeyboardType::Default);
    certNumberText_ = cellField("真实身份证号码", ui::KeyboardType::NumbersAndPunctuation);

    std::vector<ui::TableViewCellPtr> first = {
        fieldCell("登录名", accountText_, statusWidth), fieldCell("密   码", passwordText_, statusWidth),
        fieldCell("手机号", telText_), fieldCell("验证码", validateText_, L(kCodeButtonWidth + kCodeButtonGap)),
        fieldCell("邀请码", inviteText_)};
    auto statusPair = [&](const ui::TableViewCellPtr& cell, ui::LabelPtr& label, ui::ImageViewPtr& mark) {
        label = ui::Label::createWithFrame({W - L(82), L(12), L(58), L(20)});
        label->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(11)));
        label->setTextColor(qorinColor::hexColor("#f35050"));
        label->setTextAlignment(ui::TextAlignment::Right);
        cell->contentView()->addSubview(label);
        mark = ui::ImageView::createWithFrame({W - L(22), L(14), L(16), L(16)});
        mark->setImage(ui::Image::imageNamed("register_checkIcon"));
        mark->setHidden(true);
        cell->contentView()->addSubview(mark);
    };
    statusPair(first[0], userNameStatusLabel_, userNameStatusImageView_);
    statusPair(first[1], pwdStatusLabel_, pwdStatusImageView_);
    makeCodeButton({W - L(kCodeButtonWidth + kCodeButtonGap), L(6), L(kCodeButtonWidth), L(32)}, zelAction(me, &JourneyRegisterViewController::getValidateCode));
    first[3]->contentView()->addSubview(codeButton_);
    countdown_ = std::make_unique<loginSupport::SmsCountdown>(codeButton_, loginSupport::secondsThenRetry);

    auto noteCell = ui::TableViewCell::createWithStyle(ui::TableViewCellStyle::Default, "");
    noteCell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    noteCell->setBackgroundColor(ui::Color::clearColor());
    auto note = ui::Label::createWithFrame({L(10), L(4), W - L(20), L(42)});
    note->setNumberOfLines(0);
    note->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(13)));
    note->setTextColor(qorinColor::hexColor("#89c26e"));
    note->setText("填写您的手机号，以便行程变化时能及时通知到您");
    note->setBackgroundColor(ui::Color::clearColor());
    noteCell->contentView()->addSubview(note);

    cells_ = {first, {noteCell}, {fieldCell("姓      名", nameText_), fieldCell("身份证号", certNumberText_)}, {}};
    for (auto& section : cells_)
        for (auto& cell : section)
            if (cell != noteCell) cell->setBackgroundColor(ui::Color::whiteColor());
    buildTermsHeader();

    // The form base's own scroll view is not used: the table is the form.
    if (scrollView()) scrollView()->setHidden(true);
    tableView_ = ui::TableView::createWithFrame(ZelExtend::clientRect(*this), ui::TableViewStyle::Plain);
    tableView_->setBackgroundColor(ui::Color::clearColor());
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(me));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(me));
    view()->addSubview(tableView_);
    hideKeyboard_ = HideKeyboardGestureRecognizer::createWithTarget(
        zelGestureAction(me, &JourneyRegisterViewController::hideKeyboardSwiped));
    hideKeyboard_->setEnabled(false);
    tableView_->addGestureRecognizer(hideKeyboard_);
}

void JourneyRegisterViewController::buildTermsHeader() {
    using journey_register_detail::L;
    auto me = self<JourneyRegisterViewController>();
    const double W = ZelScreenMetrics::screenWidth();
    termsHeader_ = ui::View::createWithFrame({0, 0, W, L(kTermsHeaderHeight)});
    termsHeader_->setBackgroundColor(ui::Color::clearColor());
    checkBox_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    checkBox_->setFrame({L(20), L(14), L(22), L(22)});
    checkBox_->setImage(ui::Image::imageNamed("hadSelect"), ui::ControlStateNormal);
    zelAddAction(*checkBox_, zelAction(me, &JourneyRegisterViewController::checkBoxSel));
    termsHeader_->addSubview(checkBox_);
    auto terms = ui::Button::buttonWithType(ui::ButtonType::Custom);
    terms->setFrame({L(46), L(14), L(160), L(22)});
    terms->setImage(ui::Image::imageNamed("adminTips"), ui::ControlStateNormal);
    zelAddAction(*terms, zelAction(me, &JourneyRegisterViewController::loginTips));
    termsHeader_->addSubview(terms);

    auto tips = ui::Label::createWithFrame({0, L(42), W, L(36)});
    tips->setNumberOfLines(2);
    tips->setTextAlignment(ui::TextAlignment::Center);
    tips->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(12)));
    tips->setTextColor(qorinColor::hexColor("#df8b5d"));
    tips->setBackgroundColor(ui::Color::clearColor());
    tips->setText("正确填写身份信息\n即可享受安全便捷的自动行程服务");
    termsHeader_->addSubview(tips);
    auto registerButton = RoundRectTitleButton::createWithFrame(RoundRectTitleButton::defaultRectAtTop(L(88)));
    registerButton->setTitle(std::string("注 册"), ui::ControlStateNormal);
    zelAddAction(*registerButton, zelAction(me, &JourneyRegisterViewController::registerNext));
    termsHeader_->addSubview(registerButton);
}

std::optional<long> JourneyRegisterViewController::numberOfSectionsInTableView(ui::TableView&) {
    return static_cast<long>(cells_.size());
}

long JourneyRegisterViewController::tableViewNumberOfRowsInSection(ui::TableView&, long section) {
    return section >= 0 && section < static_cast<long>(cells_.size()) ? static_cast<long>(cells_[section].size()) : 0;
}

ui::TableViewCellPtr JourneyRegisterViewController::tableViewCellForRowAtIndexPath(ui::TableView&,
                                                                                  const ui::IndexPath& indexPath) {
    return cells_.at(indexPath.section).at(indexPath.row);
}

std::optional<double> JourneyRegisterViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                    const ui::IndexPath& indexPath) {
    return journey_register_detail::L(indexPath.section == 1 ? 50 : kCellHeight);
}

std::optional<double> JourneyRegisterViewController::tableViewHeightForHeaderInSection(ui::TableView&,
                                                                                     long section) {
    return section == 3 ? journey_register_detail::L(kTermsHeaderHeight) : 0.0;
}

ui::ViewPtr JourneyRegisterViewController::tableViewViewForHeaderInSection(ui::TableView&, long section) {
    return section == 3 ? termsHeader_ : nullptr;
}

std::optional<bool> JourneyRegisterViewController::textFieldShouldBeginEditing(ui::TextField& textField) {
    for (std::size_t s = 0; s < cells_.size(); ++s)
        for (std::size_t r = 0; r < cells_[s].size(); ++r) {
            if (textField.superview() != cells_[s][r]->contentView().get()) continue;
            const ui::IndexPath path{static_cast<long>(s), static_cast<long>(r)};
            const double top = tableView_->rectForRowAtIndexPath(path).origin.y;
            const double rowHeight = journey_register_detail::L(kCellHeight);
            ptMoved_ = top >= rowHeight ? top - rowHeight : 0;
            if (keyboardShown_) tableView_->setContentOffset({0, ptMoved_}, true);
        }
    return true;
}

void JourneyRegisterViewController::keyboardWillShow(const ns::Notification& notification) {
    const auto end =
        ui::Keyboard::rectFromString(notification.userInfo[ui::kKeyboardFrameEndUserInfoKey].stringValue());
    if (!end || !tableView_) return;
    cg::Rect frame = ZelExtend::clientRect(*this);
    frame.size.height -= end->size.height;
    tableView_->setFrame(frame);
    keyboardShown_ = true;
    hideKeyboard_->setEnabled(true);
    std::weak_ptr<JourneyRegisterViewController> weak = self<JourneyRegisterViewController>();
    ns::Timer::scheduledTimerWithTimeInterval(0.3, false, [weak](ns::Timer&) {
        if (auto me = weak.lock(); me && me->keyboardShown_) me->tableView_->setContentOffset({0, me->ptMoved_}, true);
    });
}

void JourneyRegisterViewController::keyboardWillHidden(const ns::Notification&) {
    if (!tableView_) return;
    tableView_->setFrame(ZelExtend::clientRect(*this));
    keyboardShown_ = false;
    hideKeyboard_->setEnabled(false);
}

void JourneyRegisterViewController::hideKeyboardSwiped(ui::GestureRecognizer&) {
    view()->endEditing(true);
    hideKeyboard_->setEnabled(false);
}

void JourneyRegisterViewController::textFieldDidBeginEditing(ui::TextField& textField) {
    if (&textField == accountText_.get()) showStatus(userNameStatusLabel_, userNameStatusImageView_, "", false);
}

void JourneyRegisterViewController::textFieldDidEndEditing(ui::TextField& textField) {
    if (&textField == accountText_.get()) checkUserNameRequest();
    if (&textField == passwordText_.get()) checkPassword();
}

std::optional<bool> JourneyRegisterViewController::textFieldShouldReturn(ui::TextField& textField) {
    const ui::TextFieldPtr order[] = {accountText_, passwordText_, telText_, validateText_, nameText_, certNumberText_};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
        if (order[i].get() != &textField) continue;
        order[i + 1]->becomeFirstResponder();
        return true;
    }
    textField.resignFirstResponder();
    return true;
}

void JourneyRegisterViewController::showStatus(const ui::LabelPtr& label, const ui::ImageViewPtr& mark,
                                               const std::string& text, bool ok) {
    label->setText(text);
    mark->setHidden(!ok);
}

void JourneyRegisterViewController::checkUserNameRequest() {
    const std::string name = loginSupport::trimmed(accountText_);
    if (name.empty() || !qorinUIViewController::usernameJudgeWithString(name)) {
        showStatus(userNameStatusLabel_, userNameStatusImageView_, name.empty() ? "请输入登录名" : "登录名格式错误",
                   false);
        return;
    }
    send(259, ns::Value::dictionary({{"userName", name}}));
}

void JourneyRegisterViewController::checkPassword() {
    const std::string password = loginSupport::trimmed(passwordText_);
    if (password.empty() || !qorinUIViewController::pwdJudgeWithString(password))
        showStatus(pwdStatusLabel_, pwdStatusImageView_, password.empty() ? "请输入密码" : "密码格式错误", false);
    else
        showStatus(pwdStatusLabel_, pwdStatusImageView_, "", true);
}

void JourneyRegisterViewController::checkBoxSel() {
    checkStatus_ = !checkStatus_;
    checkBox_->setImage(ui::Image::imageNamed(checkStatus_ ? "hadSelect" : "noneSelect"), ui::ControlStateNormal);
    auto defaults = ns::UserDefaults::standardUserDefaults();
    defaults->setBool(checkStatus_, "buttonSel");
    defaults->synchronize();
}

void JourneyRegisterViewController::loginTips() {
    pushScreen(FunctionProxy::makeWebPage(ZelURLRequest::serviceUrlWith(std::nullopt) + "/note.jsp", "服务条款"));
}

void JourneyRegisterViewController::getValidateCode() { askForRegistrationCode(telText_); }

void JourneyRegisterViewController::registerNext() {
    namespace q = qorinUIViewController;
    view()->endEditing(true);
    checkStatus_ = ns::UserDefaults::standardUserDefaults()->boolForKey("buttonSel");
    if (!checkStatus_) {
        loginSupport::alert("请确认是否同意服务条款");
        return;
    }
    const std::string name = loginSupport::trimmed(accountText_), password = loginSupport::trimmed(passwordText_),
                      mobile = loginSupport::trimmed(telText_), code = loginSupport::trimmed(validateText_),
                      invite = loginSupport::trimmed(inviteText_), chnName = loginSupport::trimmed(nameText_),
                      cert = loginSupport::trimmed(certNumberText_);
    const char* fault = nullptr;
    if (name.empty() || !q::usernameJudgeWithString(name))
        fault = "登录名格式不正确，请输入4-16位以字母开头,允许数字和下滑线组成的登录名";
    else if (password.empty() || !q::pwdJudgeWithString(password))
        fault = "密码格式不正确，请输入6-20位字符(英文字母、数字)";
    else if (mobile.empty() || !q::mobileJudgeWithString(mobile))
        fault = "手机号格式不正确，请输入11位数字";
    else if (code.empty() || !q::validateCodeJudgeWithString(code))
        fault = "验证码格式不正确，请输入六位数字验证码";
    else if (!cert.empty() && !q::identyCardJudgeWithString(cert))
        fault = "身份证号格式不正确，请重新输入";
    if (fault) {
        loginSupport::alert(fault);
        return;
    }
    ns::Value params = ns::Value::dictionary({{"ruserName", name},
                                              {"rpwd", password},
                                              {"rchnName", chnName},
                                              {"rcertNo", cert},
                                              {"rmob", mobile},
                                              {"rvalidateCode", code}});
    if (!CommonUtil::isNullOrEmptyString(invite)) params.set("rinviteCode", invite);
    sentLoginName_ = name;
    send(39, params);
}

void JourneyRegisterViewController::replyArrived(long serviceNumber, const ns::Value& reply) {
    if (serviceNumber == 39) {
        registSuccess(reply);
    } else if (serviceNumber == 43) {
        registrationCodeSent(reply);
    } else if (serviceNumber == 259) {
        // Without an answer the name's state stays unsaid.
        const ServerReply r(reply);
        const auto status = r.succeeded() ? reply_values::code(r.success()["status"]) : std::nullopt;
        if (!status) return;
        if (*status != 0)
            showStatus(userNameStatusLabel_, userNameStatusImageView_, "登录名已被占用", false);
        else
            showStatus(userNameStatusLabel_, userNameStatusImageView_, "", true);
    }
}

void JourneyRegisterViewController::registSuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    if (!r.succeeded()) {
        loginSupport::alert(r.message(loginSupport::kRegistrationFailedText));
        return;
    }
    const ns::Value& pdata = r.success();
    registerRegflag_ = pdata["regflag"].intValue();
    if (registerRegflag_ == -1) functionTag_ = 1030;
    if (!loginSupport::saveRegistration(pdata, sentLoginName_)) return;
    if (bFullScreen_)
        dismissModal();
    else
        back();
}

void JourneyRegisterViewController::dismissModal() {
    if (functionTag_ == 1029 || functionTag_ == 1030)
        FunctionProxy::show(functionTag_);
    else if (auto d = delegate())
        d->loginDidSuccess(functionTag_);
    if (auto* nav = navigationController(); nav && nav->presentingViewController())
        nav->dismissViewControllerAnimated(true);
    else
        dismissViewControllerAnimated(true);
}

void JourneyRegisterViewController::back() {
    auto* nav = navigationController();
    if (bFullScreen_ && (!nav || nav->viewControllers().size() <= 1)) {
        if (nav && nav->presentingViewController())
            nav->dismissViewControllerAnimated(true);
        else
            dismissViewControllerAnimated(true);
        return;
    }
    if (nav) nav->popViewControllerAnimated(true);
}
