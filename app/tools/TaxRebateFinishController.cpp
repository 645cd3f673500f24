/*
 * Shows the closing page of an application: a picture and two buttons in a scroll view, each
 * button going back to an earlier screen of the navigation stack.
 */
#include "app/tools/TaxRebateFinishController.h"

#include "app/tools/TaxRebateViews.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/ImageView.h"

ZEL_DEFINE_CLASS(TaxRebateFinishController)

void TaxRebateFinishController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    setTitle(kTitle);
    auto me = self<TaxRebateFinishController>();
    scrollView_ = ui::ScrollView::createWithFrame(ZelExtend::clientRect(*this));
    // Starts with content as large as the visible area; the last line of this method deals with
    // buttons that lie lower.
    scrollView_->setContentSize(scrollView_->frame().size);
    view()->addSubview(scrollView_);
    auto picture = ui::ImageView::createWithImage(ui::Image::imageNamed("tax_finish_bg"));
    picture->setFrame(AdaptiveRectMake(0, 0, 320, 362));
    scrollView_->addSubview(picture);
    auto again = tax_rebate::button(AdaptiveRectMake(32, 393, 256, 36), "继续提交");
    zelAddAction(*again, zelAction(me, &TaxRebateFinishController::taxRebate));
    scrollView_->addSubview(again);
    auto back = tax_rebate::button(AdaptiveRectMake(32, 441.5, 256, 36), "返回", "#7d9cba");
    zelAddAction(*back, zelAction(me, &TaxRebateFinishController::backClick));
    scrollView_->addSubview(back);
    // Uses the lower edge of the last button, 441.5 + 36 = 477.5 units, so it has to follow the
    // layout. A control added further down needs its own edge here.
    tax_rebate::reachBelow(*scrollView_, back->frame().origin.y + back->frame().size.height);
}

// The target is named by its class name as a string, so the compiler does not notice when the
// class is renamed; change the string along with it. The same holds for backClick().
void TaxRebateFinishController::taxRebate() { popToController("TaxRebateAddPhotoController", true); }

void TaxRebateFinishController::backClick() { popToController("TaxRebateHomeController", true); }
