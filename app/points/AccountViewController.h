#pragma once
// "结算详情": the beans of one settled prediction order, itemised (the
// stake returned, the dividend, the extra reward) over the net gain. It
// sends nothing: all it shows comes from the order handed over before it
// loads. Layout on the 375-point design.

#include <memory>

#include "app/points/OrderDetailModel.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "ui/Label.h"
#include "ui/View.h"

class AccountViewController : public ZelUIViewController {
    ZEL_OBJECT(AccountViewController, ZelUIViewController)
public:
    void viewDidLoad() override;

    const OrderDetailModelPtr& orderModel() const { return orderModel_; }
    void setOrderModel(OrderDetailModelPtr order) { orderModel_ = std::move(order); }

    const ui::ViewPtr& panel() const { return panel_; }
    const ui::LabelPtr& resultLabel() const { return resultLabel_; }
    const ui::LabelPtr& stakeLabel() const { return stakeLabel_; }
    const ui::LabelPtr& dividendLabel() const { return dividendLabel_; }
    const ui::LabelPtr& rewardLabel() const { return rewardLabel_; }
    const ui::LabelPtr& netLabel() const { return netLabel_; }

private:
    OrderDetailModelPtr orderModel_;
    ui::ViewPtr panel_;
    ui::LabelPtr resultLabel_, stakeLabel_, dividendLabel_, rewardLabel_, netLabel_;
};
