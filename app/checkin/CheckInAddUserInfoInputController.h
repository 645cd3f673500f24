#pragma once
// The identity form reused to add a fellow passenger on the seat screen: its
// "确定" hands the checked identity to the delegate and closes the form; no
// server call is made here.

#include <memory>

#include "app/checkin/AddUserInfoDelegate.h"
#include "app/checkin/CheckInUserInfoInputController.h"

class CheckInAddUserInfoInputController : public CheckInUserInfoInputController {
    ZEL_OBJECT(CheckInAddUserInfoInputController, CheckInUserInfoInputController)
public:
    void initUI() override;
    void buttonAction() override;

    std::shared_ptr<AddUserInfoDelegate> addUserDelegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<AddUserInfoDelegate> d) { delegate_ = std::move(d); }

private:
    std::weak_ptr<AddUserInfoDelegate> delegate_;
};
