#pragma once
// One address-book contact as the friends calls send it and "contact.txt"
// keeps it: the name and one mobile number. Its wire form is
// {"name", "mobile"}; it is archived under the same keys.

#include <memory>
#include <string>
#include <vector>

#include "ns/Object.h"
#include "ns/Value.h"

namespace ab {
struct Person;
}

class ContactStub : public ns::Object {
    ZEL_OBJECT(ContactStub, ns::Object)
public:
    static std::shared_ptr<ContactStub> createWithNameMobile(std::string name, std::string mobile);
    // The contact of an address-book person: family name, a blank and the
    // given name (whichever exists alone); the first number cleaned.
    static std::shared_ptr<ContactStub> createWithPerson(const ab::Person& person);
    // Every "-", " ", "(", ")" and then every "+86" taken out.
    static std::string cleanedMobile(std::string number);
    // The people of the address book in its order (none without access:
    // access is settled before anything reads the book).
    static std::vector<std::shared_ptr<ContactStub>> contactsOfAddressBook();

    const std::string& name() const { return name_; }
    void setName(std::string v) { name_ = std::move(v); }
    const std::string& mobile() const { return mobile_; }
    void setMobile(std::string v) { mobile_ = std::move(v); }

    bool isEqualTo(const ContactStub& other) const { return name_ == other.name_ && mobile_ == other.mobile_; }
    // {"name", "mobile"}
    ns::Value toJSON() const;
    // A list of contacts in their wire form.
    static ns::Value jsonArray(const std::vector<std::shared_ptr<ContactStub>>& contacts);
    // The contacts among the records of an unarchived list (others skipped).
    static std::vector<std::shared_ptr<ContactStub>> fromArray(const ns::Value& list);
    static ns::Value valueArray(const std::vector<std::shared_ptr<ContactStub>>& contacts);

private:
    std::string name_;
    std::string mobile_;
};

using ContactStubPtr = std::shared_ptr<ContactStub>;
