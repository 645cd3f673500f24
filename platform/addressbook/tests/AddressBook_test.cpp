// The vCard reading, the access states and the person picker driven by taps.

#include <gtest/gtest.h>

#include <fstream>

#include "ab/AddressBook.h"
#include "ab/PeoplePicker.h"
#include "ns/Sandbox.h"
#include "ui/Testing.h"
#include "ui/UIKitClasses.h"
#include "ui/Window.h"

namespace addressbook_test {

// Mixes CRLF and plain LF endings. Five cards begin and four are ended; the TEL between cards
// belongs to nobody.
constexpr const char* kCards =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:周;小;;;\r\nFN:周小\r\nTEL;TYPE=CELL:+86 138-0013-8000\r\n"
    "TEL;TYPE=HOME:010-1234\r\n  5678\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\nN:Li\\;Wang;Lei\nitem1.TEL:13900139000\nEND:VCARD\n"
    "BEGIN:VCARD\nFN:只有全名\nEND:VCARD\n"
    "BEGIN:VCARD\nNOTE:nothing to show\nEND:VCARD\n"
    "TEL:outside a card\n"
    "BEGIN:VCARD\nN:断;尾\n";  // never ended: dropped

TEST(AddressBookParse, NamesNumbersFoldingAndBrokenEntries) {
    const auto people = ab::AddressBook::parseVCards(kCards);
    ASSERT_EQ(people.size(), 4U);
    EXPECT_EQ(people[0].lastName, "周");
    EXPECT_EQ(people[0].firstName, "小");
    EXPECT_EQ(people[0].compositeName, "周小");
    ASSERT_EQ(people[0].phones.size(), 2U);
    EXPECT_EQ(people[0].phones[0].label, "mobile");
    EXPECT_EQ(people[0].phones[0].value, "+86 138-0013-8000");
    // Two blanks start the folded line: the first marks the fold, the second belongs to the
    // number.
    EXPECT_EQ(people[0].phones[1].value, "010-1234 5678");
    // The escaped semicolon stays within the family name and does not push "Wang" into the given
    // name.
    EXPECT_EQ(people[1].lastName, "Li;Wang");
    // Found although the line reads "item1.TEL", so the group prefix was removed.
    EXPECT_EQ(people[1].phones.at(0).value, "13900139000");
    EXPECT_EQ(people[2].compositeName, "只有全名");
    EXPECT_EQ(people[2].recordId, 3);
    // Neither name nor number: still somebody in the book.
    EXPECT_TRUE(people[3].compositeName.empty());
    EXPECT_TRUE(people[3].phones.empty());
    EXPECT_TRUE(ab::AddressBook::parseVCards("").empty());
    // The length 3 is needed because the text starts with a zero byte, at which a plain C string
    // would end. The colon takes the line past the first check, and it is then ignored for being
    // outside a card.
    EXPECT_TRUE(ab::AddressBook::parseVCards(std::string("\0\xff:", 3)).empty());
}

class AddressBookTest : public ::testing::Test {
protected:
    // Status, answer and path belong to the process, so each test sets all three anew. The
    // temporary stream closes at the end of its statement, which puts the cards on disk before
    // anything reads them.
    void SetUp() override {
        ui::registerClasses();
        path = ns::documentsDirectory() + "/ab-test.vcf";
        std::ofstream(path) << kCards;
        ab::AddressBook::setContactsPath(path);
        ab::AddressBook::setAuthorizationStatus(ab::AuthorizationStatus::NotDetermined);
        ab::AddressBook::setAccessAnswer(true);
    }
    void TearDown() override { ab::AddressBook::setContactsPath(""); }
    std::string path;
};

TEST_F(AddressBookTest, AccessIsAskedOnceAndTheAnswerStays) {
    EXPECT_TRUE(ab::AddressBook::people().empty());  // not yet allowed
    ab::AddressBook::setAccessAnswer(false);
    // Starts without a value, which tells "not called yet" apart from "called with false".
    std::optional<bool> heard;
    ab::AddressBook::requestAccess([&](bool granted) { heard = granted; });
    EXPECT_FALSE(heard);  // on the main queue, later
    // Runs the main queue, where the completion is waiting.
    ui::testing::advance(0.01);
    EXPECT_EQ(heard, false);
    EXPECT_EQ(ab::AddressBook::authorizationStatus(), ab::AuthorizationStatus::Denied);
    // The new answer has no effect while the status is Denied; only the reset to NotDetermined
    // further down lets a request use it.
    ab::AddressBook::setAccessAnswer(true);
    ab::AddressBook::requestAccess([&](bool granted) { heard = granted; });
    ui::testing::advance(0.01);
    EXPECT_EQ(heard, false);  // a denial is not asked again

    ab::AddressBook::setAuthorizationStatus(ab::AuthorizationStatus::NotDetermined);
    ab::AddressBook::requestAccess([&](bool granted) { heard = granted; });
    ui::testing::advance(0.01);
    EXPECT_EQ(heard, true);
    EXPECT_EQ(ab::AddressBook::people().size(), 4U);
}

// Writes every callback to one list, so a test checks order and content together. showNumbers
// starts without a value, which the picker takes as not answered.
struct Recorder : ab::PeoplePickerNavigationControllerDelegate {
    std::optional<bool> showNumbers;
    std::vector<std::string> heard;
    std::optional<bool> peoplePickerShouldContinueAfterSelectingPerson(ab::PeoplePickerNavigationController&,
                                                                       const ab::Person& p) override {
        heard.push_back("continue " + p.compositeName);
        return showNumbers;
    }
    void peoplePickerDidSelectPerson(ab::PeoplePickerNavigationController&, const ab::Person& p) override {
        heard.push_back("person " + p.compositeName);
    }
    void peoplePickerDidSelectPersonProperty(ab::PeoplePickerNavigationController&, const ab::Person& p,
                                             std::int32_t property, std::int32_t id) override {
        // The identifier is the index into the person's phones; at() throws on a wrong one, so it
        // cannot pass unnoticed.
        heard.push_back(p.phones.at(static_cast<std::size_t>(id)).value + " " + std::to_string(property));
    }
    void peoplePickerNavigationControllerDidCancel(ab::PeoplePickerNavigationController&) override {
        heard.push_back("cancel");
    }
};

TEST_F(AddressBookTest, PickerTellsPersonPropertyAndCancel) {
    // Access has to be set before createPicker, which reads the people at once.
    ab::AddressBook::setAuthorizationStatus(ab::AuthorizationStatus::Authorized);
    auto window = ui::Window::create();
    window->makeKeyAndVisible();
    auto root = ui::ViewController::create();
    ui::setRootViewController(*window, root);
    auto picker = ab::PeoplePickerNavigationController::createPicker();
    // The picker holds its delegate weakly, so this local pointer is what keeps the recorder
    // alive.
    auto recorder = std::make_shared<Recorder>();
    picker->setPeoplePickerDelegate(recorder);
    root->presentViewController(picker, false);
    ui::testing::advance(0.1);
    ASSERT_EQ(picker->people().size(), 4U);
    // Saves a picture only when the variable names a folder; nothing is checked against it.
    if (const char* dir = std::getenv("ZEL_SHOTS_DIR"); dir && *dir)
        ui::testing::renderToPNG(*window, std::string(dir) + "/person-picker.png");

    picker->selectPersonAtIndex(1);  // not answered: the person itself
    recorder->showNumbers = true;
    picker->selectPersonAtIndex(0);
    ui::testing::advance(0.1);
    // The list screen plus the numbers screen; the unanswered tap on person 1 pushed nothing.
    EXPECT_EQ(picker->viewControllers().size(), 2U);
    picker->selectPhoneAtIndex(0);
    picker->selectPhoneAtIndex(9);  // no such number: nothing
    picker->cancel();
    // The first tap gives "continue" and "person", the second only "continue" because the answer
    // was true. The 3 after the number is kPersonPhoneProperty, and index 9 of two phones leaves
    // no entry.
    EXPECT_EQ(recorder->heard, (std::vector<std::string>{"continue Li;WangLei", "person Li;WangLei", "continue 周小",
                                                          "+86 138-0013-8000 3", "cancel"}));
    // Drops the last strong reference, so the picker's weak pointer finds nobody at the next
    // cancel.
    recorder.reset();
    picker->cancel();  // the delegate is weak: gone, nothing called
    root->dismissViewControllerAnimated(false);
    window->setHidden(true);
}

}  // namespace addressbook_test
