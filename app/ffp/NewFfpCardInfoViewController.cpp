#include "app/ffp/NewFfpCardInfoViewController.h"

#include "app/ffp/FfpCalls.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

ZEL_DEFINE_CLASS(NewFfpCardInfoViewController, [](auto& c) {
    using S = NewFfpCardInfoViewController;
    c.property("userFfp", &S::userFfp, &S::setUserFfp);
})

void NewFfpCardInfoViewController::viewDidLoad() {
    FfpScreen::viewDidLoad();
    setTitle("会员权益");
    view()->setBackgroundColor(ui::Color::whiteColor());
    navigationItem()->setLeftBarButtonItem(qorinBarButton::getZelvaneDefaultBackButton(
        zelAction(self<NewFfpCardInfoViewController>(), &NewFfpCardInfoViewController::onBackButtonClicked)));
    const cg::Rect client = ZelExtend::clientRect(*this);
    const double sy = ZelScreenMetrics::scaleY();
    const double H = ZelScreenMetrics::screenHeight();
    privileges_ = FfpPrivilegesView::createWithFrame({0, client.origin.y, client.size.width, client.size.height},
                                                     38 * sy, H - 102 * sy, true);
    view()->addSubview(privileges_);
    getFfpPrivilege();
}

void NewFfpCardInfoViewController::getFfpPrivilege() {
    send(ffpCalls::kPrivilege, ns::Value::dictionary({{"airlineCode", userFfp_ ? userFfp_->ffpAirline : ""}}), 2);
}

void NewFfpCardInfoViewController::replyArrived(long api, const ns::Value& reply) {
    if (api != ffpCalls::kPrivilege) return;
    privileges_->showPrivilegesOf(reply, userFfp_ ? userFfp_->clazz : 0);
}

void NewFfpCardInfoViewController::onBackButtonClicked() {
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}
