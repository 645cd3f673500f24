#pragma once
// "为他人订阅": one flight subscribed for another person, whose name and
// mobile number are typed or taken from the address book. Only result 1 of
// the server is a subscription; it is then stored as a followed flight of
// type "0" and the screen returns to the subscription list below it.

#include <memory>
#include <string>

#include "ab/PeoplePicker.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "ns/Value.h"
#include "ui/TextField.h"

class SubFlightStatus;

class SubscribeInputViewController : public ZelUIViewController,
                                     public ab::PeoplePickerNavigationControllerDelegate {
    ZEL_OBJECT(SubscribeInputViewController, ZelUIViewController)
public:
    void viewDidLoad() override;
    void setSubFlightStatus(std::shared_ptr<SubFlightStatus> f) { subFlightStatus = std::move(f); }
    ns::Value subFlightStatusValue() const;
    void setSubFlightStatusValue(ns::Value v);

    void buttonAction();
    void subscribe();
    void subscibe(const std::string& name, const std::string& mobile);
    void subscribeSuccess(const ns::Value& reply);

    // A typed number: "+86" dropped, then "-", "(", ")" and every white space.
    static std::string cleanedMobile(const std::string& text);
    // Exactly eleven digits.
    static bool mobileJudgeWithString(const std::string& text);
    // The three checks before sending, each with its alert; true when all pass.
    static bool checkPerson(const std::string& name, const std::string& mobile);
    // A typed name without its leading and trailing blanks.
    static std::string cleanedName(const std::string& text);
    // A picked contact into the two fields: family then given name; the
    // tapped number without "-", "(", ")" and white space.
    static void fillFromPerson(const ab::Person& person, std::int32_t property, std::int32_t identifier,
                               ui::TextField& name, ui::TextField& mobile);

    // Address book picker.
    std::optional<bool> peoplePickerShouldContinueAfterSelectingPerson(ab::PeoplePickerNavigationController&,
                                                                       const ab::Person&) override {
        return true;
    }
    void peoplePickerDidSelectPersonProperty(ab::PeoplePickerNavigationController& picker, const ab::Person& person,
                                             std::int32_t property, std::int32_t identifier) override;
    void peoplePickerNavigationControllerDidCancel(ab::PeoplePickerNavigationController& picker) override;

    // Requests.
    void serviceDidStartLoad(const std::shared_ptr<ZelService>&) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>&) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>&, const ns::ErrorPtr&) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>&) override;

    std::shared_ptr<SubFlightStatus> subFlightStatus;
    ui::TextFieldPtr txtName, txtMobile;
};
