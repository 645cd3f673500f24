#include "app/login/LoginSupport.h"

#include "ZelCore/Network/ApiNumbers.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "ns/String.h"
#include "ns/UserDefaults.h"

namespace loginSupport {

void alert(const std::string& message, std::optional<std::string> title) {
    UIAlertViewUtil::showAlertViewWithTitle(std::move(title), message, {}, std::string("确定"));
}

std::string trimmed(const ui::TextFieldPtr& field) {
    return field ? ns::trimWhitespaceAndNewlines(field->text()) : std::string();
}

std::string trimField(const ui::TextFieldPtr& field) {
    if (!field) return {};
    std::string text = trimmed(field);
    if (text != field->text()) field->setText(text);
    return text;
}

ns::Value api(int number) {
    return ns::Value::dictionary({{"API", number}, {"APIKey", std::string(ZelApi::nameForNumber(number))}});
}

ns::Value withoutPassword(const ns::Value& pdata, const char* userKey) {
    ns::Value data = pdata;
    if (data[userKey].isDictionary() && data[userKey].contains("ppassword")) {
        ns::Value user = data[userKey];
        user.remove("ppassword");
        data.set(userKey, user);
    }
    return data;
}

void saveCompanyAndChatFlag(const ns::Value& pdata, const ns::Value& userRecord) {
    auto defaults = ns::UserDefaults::standardUserDefaults();
    if (userRecord["company"].exists() && !userRecord["company"].isNull())
        defaults->setObject(ns::Value(userRecord["company"].stringValue()), "COMPANY");
    if (pdata["sns"].exists() && !pdata["sns"].isNull()) defaults->setObject(pdata["sns"], "NewChatSystermFlag");
    defaults->synchronize();
}

bool saveCompletedLogin(const ns::Value& pdata, const std::string& lastUsername, bool newerForm) {
    const char* userKey = newerForm ? "s2cUserinfo" : "puserinfo";
    const ns::Value data = withoutPassword(pdata, userKey);
    if (!(newerForm ? LocalDataManager::saveAllInfoNew(data) : LocalDataManager::saveAllInfo(data))) return false;
    auto defaults = ns::UserDefaults::standardUserDefaults();
    defaults->setObject(ns::Value(lastUsername), "lastUsername");
    defaults->synchronize();
    saveCompanyAndChatFlag(pdata, pdata[userKey]);
    auto user = LocalDataManager::getActiveUser();
    const std::string loginName = user && user->userName && !user->userName->empty() ? *user->userName : lastUsername;
    LocalDataManager::saveLoginName(loginName);
    return true;
}

bool saveRegistration(const ns::Value& pdata, const std::string& loginName) {
    if (!saveCompletedLogin(pdata, loginName, true)) return false;
    auto defaults = ns::UserDefaults::standardUserDefaults();
    defaults->setInteger(1, "needShowAuthenTips");
    defaults->synchronize();
    return true;
}

SmsCountdown::SmsCountdown(std::weak_ptr<ui::Button> button, TickText tickText)
    : button_(std::move(button)), tickText_(std::move(tickText)) {}

SmsCountdown::~SmsCountdown() {
    *alive_ = false;
    stop();
}

void SmsCountdown::start(std::optional<std::string> startTitle) {
    stop();
    progress_ = kSeconds;
    auto button = button_.lock();
    if (!button) return;
    button->setEnabled(false);
    if (startTitle) button->setTitle(*startTitle, ui::ControlStateNormal);
    std::weak_ptr<bool> alive = alive_;
    timer_ = ns::Timer::scheduledTimerWithTimeInterval(1.0, true, [this, alive](ns::Timer& timer) {
        if (alive.expired()) {
            timer.invalidate();
            return;
        }
        timeBack();
    });
}

void SmsCountdown::stop() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

void SmsCountdown::timeBack() {
    auto button = button_.lock();
    if (!button) {
        // The screen is gone: nothing left to count for.
        stop();
        return;
    }
    --progress_;
    if (progress_ <= 0) {
        progress_ = kSeconds;
        button->setTitle(std::string("重新获取"), ui::ControlStateNormal);
        button->setEnabled(true);
        stop();
        return;
    }
    button->setTitle(tickText_(static_cast<long>(progress_)), ui::ControlStateDisabled);
    button->setEnabled(false);
}

}  // namespace loginSupport
