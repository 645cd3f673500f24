/*
 * Builds contact records from the address book and converts lists of them to and from generic
 * values. A person's name parts and first number become one record with a cleaned number. From
 * there a list goes out either as plain dictionaries for the server or as objects for the archive,
 * and fromArray reads the second kind back.
 */
#include "app/community/ContactStub.h"

#include "ab/AddressBook.h"

// The archive uses these names as keys, so renaming one would lose that field when files already
// written are read.
ZEL_DEFINE_CLASS(ContactStub, [](auto& c) {
    c.property("name", &ContactStub::name, &ContactStub::setName);
    c.property("mobile", &ContactStub::mobile, &ContactStub::setMobile);
})

std::shared_ptr<ContactStub> ContactStub::createWithNameMobile(std::string name, std::string mobile) {
    auto c = create();
    c->name_ = std::move(name);
    c->mobile_ = std::move(mobile);
    return c;
}

std::string ContactStub::cleanedMobile(std::string number) {
    auto removeAll = [&number](const std::string& part) {
        // The search goes on at the place of the cut, because the following characters have moved
        // there; "--" is removed in two rounds.
        for (auto at = number.find(part); at != std::string::npos; at = number.find(part, at)) number.erase(at, part.size());
    };
    // "+86" comes last, when blanks and brackets can no longer split it: "+86 (12) 34-56" becomes
    // "+86123456" and then "123456".
    for (const char* part : {"-", " ", "(", ")", "+86"}) removeAll(part);
    return number;
}

std::shared_ptr<ContactStub> ContactStub::createWithPerson(const ab::Person& person) {
    std::string name;
    if (!person.lastName.empty() && !person.firstName.empty())
        name = person.lastName + " " + person.firstName;
    else
        name = person.lastName.empty() ? person.firstName : person.lastName;
    // The first number stands for the person; without any number the contact stays in the list
    // with an empty mobile.
    const std::string mobile = person.phones.empty() ? std::string() : cleanedMobile(person.phones.front().value);
    return createWithNameMobile(std::move(name), mobile);
}

std::vector<std::shared_ptr<ContactStub>> ContactStub::contactsOfAddressBook() {
    std::vector<std::shared_ptr<ContactStub>> out;
    for (const auto& person : ab::AddressBook::people()) out.push_back(createWithPerson(person));
    return out;
}

ns::Value ContactStub::toJSON() const {
    return ns::Value::dictionary({{"name", ns::Value(name_)}, {"mobile", ns::Value(mobile_)}});
}

ns::Value ContactStub::jsonArray(const std::vector<std::shared_ptr<ContactStub>>& contacts) {
    ns::Array out;
    for (const auto& c : contacts) out.push_back(c->toJSON());
    return ns::Value(std::move(out));
}

std::vector<std::shared_ptr<ContactStub>> ContactStub::fromArray(const ns::Value& list) {
    std::vector<std::shared_ptr<ContactStub>> out;
    if (!list.isArray()) return out;
    for (const auto& v : list.asArray())
        if (auto c = v.objectAs<ContactStub>()) out.push_back(c);
    return out;
}

// Holds the objects themselves, unlike jsonArray with its dictionaries; fromArray expects this
// form.
ns::Value ContactStub::valueArray(const std::vector<std::shared_ptr<ContactStub>>& contacts) {
    ns::Array out;
    for (const auto& c : contacts) out.push_back(ns::Value(c));
    return ns::Value(std::move(out));
}
