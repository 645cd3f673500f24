#pragma once
// ABPeoplePickerNavigationController: a navigation stack whose first screen
// ("联系人") lists the people of the address book; a tap on a person tells the
// delegate, and when the delegate does not take the person, a second screen
// shows the person's numbers, a tap on one of which tells the delegate the
// property and the number's identifier (its index). "取消" tells the
// delegate it was cancelled. Present it modally; tests drive it through the
// select operations. Main thread only.

#include <memory>
#include <optional>

#include "ab/AddressBook.h"
#include "ui/NavigationController.h"

namespace ab {

class PeoplePickerNavigationController;

class PeoplePickerNavigationControllerDelegate {
public:
    virtual ~PeoplePickerNavigationControllerDelegate() = default;
    // Returning true: the picker shows the person's numbers; false or not
    // answered (nullopt): it does nothing more.
    virtual std::optional<bool> peoplePickerShouldContinueAfterSelectingPerson(PeoplePickerNavigationController&,
                                                                               const Person&) {
        return std::nullopt;
    }
    // A person was chosen (the picker does not show the numbers then).
    virtual void peoplePickerDidSelectPerson(PeoplePickerNavigationController&, const Person&) {}
    virtual void peoplePickerDidSelectPersonProperty(PeoplePickerNavigationController&, const Person&,
                                                     std::int32_t property, std::int32_t identifier) {
        (void)property, (void)identifier;
    }
    virtual void peoplePickerNavigationControllerDidCancel(PeoplePickerNavigationController&) {}
};

class PeoplePickerNavigationController : public ui::NavigationController {
    ZEL_OBJECT(PeoplePickerNavigationController, ui::NavigationController)
public:
    // The picker with its list screen, the people read now.
    static std::shared_ptr<PeoplePickerNavigationController> createPicker();

    void setPeoplePickerDelegate(std::weak_ptr<PeoplePickerNavigationControllerDelegate> d) { delegate_ = std::move(d); }
    std::shared_ptr<PeoplePickerNavigationControllerDelegate> peoplePickerDelegate() const { return delegate_.lock(); }

    const std::vector<Person>& people() const { return people_; }
    // What a tap does: the person at index of the list, the number at index
    // of the shown person, the cancel button.
    void selectPersonAtIndex(std::size_t index);
    void selectPhoneAtIndex(std::size_t index);
    void cancel();
    // The person whose numbers are shown, if any.
    const std::optional<Person>& shownPerson() const { return shown_; }

private:
    std::vector<Person> people_;
    std::optional<Person> shown_;
    std::weak_ptr<PeoplePickerNavigationControllerDelegate> delegate_;
};

}  // namespace ab
