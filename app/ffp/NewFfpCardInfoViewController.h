#pragma once
// "会员权益": the privileges of the card's programme, one tab per tier,
// opened from the newer card page's "查看权益".

#include "app/ffp/FfpPrivilegesView.h"
#include "app/ffp/FfpScreen.h"
#include "app/ffp/UserFfp.h"

class NewFfpCardInfoViewController : public FfpScreen {
    ZEL_OBJECT(NewFfpCardInfoViewController, FfpScreen)
public:
    void viewDidLoad() override;
    void getFfpPrivilege();
    void onBackButtonClicked();

    const UserFfpPtr& userFfp() const { return userFfp_; }
    void setUserFfp(UserFfpPtr card) { userFfp_ = std::move(card); }
    const FfpPrivilegesViewPtr& privilegesView() const { return privileges_; }

protected:
    void replyArrived(long api, const ns::Value& reply) override;

private:
    UserFfpPtr userFfp_;
    FfpPrivilegesViewPtr privileges_;
};
