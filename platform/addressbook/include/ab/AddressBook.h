#pragma once
// ABAddressBook: the contacts of the device, read from the vCard file
// "Library/AddressBook/contacts.vcf" in the sandbox (BEGIN:VCARD ... END:VCARD
// entries with N, FN and TEL lines). Access follows an authorisation status
// that the process keeps; asking for access is answered on the main queue
// with the answer a test or the shell has set (granted unless told).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ab {

enum class AuthorizationStatus { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

struct Phone {
    std::string label;  // "mobile", "home", "work" or the file's own TYPE
    std::string value;
};

struct Person {
    std::int32_t recordId = 0;  // 1-based, in file order
    std::string firstName;      // given name
    std::string lastName;       // family name
    std::vector<Phone> phones;
    // Family then given name, as a Chinese reader writes it; the full name
    // of the file when both are empty.
    std::string compositeName;
};

// Property id of the phone numbers in the picker's callbacks.
inline constexpr std::int32_t kPersonPhoneProperty = 3;

class AddressBook {
public:
    static AuthorizationStatus authorizationStatus();
    static void setAuthorizationStatus(AuthorizationStatus status);
    // What the user answers the next request for access.
    static void setAccessAnswer(bool grant);
    // Not determined: asks (the status then follows the answer); otherwise
    // answers with whether access is authorised. The completion runs on the
    // main queue.
    static void requestAccess(std::function<void(bool granted)> completion);

    // The file's path; tests may point it elsewhere (empty: the setting
    // "addressBook.path", else the default).
    static std::string contactsPath();
    static void setContactsPath(std::string path);
    // The people of the file, in file order; none without access or file.
    static std::vector<Person> people();
    // Parses vCard text. An entry without any name or number is still a
    // person, as the device lists it; an entry never ended is dropped.
    static std::vector<Person> parseVCards(const std::string& text);
};

}  // namespace ab
