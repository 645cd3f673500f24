#pragma once
// Helpers the login and registration screens share: their alerts, trimmed
// field texts, call descriptors, the one form of the saves after a completed
// login or registration, and the SMS code button's 60-second countdown.
// Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ns/Timer.h"
#include "ns/Value.h"
#include "ui/Button.h"
#include "ui/TextField.h"

namespace loginSupport {

// A modal alert with the single button "确定"; no title when none is given.
void alert(const std::string& message, std::optional<std::string> title = std::nullopt);

// The field's text trimmed of whitespace and newlines at both ends, written
// back into the field; "" without a field.
std::string trimField(const ui::TextFieldPtr& field);
// The same without writing back.
std::string trimmed(const ui::TextFieldPtr& field);

// {"API": number, "APIKey": the table's name for it}.
ns::Value api(int number);

// The user record of a login answer without the password some replies carry:
// the record goes to the database and the cache, which keep no password.
ns::Value withoutPassword(const ns::Value& pdata, const char* userKey);

// After a completed login (own account, phone step): the reply's data is
// saved (LocalDataManager saveAllInfo), "lastUsername", "COMPANY" and
// "NewChatSystermFlag" are written, and the login name goes to the keychain
// store (the password is kept nowhere). newerForm: the data holds "s2cUserinfo" (registration,
// binding) and is saved with saveAllInfoNew. False when the user record could
// not be saved (nothing else is written then).
bool saveCompletedLogin(const ns::Value& pdata, const std::string& lastUsername, bool newerForm = false);

// After a successful registration (its reply's data, "s2cUserinfo"): saved
// as a completed login, and "needShowAuthenTips" = 1. False when the user
// record could not be saved.
bool saveRegistration(const ns::Value& pdata, const std::string& loginName);

// "COMPANY" and "NewChatSystermFlag" from a login answer's data, each when
// present.
void saveCompanyAndChatFlag(const ns::Value& pdata, const ns::Value& userRecord);

// The code button's countdown. Counting from 60 after start(): each second
// the disabled-state title shows the count (tickText of it) and the button
// stays disabled; after the sixtieth tick the normal title reads "重新获取"
// and the button is enabled again. The countdown holds the button weakly and
// stops by itself when the button is gone or the countdown is destroyed.
class SmsCountdown {
public:
    using TickText = std::function<std::string(long)>;
    SmsCountdown(std::weak_ptr<ui::Button> button, TickText tickText);
    ~SmsCountdown();
    SmsCountdown(const SmsCountdown&) = delete;
    SmsCountdown& operator=(const SmsCountdown&) = delete;

    // startTitle: the normal-state title while counting (none: unchanged).
    void start(std::optional<std::string> startTitle = std::nullopt);
    void stop();
    void timeBack();
    bool isRunning() const { return timer_ && timer_->isValid(); }
    std::int64_t progress() const { return progress_; }

    static constexpr std::int64_t kSeconds = 60;

private:
    std::weak_ptr<ui::Button> button_;
    TickText tickText_;
    std::int64_t progress_ = kSeconds;
    std::shared_ptr<ns::Timer> timer_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Texts of the countdown.
inline std::string secondsThenRetry(long s) { return std::to_string(s) + "秒后重新获取"; }
inline std::string secondsThenRetryCode(long s) { return std::to_string(s) + "秒后重新获取验证码"; }

// The notice after a code was sent.
inline constexpr const char* kCodeSentNotice = "验证码已成功发送到你手机,请准确输入相应位置!";
inline constexpr const char* kMobileFormatMessage = "格式不正确，请输入正确的手机号";
// A registration that failed without the server's words.
inline constexpr const char* kRegistrationFailedText = "注册失败，请稍后再试";
// A code request that failed without the server's words.
inline constexpr const char* kCodeFailedText = "验证码发送失败，请稍后再试";

}  // namespace loginSupport
