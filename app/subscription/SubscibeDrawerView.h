#pragma once
// The pull-down drawer of the friend subscription screen: a name and a mobile
// field, the contact button that opens the address book, and "订阅". The
// screen is its delegate; the drawer cleans what was typed before handing it
// over and fills the fields from a picked contact.

#include <memory>
#include <string>

#include "ab/PeoplePicker.h"
#include "app/uifoundation/PullDownDrawerView.h"
#include "ui/TextField.h"

class ISubscibeDrawerDelegate {
public:
    virtual ~ISubscibeDrawerDelegate() = default;
    virtual void subscibe(const std::string& name, const std::string& mobile) = 0;
    virtual void textFieldDidBeginEdit() = 0;
    virtual void pushABPeoplePickerController(const std::shared_ptr<ab::PeoplePickerNavigationController>& picker) = 0;
};

class SubscibeDrawerView : public PullDownDrawerView,
                           public ui::TextFieldDelegate,
                           public ab::PeoplePickerNavigationControllerDelegate {
    ZEL_VIEW(SubscibeDrawerView, PullDownDrawerView)
public:
    static std::shared_ptr<SubscibeDrawerView> createWithFrame(const cg::Rect& frame,
                                                               std::weak_ptr<ISubscibeDrawerDelegate> delegate);
    void initWithFrame(const cg::Rect& frame) override;

    // The contact button: ends editing and hands the screen a picker.
    void openContacts();
    // "订阅": trims the name, cleans the mobile (written back) and tells the delegate.
    void subscribeClick();

    void textFieldDidBeginEditing(ui::TextField&) override;
    std::optional<bool> peoplePickerShouldContinueAfterSelectingPerson(ab::PeoplePickerNavigationController&,
                                                                       const ab::Person&) override {
        return true;
    }
    void peoplePickerDidSelectPersonProperty(ab::PeoplePickerNavigationController& picker, const ab::Person& person,
                                             std::int32_t property, std::int32_t identifier) override;
    void peoplePickerNavigationControllerDidCancel(ab::PeoplePickerNavigationController& picker) override;

    ui::TextFieldPtr txtName, txtMobile;
    ui::ButtonPtr contactButton, subscribeButton;

private:
    std::weak_ptr<ISubscibeDrawerDelegate> delegate_;
};
