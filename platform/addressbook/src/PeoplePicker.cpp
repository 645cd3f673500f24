/*
 * Builds the picker from one table screen class used twice, for the people and for one person's
 * numbers. The picker owns the data and the screens read it through a weak pointer; taps go back
 * to the picker's select methods, which tests can call directly. The delegate's answer decides
 * whether a tap on a person ends there or pushes the numbers screen. The picker never dismisses
 * itself, which is left to whoever presented it.
 */
#include "ab/PeoplePicker.h"

#include "ui/BarButtonItem.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

ZEL_DEFINE_CLASS_NAMED(ab::PeoplePickerNavigationController, "ABPeoplePickerNavigationController")

namespace ab {

namespace people_picker_detail {

// One table screen: the people, or one person's numbers.
class PickerListScreen : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    // Weak, because the picker's stack holds its screens; a strong pointer back would keep both
    // alive for ever.
    std::weak_ptr<PeoplePickerNavigationController> picker;
    // Picks which of the picker's lists the table shows, so it is set before the screen is pushed.
    bool numbers = false;

    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        table_ = ui::TableView::create();
        // Below the status and navigation bars.
        const auto b = view()->bounds();
        // The height shrinks by the same 64 as the top moves down, so a view 568 high gets a table
        // of 504 and the last row stays reachable.
        table_->initWithFrame({0, 64, b.size.width, b.size.height - 64}, ui::TableViewStyle::Plain);
        table_->setDataSource(std::static_pointer_cast<PickerListScreen>(shared_from_this()));
        table_->setDelegate(std::static_pointer_cast<PickerListScreen>(shared_from_this()));
        view()->addSubview(table_);
        // The button's handler captures this weak copy and neither the screen nor the picker, so
        // it keeps nothing alive.
        std::weak_ptr<PeoplePickerNavigationController> weak = picker;
        navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithTitle(
            std::string("取消"), ui::BarButtonItemStyle::Plain, [weak](auto&) {
                if (auto p = weak.lock()) p->cancel();
            }));
    }
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override {
        auto p = picker.lock();
        // A table that outlives its picker simply shows no rows.
        if (!p) return 0;
        if (!numbers) return static_cast<long>(p->people().size());
        return p->shownPerson() ? static_cast<long>(p->shownPerson()->phones.size()) : 0;
    }
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override {
        // A reused cell still carries its old texts, so both branches below set both labels, the
        // people's list with an empty detail.
        auto cell = table.dequeueReusableCellWithIdentifier("ABCell");
        if (!cell) cell = ui::TableViewCell::createWithStyle(ui::TableViewCellStyle::Subtitle, "ABCell");
        auto p = picker.lock();
        const auto row = static_cast<std::size_t>(ip.row);
        if (p && !numbers && row < p->people().size()) {
            cell->textLabel()->setText(p->people()[row].compositeName);
            cell->detailTextLabel()->setText("");
        } else if (p && numbers && p->shownPerson() && row < p->shownPerson()->phones.size()) {
            cell->textLabel()->setText(p->shownPerson()->phones[row].value);
            cell->detailTextLabel()->setText(p->shownPerson()->phones[row].label);
        }
        return cell;
    }
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override {
        table.deselectRowAtIndexPath(ip, false);
        auto p = picker.lock();
        if (!p) return;
        if (numbers)
            p->selectPhoneAtIndex(static_cast<std::size_t>(ip.row));
        else
            p->selectPersonAtIndex(static_cast<std::size_t>(ip.row));
    }

private:
    ui::TableViewPtr table_;
};

}  // namespace people_picker_detail

// The people are read once here, so access must be granted beforehand or the list stays empty. The
// list gets its picker before it goes on the stack, since its table takes the rows from there.
std::shared_ptr<PeoplePickerNavigationController> PeoplePickerNavigationController::createPicker() {
    auto list = std::make_shared<people_picker_detail::PickerListScreen>();
    list->init();
    list->setTitle("联系人");
    auto picker = create();
    picker->people_ = AddressBook::people();
    list->picker = picker;
    picker->setViewControllers({list}, false);
    return picker;
}

void PeoplePickerNavigationController::selectPersonAtIndex(std::size_t index) {
    if (index >= people_.size()) return;
    // The copy and the strong reference in keep hold while the delegate runs, even if it lets go
    // of the picker.
    const Person person = people_[index];
    auto keep = self<PeoplePickerNavigationController>();
    auto d = delegate_.lock();
    if (!d) return;
    // Three outcomes: no answer reports the person as chosen, false ends silently, true goes on to
    // the numbers.
    const auto more = d->peoplePickerShouldContinueAfterSelectingPerson(*this, person);
    if (!more) return d->peoplePickerDidSelectPerson(*this, person);
    if (!*more) return;
    // Set before the push, because the numbers screen reads its rows from shown_.
    shown_ = person;
    auto numbers = std::make_shared<people_picker_detail::PickerListScreen>();
    numbers->init();
    numbers->numbers = true;
    numbers->picker = keep;
    numbers->setTitle(person.compositeName);
    pushViewController(numbers, false);
}

void PeoplePickerNavigationController::selectPhoneAtIndex(std::size_t index) {
    // Covers both a call before any person is shown and an index past the numbers.
    if (!shown_ || index >= shown_->phones.size()) return;
    auto keep = self<PeoplePickerNavigationController>();
    if (auto d = delegate_.lock())
        d->peoplePickerDidSelectPersonProperty(*this, *shown_, kPersonPhoneProperty, static_cast<std::int32_t>(index));
}

void PeoplePickerNavigationController::cancel() {
    auto keep = self<PeoplePickerNavigationController>();
    if (auto d = delegate_.lock()) d->peoplePickerNavigationControllerDidCancel(*this);
}

}  // namespace ab
