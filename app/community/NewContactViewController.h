#pragma once
// "通讯录": the screen that hosts the contact list (ContactView).

#include <memory>

#include "app/uifoundation/ZelUIViewController.h"

class ContactView;

class NewContactViewController : public ZelUIViewController {
    ZEL_OBJECT(NewContactViewController, ZelUIViewController)
public:
    void viewDidLoad() override;
    void onBackButtonClicked();

    const std::shared_ptr<ContactView>& contactView() const { return contactView_; }

private:
    std::shared_ptr<ContactView> contactView_;
};
