#pragma once
// 提交完成: the application went through. 继续提交 goes back to the (emptied)
// photos screen for a further application, 返回 to the tax-rebate home.

#include "app/uifoundation/ZelUIViewController.h"
#include "ui/ScrollView.h"

class TaxRebateFinishController : public ZelUIViewController {
    ZEL_OBJECT(TaxRebateFinishController, ZelUIViewController)
public:
    static constexpr const char* kTitle = "提交完成";

    void viewDidLoad() override;
    void taxRebate();
    void backClick();

    const ui::ScrollViewPtr& scrollView() const { return scrollView_; }

private:
    ui::ScrollViewPtr scrollView_;
};
