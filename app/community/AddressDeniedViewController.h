#pragma once
// "行记友人" without access to the contacts: how to allow it.

#include "app/uifoundation/ZelUIViewController.h"

class AddressDeniedViewController : public ZelUIViewController {
    ZEL_OBJECT(AddressDeniedViewController, ZelUIViewController)
public:
    void viewDidLoad() override;
    void goBack();
};
