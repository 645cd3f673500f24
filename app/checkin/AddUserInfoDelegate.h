#pragma once
// Receives the identity typed on the add-passenger form: the name (empty),
// the document number, the document type as shown ("身份证", "客票号", ...)
// and the mobile number.

#include <string>

namespace ui {
class ViewController;
}

class AddUserInfoDelegate {
public:
    virtual ~AddUserInfoDelegate() = default;
    virtual void controllerAddUser(ui::ViewController& controller, const std::string& name, const std::string& idNumber,
                                   const std::string& idType, const std::string& phoneNumber) {
        (void)controller, (void)name, (void)idNumber, (void)idType, (void)phoneNumber;
    }
};
