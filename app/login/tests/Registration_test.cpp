/*
 * Follows accounts through registering, resetting a password and changing the password, login name
 * and mobile number, from the typed field to the stored user record. Most steps call a screen's
 * action method directly: an alert read before settle() comes from a check on the device, one read
 * after it from the server's reply. The server accepts a code only for a number it was requested
 * for, so a test asks for the code first, and takes a fresh mobile number where it needs a new
 * one. Logging in with the new password, and failing with the old one, proves that a change
 * reached the server. The remaining tests cover the countdown, the form's table and keyboard, the
 * account tab and the help page address.
 */
#include "LoginTestSupport.h"

#include "app/login/AccountForms.h"
#include "app/login/JourneyLoginInViewController.h"
#include "app/login/JourneyReGetPwdViewController.h"
#include "app/login/JourneyRegisterViewController.h"
#include "app/login/JourneyResetPwdViewController.h"
#include "app/login/LoginFormScreen.h"
#include "app/login/RegisterSecondStepViewController.h"
#include "app/login/VerifyPhoneForRegisterViewController.h"
#include "app/profile/ZelAccountCenterViewController.h"
#include "app/profile/ZelAccountInfoListViewController.h"
#include "app/services/ZelUtil.h"
#include "app/shell/FunctionProxy.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/ZelFormDelegate.h"
#include "app/widgets/RoundRectTitleButton.h"
#include "app/widgets/SingleInputView.h"
#include "ns/Json.h"
#include "ns/Settings.h"
#include "ns/UserDefaults.h"
#include "ui/Keyboard.h"

namespace registration_test {

using namespace login_testing;

class Registration : public LoginTest {
protected:
    // Logs in through the login screen; true when the user is logged in.
    bool logIn(const std::string& name, const std::string& password) {
        // Opened without a delegate, since the result is read from checkUserLogin(). Call this
        // with nobody logged in: a user left from before would make it return true whatever the
        // server says.
        auto login = JourneyLoginInViewController::showLoginWithDelegate({});
        ui::testing::advance(1);
        login->accountRow()->textField()->setText(name);
        login->passwordRow()->textField()->setText(password);
        login->loginZelvane();
        // Neither this result nor the alert is checked, because a refused login is a valid outcome
        // here and callers test for false as well.
        settle();
        dismissAlerts();
        // A successful login has closed itself, a refused one is still up. Both ways root must be
        // free for the next presentation.
        if (root->presentedViewController()) root->dismissViewControllerAnimated(false);
        ui::testing::advance(0.5);
        return ZelUtil::checkUserLogin();
    }
    static std::string title(const ui::Button& b, ui::ControlState state) {
        return b.titleForState(state).value_or("");
    }
};

TEST_F(Registration, TheCodeButtonCountsDownSixtySecondsOnTheVirtualClock) {
    auto step = VerifyPhoneForRegisterViewController::create();
    presentInStack(step);
    // The reference stays good because step holds the screen, and with it the button, until the
    // test ends.
    const auto& button = *step->codeButton();

    // Blanks inside the number fail; blanks around it are dropped.
    step->phoneField()->setText("138 0013 8000");
    step->getValidateCode();
    EXPECT_FALSE(callRunning());
    EXPECT_EQ(takeAlert(), "格式不正确，请输入正确的手机号");
    EXPECT_TRUE(button.isEnabled());

    step->phoneField()->setText("  " + freshMobile() + " ");
    step->getValidateCode();
    // The tap starts the count; the title changes at the first tick.
    EXPECT_FALSE(button.isEnabled());
    EXPECT_EQ(title(button, ui::ControlStateNormal), "获取验证码");
    ASSERT_TRUE(settle());  // one second of virtual time
    EXPECT_EQ(takeAlert(), "验证码已成功发送到你手机,请准确输入相应位置!");
    // The title shows 60 minus the seconds passed: 59 after the one second that settle() took, and
    // 1 after the 58 more below. The sixtieth second enables the button and changes its normal
    // title.
    EXPECT_EQ(title(button, ui::ControlStateDisabled), "59秒后重新获取");
    ui::testing::advance(58);
    EXPECT_EQ(title(button, ui::ControlStateDisabled), "1秒后重新获取");
    EXPECT_FALSE(button.isEnabled());
    ui::testing::advance(1);
    EXPECT_TRUE(button.isEnabled());
    EXPECT_EQ(title(button, ui::ControlStateNormal), "重新获取");
    EXPECT_FALSE(step->countdown()->isRunning());
    // The count keeps its end value after stopping, so the second run below has to start again
    // from zero by itself.
    EXPECT_EQ(step->countdown()->progress(), 60);

    // A second run counts from 59 again.
    step->getValidateCode();
    // Advanced before settling, so that exactly one tick has passed when the title is read. The 60
    // seconds further down then cover the rest of the run however long settle() takes.
    ui::testing::advance(1);
    EXPECT_EQ(title(button, ui::ControlStateDisabled), "59秒后重新获取");
    ASSERT_TRUE(settle());
    dismissAlerts();
    ui::testing::advance(60);
    EXPECT_TRUE(button.isEnabled());
}

TEST_F(Registration, ACountdownStopsWhenItsScreenGoes) {
    // Watches the screen without keeping it alive. The strong pointer lives in the inner block and
    // the stack is dismissed there, so afterwards only a countdown that still held the screen
    // could keep it from going.
    std::weak_ptr<VerifyPhoneForRegisterViewController> weak;
    {
        auto step = VerifyPhoneForRegisterViewController::create();
        weak = step;
        presentInStack(step);
        step->phoneField()->setText(freshMobile());
        step->getValidateCode();
        ASSERT_TRUE(settle());
        dismissAlerts();
        EXPECT_TRUE(step->countdown()->isRunning());
        root->dismissViewControllerAnimated(false);
        ui::testing::advance(0.5);
    }
    EXPECT_TRUE(weak.expired());
    // Longer than a whole count of 60, so a tick that was still scheduled would fire here, after
    // its screen is destroyed.
    ui::testing::advance(61);
}

TEST_F(Registration, ByMobileNumberANewUserRegistersIsLoggedInAndCanLogInAgain) {
    auto delegate = std::make_shared<RecordingLoginDelegate>();
    auto login = JourneyLoginInViewController::showLoginWithDelegate(delegate);
    ui::testing::advance(1);
    login->registerAccount();
    ui::testing::advance(1);
    // A plain pointer that is good only while the login is presented. Its last use is before the
    // registration succeeds and closes the stack.
    auto* nav = login->navigationController();
    auto first = std::dynamic_pointer_cast<VerifyPhoneForRegisterViewController>(nav->topViewController());
    ASSERT_TRUE(first);
    shot(*first, "register-by-mobile");

    const std::string mobile = freshMobile();
    first->phoneField()->setText(mobile);
    // Five digits fail on the device, so the alert is there without settling. Further down "
    // 123456 " passes, and the next screen receives it without the blanks.
    first->codeField()->setText("12345");
    first->buttonClick();
    EXPECT_EQ(takeAlert(), "验证码格式不正确");
    first->getValidateCode();
    ASSERT_TRUE(settle());
    dismissAlerts();
    first->codeField()->setText(" 123456 ");
    first->buttonClick();
    ui::testing::advance(1);
    auto second = std::dynamic_pointer_cast<RegisterSecondStepViewController>(nav->topViewController());
    ASSERT_TRUE(second);
    // The second step needs both values, as it is the screen that sends the registration with the
    // number, the code and the password together.
    EXPECT_EQ(second->phoneNumber(), mobile);
    EXPECT_EQ(second->validateCode(), "123456");

    second->passwordField()->setText("newpass88");
    second->repeatField()->setText("newpass89");
    second->registerAccount();
    EXPECT_EQ(takeAlert(), "两次密码输入不一致");
    second->repeatField()->setText("newpass88");
    second->registerAccount();
    ASSERT_TRUE(settle());
    // The delegate was given to the login only. The event shows that it was handed on through both
    // registration screens, and that the whole stack closed with one message.
    EXPECT_EQ(delegate->events, std::vector<std::string>{"success:0"});
    EXPECT_EQ(root->presentedViewController(), nullptr);
    ASSERT_TRUE(ZelUtil::checkUserLogin());
    EXPECT_EQ(LocalDataManager::getActiveUser()->mobile, mobile);
    EXPECT_EQ(ns::UserDefaults::standardUserDefaults()->integerForKey("needShowAuthenTips"), 1);
    EXPECT_EQ(filesHolding("newpass88"), std::vector<std::string>{});

    // Registering has already logged the user in. Without this logout the login below would count
    // as a success even if the server had not kept the password.
    LocalDataManager::logout();
    EXPECT_FALSE(ZelUtil::checkUserLogin());
    EXPECT_TRUE(logIn(mobile, "newpass88"));
}

TEST_F(Registration, TheFormChecksItsFieldsAndRegisters) {
    // The 7 is the tag that comes back to the delegate as "success:7" at the end. The other ways
    // of opening in these tests report 0.
    auto form = JourneyRegisterViewController::createWithFullScreen(true, 7);
    auto delegate = std::make_shared<RecordingLoginDelegate>();
    form->setDelegate(delegate);
    presentInStack(form);
    shot(*form, "register-form");
    EXPECT_TRUE(form->checkStatus());
    EXPECT_TRUE(ns::UserDefaults::standardUserDefaults()->boolForKey("buttonSel"));

    const std::string mobile = freshMobile();
    // Sets all five fields every time, so nothing of an earlier case is left in the form. The
    // order is name, password, mobile, code, identity number.
    auto fill = [&](const std::string& name, const std::string& pwd, const std::string& mob, const std::string& code,
                    const std::string& cert) {
        form->accountText()->setText(name);
        form->passwordText()->setText(pwd);
        form->telText()->setText(mob);
        form->validateText()->setText(code);
        form->certNumberText()->setText(cert);
    };
    struct Case {
        std::string name, pwd, mob, code, cert, message;
    };
    // Every row has one wrong field and valid ones around it, so the message names the check that
    // failed. The identity number may be empty, as the first rows and the final registration leave
    // it so. "1101051949123|002|" has 18 characters but bars among them; "1101051949123100" has
    // only digits but 16 of them.
    const Case cases[] = {
        {"abc", "newpass88", mobile, "123456", "",
         "登录名格式不正确，请输入4-16位以字母开头,允许数字和下滑线组成的登录名"},
        {"1abcd", "newpass88", mobile, "123456", "",
         "登录名格式不正确，请输入4-16位以字母开头,允许数字和下滑线组成的登录名"},
        {"abcd", "pass", mobile, "123456", "", "密码格式不正确，请输入6-20位字符(英文字母、数字)"},
        {"abcd", "newpass88", "1370000", "123456", "", "手机号格式不正确，请输入11位数字"},
        {"abcd", "newpass88", mobile, "12345", "", "验证码格式不正确，请输入六位数字验证码"},
        {"abcd", "newpass88", mobile, "123456", "1101051949123|002|", "身份证号格式不正确，请重新输入"},
        {"abcd", "newpass88", mobile, "123456", "1101051949123100", "身份证号格式不正确，请重新输入"},
    };
    for (const auto& c : cases) {
        fill(c.name, c.pwd, c.mob, c.code, c.cert);
        form->registerNext();
        EXPECT_FALSE(callRunning()) << c.message;
        EXPECT_EQ(takeAlert(), c.message) << c.name << " " << c.cert;
    }
    // Each call flips the box, which starts ticked. This one unticks it, leaving the terms as the
    // only thing wrong, and the second one ticks it again for the steps below.
    form->checkBoxSel();
    fill("abcd", "newpass88", mobile, "123456", "");
    form->registerNext();
    EXPECT_EQ(takeAlert(), "请确认是否同意服务条款");
    form->checkBoxSel();

    // Leaving the name field checks it, with the server for a taken one.
    form->accountText()->setText("xiaozhou");
    // A filled name is looked up by the server and needs settle(). The empty name further down is
    // answered at once, so its label is read without waiting.
    form->checkUserNameRequest();
    ASSERT_TRUE(settle());
    EXPECT_EQ(form->userNameStatusLabel()->text(), "登录名已被占用");
    form->accountText()->setText("");
    form->checkUserNameRequest();
    EXPECT_EQ(form->userNameStatusLabel()->text(), "请输入登录名");

    // A code the server never sent is refused; the sent one registers.
    const std::string name = "reg" + mobile.substr(7);
    fill(name, "newpass88", mobile, "123456", "");
    form->registerNext();
    ASSERT_TRUE(settle());
    EXPECT_EQ(takeAlert(), "验证码错误或已过期");
    form->getValidateCode();
    ASSERT_TRUE(settle());
    dismissAlerts();
    // The fields are the same as in the refused attempt. The only thing that has changed is that
    // the code was requested for this number.
    form->registerNext();
    ASSERT_TRUE(settle());
    EXPECT_EQ(delegate->events, std::vector<std::string>{"success:7"});
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(ns::UserDefaults::standardUserDefaults()->stringForKey("lastUsername").value_or(""), name);
    EXPECT_EQ(LocalDataManager::getActiveUser()->userName.value_or(""), name);
}

TEST_F(Registration, TheFormIsATableThatMakesRoomForTheKeyboard) {
    auto form = JourneyRegisterViewController::createWithFullScreen(true, 0);
    presentInStack(form);
    auto& table = *form->tableView();
    ASSERT_EQ(table.numberOfSections(), 4);
    // The last section has no rows at all. It exists for its header, which holds the check box for
    // the terms.
    const long rows[] = {5, 1, 2, 0};
    for (long s = 0; s < 4; ++s) EXPECT_EQ(table.numberOfRowsInSection(s), rows[s]) << s;
    EXPECT_TRUE(form->checkBox()->isDescendantOfView(table.headerViewForSection(3).get()));
    EXPECT_TRUE(form->certNumberText()->isDescendantOfView(table.cellForRowAtIndexPath({2, 1}).get()));
    // The same cell each time, so a typed text survives scrolling.
    EXPECT_EQ(form->tableViewCellForRowAtIndexPath(table, {0, 2}), form->tableViewCellForRowAtIndexPath(table, {0, 2}));

    const cg::Rect full = table.frame();
    EXPECT_FALSE(form->hideKeyboardRecognizer()->isEnabled());
    ui::testing::tap(*form->nameText());
    ASSERT_TRUE(form->nameText()->isFirstResponder());
    // The table gives up exactly the keyboard's height, so its last rows can still be scrolled
    // into view. The recognizer that hides the keyboard is off before, on while it is up, and off
    // again at the end.
    EXPECT_EQ(table.frame().size.height, full.size.height - ui::Keyboard::kHeight);
    EXPECT_TRUE(form->hideKeyboardRecognizer()->isEnabled());
    const double rowTop = table.rectForRowAtIndexPath({2, 0}).origin.y;
    // The table scrolls until one row's height is left above the edited row. With a row top at 300
    // and rows of 44, for example, the offset would be 256. The scroll is animated, hence the
    // second before the offset is compared.
    EXPECT_DOUBLE_EQ(form->ptMoved(), rowTop - table.rectForRowAtIndexPath({0, 0}).size.height);
    ui::testing::advance(1);
    EXPECT_DOUBLE_EQ(table.contentOffset().y, form->ptMoved());

    // The first row needs no scrolling.
    table.setContentOffset({0, 0}, false);
    ui::testing::tap(*form->accountText());
    ASSERT_TRUE(form->accountText()->isFirstResponder());
    EXPECT_EQ(form->ptMoved(), 0);

    ui::testing::swipe(table, ui::testing::SwipeDirection::Down, 150);
    EXPECT_FALSE(form->accountText()->isFirstResponder());
    ui::testing::advance(1);
    EXPECT_EQ(table.frame(), full);
    EXPECT_FALSE(form->hideKeyboardRecognizer()->isEnabled());
}

TEST_F(Registration, AResetNeedsTheVerifiedCodeAndTheNewPasswordLogsIn) {
    // A user of its own, so that other tests keep their passwords.
    const std::string mobile = freshMobile();
    auto first = VerifyPhoneForRegisterViewController::create();
    auto nav = presentInStack(first);
    first->phoneField()->setText(mobile);
    first->getValidateCode();
    settle();
    dismissAlerts();
    // Built by hand with the two values the first screen would pass on. The first screen is still
    // needed for the request, because the server refuses a code it has not sent.
    auto second = RegisterSecondStepViewController::create();
    second->setPhoneNumber(mobile);
    second->setValidateCode("123456");
    nav->pushViewController(second, false);
    ui::testing::advance(0.5);
    second->passwordField()->setText("oldpass11");
    second->repeatField()->setText("oldpass11");
    second->registerAccount();
    ASSERT_TRUE(settle());
    ASSERT_TRUE(ZelUtil::checkUserLogin());
    LocalDataManager::logout();
    // Conditional, because a successful registration may already have closed the stack. root has
    // to be free before the login is opened.
    if (root->presentedViewController()) root->dismissViewControllerAnimated(false);
    ui::testing::advance(0.5);

    auto login = JourneyLoginInViewController::showLoginWithDelegate({});
    ui::testing::advance(1);
    login->forgetPassword();
    ui::testing::advance(1);
    auto reget =
        std::dynamic_pointer_cast<JourneyReGetPwdViewController>(login->navigationController()->topViewController());
    ASSERT_TRUE(reget);
    shot(*reget, "reset-password");
    EXPECT_FALSE(reget->getPwdButton()->isEnabled());
    // One section of two rows, the code button in the second.
    auto& resetTable = *reget->getPWDTableView();
    ASSERT_EQ(resetTable.numberOfSections(), 1);
    ASSERT_EQ(resetTable.numberOfRowsInSection(0), 2);
    EXPECT_FALSE(resetTable.isScrollEnabled());
    EXPECT_TRUE(reget->codeButton()->isDescendantOfView(resetTable.cellForRowAtIndexPath({0, 1}).get()));
    EXPECT_TRUE(reget->mobileTextField()->isDescendantOfView(resetTable.cellForRowAtIndexPath({0, 0}).get()));

    // The code button checks the number; the server only knows its own.
    reget->mobileTextField()->setText("");
    // The empty and the seven-digit number are refused on the device and their alerts are read at
    // once. The third number is well formed, so only the server can say that it is not registered.
    reget->getAvailableCode();
    EXPECT_EQ(takeAlert(), "请输入手机号");
    reget->mobileTextField()->setText("1370000");
    reget->getAvailableCode();
    EXPECT_EQ(takeAlert(), "您输入的电话格式不正确");
    reget->mobileTextField()->setText("13600000000");
    reget->getAvailableCode();
    ASSERT_TRUE(settle());
    EXPECT_EQ(takeAlert(), "该手机号未注册");
    // A refused request leaves the button usable, so the user can correct the number and ask again
    // straight away.
    EXPECT_TRUE(reget->codeButton()->isEnabled());

    reget->mobileTextField()->setText(mobile);
    reget->getAvailableCode();
    ASSERT_TRUE(settle());
    EXPECT_EQ(takeAlert(), "验证码已成功发送到你手机,请准确输入相应位置!");
    EXPECT_FALSE(reget->codeButton()->isEnabled());
    EXPECT_EQ(title(*reget->codeButton(), ui::ControlStateNormal), "60秒后重新获取验证码");
    // One second has passed in settle(), and the disabled title already shows it while the normal
    // one still holds the starting 60. The disabled title is the one on display during the count.
    EXPECT_EQ(title(*reget->codeButton(), ui::ControlStateDisabled), "59秒后重新获取验证码");

    reget->codeTextField()->setText("000000");
    // Called by hand because the text was set by code and not typed. The button only asks for
    // filled fields: the wrong code "000000" enables it, and the server turns that code down
    // later.
    reget->fieldsChanged();
    EXPECT_TRUE(reget->getPwdButton()->isEnabled());
    // The return key only closes the keyboard.
    ui::testing::tap(*reget->codeTextField());
    ASSERT_TRUE(reget->codeTextField()->isFirstResponder());
    ASSERT_TRUE(ui::testing::pressReturn());
    EXPECT_FALSE(reget->codeTextField()->isFirstResponder());
    EXPECT_FALSE(callRunning());
    reget->varMobValidCode();
    ASSERT_TRUE(settle());
    EXPECT_EQ(takeAlert(), "验证码错误");

    // A reset whose code was not verified is refused.
    {
        // Skips the verifying screen on purpose. The code for this number was sent, but the only
        // attempt to verify it has failed, and the new password is well formed, so the refusal can
        // only concern the code. It comes from the server and does not depend on the order of the
        // screens.
        auto unverified = JourneyResetPwdViewController::create();
        unverified->setPhoneNumber(mobile);
        unverified->setValidateCode("000000");
        login->navigationController()->pushViewController(unverified, false);
        ui::testing::advance(0.5);
        unverified->passwordField()->setText("hacked99");
        unverified->resetPassword();
        ASSERT_TRUE(settle());
        EXPECT_EQ(takeAlert(), "验证码未通过验证，请重新获取");
        // Takes the extra screen off again, so that the code screen is back on top for the correct
        // code.
        login->navigationController()->popViewControllerAnimated(false);
        ui::testing::advance(0.5);
    }

    reget->codeTextField()->setText("123456");
    reget->varMobValidCode();
    ASSERT_TRUE(settle());
    auto reset =
        std::dynamic_pointer_cast<JourneyResetPwdViewController>(login->navigationController()->topViewController());
    ASSERT_TRUE(reset);
    EXPECT_EQ(reset->phoneNumber(), mobile);
    reset->passwordField()->setText("newpass22");
    reset->resetPassword();
    ASSERT_TRUE(settle());
    EXPECT_EQ(takeAlert(), "密码重置成功，请用新密码登录");
    // A finished reset goes back past the code screen to the login itself. It does not log the
    // user in, so the login is still presented and the test has to dismiss it.
    EXPECT_EQ(login->navigationController()->topViewController(), login);
    root->dismissViewControllerAnimated(false);
    ui::testing::advance(0.5);

    // The old password has to be tried first, while nobody is logged in. After the successful
    // login below, logIn() would return true for any password.
    EXPECT_FALSE(logIn(mobile, "oldpass11"));
    EXPECT_TRUE(logIn(mobile, "newpass22"));
}

// Collects the completion codes in order. The login name form and the mobile form share one
// object, so the list grows from {0} to {0, 0}.
struct RecordingForm : ns::Object, ZelFormDelegate {
    std::vector<std::int64_t> codes;
    void zelFormCompletedWithCode(std::int64_t code) override { codes.push_back(code); }
};

TEST_F(Registration, ALoggedInUserChangesPasswordLoginNameAndMobile) {
    ASSERT_TRUE(logIn("xiaozhou", "zel123456"));

    auto change = ChangePasswordController::create();
    auto nav = presentInStack(ui::ViewController::create());
    // Pushed over an empty first screen, so that the screen has something to return to when the
    // change succeeds.
    nav->pushViewController(change, false);
    ui::testing::advance(0.5);
    change->theOldPasswordTextField()->setText(" zel12 ");
    change->theNewPasswordTextField()->setText("zel12");
    change->chagePwd();
    EXPECT_EQ(takeAlert(), "密码为6-20个字符（英文字母、数字）组合");
    // Trimmed, " zel12 " has 5 characters and fails the minimum of 6. Only the field at fault is
    // emptied: here the old password, and in the next attempt the new one, while the valid old one
    // stays.
    EXPECT_EQ(change->theOldPasswordTextField()->text(), "");
    change->theOldPasswordTextField()->setText("zel123456");
    change->chagePwd();
    EXPECT_EQ(takeAlert(), "密码为6-20个字符（英文字母、数字）组合");
    EXPECT_EQ(change->theOldPasswordTextField()->text(), "zel123456");
    EXPECT_EQ(change->theNewPasswordTextField()->text(), "");
    change->theOldPasswordTextField()->setText("notmine11");
    change->theNewPasswordTextField()->setText("zel123456");
    change->chagePwd();
    ASSERT_TRUE(settle());
    EXPECT_EQ(takeAlert(), "修改失败");
    // The same password again: the server accepts; it is kept in no file.
    change->theOldPasswordTextField()->setText("zel123456");
    change->chagePwd();
    ASSERT_TRUE(settle());
    EXPECT_EQ(takeAlert(), "修改成功");
    ui::testing::advance(1);
    EXPECT_NE(nav->topViewController(), change);
    EXPECT_EQ(filesHolding("zel123456"), std::vector<std::string>{});

    auto form = std::make_shared<RecordingForm>();
    auto name = UserNameInputController::create();
    name->setDelegate(form);
    nav->pushViewController(name, false);
    ui::testing::advance(0.5);
    name->usernameField()->setText("1abc");
    name->passwordField()->setText("secret11");
    name->save();
    EXPECT_EQ(takeAlert(), "登录名格式不正确，请输入4-16位以字母开头,允许数字和下滑线组成的登录名");
    // This name passes the format check, so the refusal comes from the server. The password typed
    // before is still in its field for this attempt and for the next.
    name->usernameField()->setText("xiaozhou");
    name->save();
    ASSERT_TRUE(settle());
    EXPECT_EQ(takeAlert(), "未能设置用户名和密码");
    name->usernameField()->setText(" zhou_2 ");
    name->save();
    ASSERT_TRUE(settle());
    // One entry only: the two refused attempts did not report a completion. The saved name has
    // lost its blanks, and its underscore is allowed.
    EXPECT_EQ(form->codes, std::vector<std::int64_t>{0});
    EXPECT_EQ(LocalDataManager::getActiveUser()->userName.value_or(""), "zhou_2");
    // The account tab test below uses the same value for an account that has its own login name.
    EXPECT_EQ(LocalDataManager::getActiveUser()->regType, -1);
    EXPECT_EQ(filesHolding("secret11"), std::vector<std::string>{});

    auto mobile = MobileInputController::create();
    mobile->setMobileStr("138****8000");
    mobile->setDelegate(form);
    nav->pushViewController(mobile, false);
    ui::testing::advance(0.5);
    shot(*mobile, "mobile-change");
    EXPECT_FALSE(mobile->submitButton()->isEnabled());
    const std::string number = freshMobile();
    mobile->mobileField()->setText(number);
    mobile->getValidateCode();
    ASSERT_TRUE(settle());
    EXPECT_EQ(takeAlert(), "验证码已成功发送到你手机,请准确输入!");
    EXPECT_EQ(title(*mobile->codeButton(), ui::ControlStateNormal), "60秒后重新获取");
    // Five digits are enough to enable the button but not to pass the check on submitting, so the
    // button's state alone does not mean that the code is well formed.
    mobile->validateCodeField()->setText("12345");
    mobile->fieldsChanged();
    EXPECT_TRUE(mobile->submitButton()->isEnabled());
    mobile->updateUserMobile();
    EXPECT_EQ(takeAlert(), "请输入正确的验证码");
    mobile->validateCodeField()->setText("123456");
    mobile->updateUserMobile();
    ASSERT_TRUE(settle());
    // The record keeps the number masked: the first three digits, four stars and the last four, so
    // 13700001005 becomes 137****1005.
    EXPECT_EQ(LocalDataManager::getActiveUser()->mobile, number.substr(0, 3) + "****" + number.substr(7));
    // The added parentheses are needed: the macro would otherwise split the list at its comma and
    // see three arguments.
    EXPECT_EQ(form->codes, (std::vector<std::int64_t>{0, 0}));
}

}  // namespace registration_test

namespace registration_test {

// Makes the inherited function callable from the test. It is called on the class, so no screen has
// to be built.
struct CodeReplyProbe : LoginFormScreen {
    using LoginFormScreen::registrationCodeSent;
};

// A code that is not an integer number is a refusal, not the sent code.
TEST_F(Registration, OnlyTheNumberZeroCountsAsACodeSent) {
    // The text, the half and the null could each end up as 0 in a loose conversion to an integer
    // and then pass for a sent code. The 1 is a proper integer and an ordinary refusal.
    const ns::Value codes[] = {ns::Value("ok"), ns::Value(0.5), ns::Value::null(), ns::Value(1)};
    for (const auto& code : codes)
        EXPECT_FALSE(CodeReplyProbe::registrationCodeSent(
            ns::Value::dictionary({{"presp", ns::Value::dictionary({{"perrcode", code}, {"perrmsg", "x"}})}})))
            << ns::json::write(code);
}

TEST_F(Registration, TheAccountTabLeadsToTheLoginNameAndMobileFormsAndGuardsTheCards) {
    auto centre = ZelAccountCenterViewController::create();
    centre->view();  // loaded
    // Called by hand, as the screen is in no window yet. Appearing is when the buttons are set for
    // the login state, so the same screen shows a different set once it is presented after the
    // login.
    centre->viewWillAppear(false);
    // Logged out: the login and the settings only.
    EXPECT_FALSE(centre->loginButton()->isHidden());
    EXPECT_TRUE(centre->accountInfoButton()->isHidden());
    EXPECT_TRUE(centre->ffpButton()->isHidden());
    ASSERT_TRUE(logIn("xiaozhou", "zel123456"));
    auto nav = presentInStack(centre);
    EXPECT_TRUE(centre->loginButton()->isHidden());
    ASSERT_FALSE(centre->accountInfoButton()->isHidden());

    // The screens read this same record, so a field changed here alters what they do next. With
    // regType 1 the login name row opens its form; with -1, set at the end, the same row opens
    // nothing.
    auto user = LocalDataManager::getActiveUser();
    user->regType = 1;  // no own login name yet
    user->authenStatus = 0;
    ASSERT_TRUE(ui::testing::tap(*centre->ffpButton()));
    EXPECT_EQ(takeAlert(), "请先进行用户认证");
    EXPECT_EQ(nav->topViewController(), centre);

    ASSERT_TRUE(ui::testing::tap(*centre->accountInfoButton()));
    ui::testing::advance(0.5);
    auto list = std::dynamic_pointer_cast<ZelAccountInfoListViewController>(nav->topViewController());
    ASSERT_TRUE(list);
    // Selects the row through the table's delegate method and returns whatever is on top
    // afterwards. A row that opens nothing gives back the list itself, which the last check relies
    // on.
    auto open = [&](long row) {
        list->tableViewDidSelectRowAtIndexPath(*list->tableView(), {0, row});
        ui::testing::advance(0.5);
        return nav->topViewController();
    };
    auto name = std::dynamic_pointer_cast<UserNameInputController>(open(ZelAccountInfoListViewController::LoginNameRow));
    ASSERT_TRUE(name);
    // The cast matters: the delegate is one base of the list, and its address may differ from that
    // of the whole object.
    EXPECT_EQ(name->delegate().get(), static_cast<ZelFormDelegate*>(list.get()));
    // A completed form brings the list back.
    name->delegate()->zelFormCompletedWithCode(0);
    ui::testing::advance(0.5);
    EXPECT_EQ(nav->topViewController(), list);
    auto mobile = std::dynamic_pointer_cast<MobileInputController>(open(ZelAccountInfoListViewController::MobileRow));
    ASSERT_TRUE(mobile);
    EXPECT_EQ(mobile->mobileStr(), user->mobile);
    // Nothing was completed in the mobile form, so the test goes back itself. The row below has to
    // be selected with the list on top.
    nav->popToViewController(list, false);
    ui::testing::advance(0.5);
    // With its own login name the account has nothing to set there.
    user->regType = -1;
    EXPECT_EQ(open(ZelAccountInfoListViewController::LoginNameRow), list);
}

TEST_F(Registration, TheHelpPageNamesTheUserAndTheDeviceOnlyToASecureProductHost) {
    // The shipped web host is plain http: the problem only.
    const std::string host = ns::Settings::shared()->string("api.webHost");
    EXPECT_EQ(MobileInputController::guideUrl("10086", "C-1"),
              host + "/weixin/suggest/questionDetail.html?commonProblemId=173&userId=&clientId=");
    ns::Settings::shared()->setOverride("api.webHost", ns::Value("https://h5.zelvane.com/web"));
    EXPECT_EQ(MobileInputController::guideUrl("10086", "C-1"),
              "https://h5.zelvane.com/web/weixin/suggest/questionDetail.html?commonProblemId=173&userId=10086&clientId=C-1");
    // Outside text cannot add query keys of its own.
    EXPECT_EQ(MobileInputController::guideUrl("1&x=2", ""),
              "https://h5.zelvane.com/web/weixin/suggest/questionDetail.html?commonProblemId=173&userId=1%26x%3D2&clientId=");
    // The feedback page follows the same rule.
    EXPECT_EQ(FunctionProxy::feedbackUrl("10086", "C-1"),
              "https://h5.zelvane.com/web/weixin/suggest/mainPage.html?userId=10086&clientId=C-1");
    // The same host and path as before with only the scheme changed, which shows that plain http
    // alone is enough to leave both ids empty.
    ns::Settings::shared()->setOverride("api.webHost", ns::Value("http://h5.zelvane.com/web"));
    EXPECT_EQ(FunctionProxy::feedbackUrl("10086", "C-1"),
              "http://h5.zelvane.com/web/weixin/suggest/mainPage.html?userId=&clientId=");
}

}  // namespace registration_test
