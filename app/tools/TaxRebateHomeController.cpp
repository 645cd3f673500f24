/*
 * Builds the entry screen in one pass, then reacts to taps and to a single server reply. The tick
 * is the shared switch: it starts on, checkButton flips it, and both the icon and the start button
 * follow it. The request sent at the end of viewDidLoad brings the two page addresses that the
 * agreement and tutorial links open, and until they are stored those links do nothing. Starting an
 * application and opening the history do not depend on that reply.
 */
#include "app/tools/TaxRebateHomeController.h"

#include <cstdio>

#include "ZelCore/Models/ServerReply.h"
#include "app/services/ZelRequestHandler.h"
#include "app/tools/ActivitiesWebViewController.h"
#include "app/tools/TaxRebateAddPhotoController.h"
#include "app/tools/TaxRebateHistoryController.h"
#include "app/tools/TaxRebateViews.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/Log.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

ZEL_DEFINE_CLASS(TaxRebateHomeController)

void TaxRebateHomeController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    setTitle(kTitle);
    auto me = self<TaxRebateHomeController>();
    navigationItem()->setRightBarButtonItem(
        qorinBarButton::defaultBarButtonItem("退税记录", zelAction(me, &TaxRebateHomeController::history)));

    // The content starts exactly as large as the frame; reachBelow, at the end of the layout,
    // changes it only when the last button would not fit.
    scrollView_ = ui::ScrollView::createWithFrame(ZelExtend::clientRect(*this));
    scrollView_->setContentSize(scrollView_->frame().size);
    view()->addSubview(scrollView_);

    auto title = ui::ImageView::createWithImage(ui::Image::imageNamed("tax_home_title"));
    title->setFrame(AdaptiveRectMake(0, 0, 320, 248.5));
    scrollView_->addSubview(title);

    checkicon_ = ui::ImageView::createWithImage(ui::Image::imageNamed("tax_home_checked"));
    checkicon_->setFrame(AdaptiveRectMake(80.5, 286.5, 15, 15));
    scrollView_->addSubview(checkicon_);

    noticeLabel_ = tax_rebate::label(AdaptiveRectMake(102.5, 287, 158.5, 30), "我同意快捷退税服务协议", 12.1, "#454545");
    // The label is narrowed or widened to what its text needs, because the underline copies this
    // frame. With the fixed design width the line could end before or after the text.
    cg::Rect frame = noticeLabel_->frame();
    frame.size.width = noticeLabel_->sizeThatFits({0, frame.size.height}).width;
    noticeLabel_->setFrame(frame);
    scrollView_->addSubview(noticeLabel_);
    auto underline = ui::View::createWithFrame({frame.origin.x, frame.origin.y + frame.size.height +
                                                                    1 * ZelScreenMetrics::scaleX(),
                                                frame.size.width, 1 * ZelScreenMetrics::scaleY()});
    underline->setBackgroundColor(qorinColor::hexColor("#cdcdce"));
    scrollView_->addSubview(underline);

    // The clear buttons are added after the icon and the label, so they lie above them and take
    // the taps. In design units this one spans x 73 to 113 and the agreement's starts at 113, so
    // the two areas meet without overlapping, and the 15-unit icon gets a 40-unit target.
    auto check = tax_rebate::overlayButton(AdaptiveRectMake(73, 273, 40, 40));
    zelAddAction(*check, zelAction(me, &TaxRebateHomeController::checkButton));
    scrollView_->addSubview(check);
    auto notice = tax_rebate::overlayButton(AdaptiveRectMake(113, 273, 170, 40));
    zelAddAction(*notice, zelAction(me, &TaxRebateHomeController::noticeButton));
    scrollView_->addSubview(notice);

    btTaxRebate_ = tax_rebate::button(AdaptiveRectMake(32, 323, 256, 36), "开始退税");
    btTaxRebate_->setEnabled(checked_);
    zelAddAction(*btTaxRebate_, zelAction(me, &TaxRebateHomeController::taxRebate));
    scrollView_->addSubview(btTaxRebate_);
    auto tutorial = tax_rebate::button(AdaptiveRectMake(32, 385, 256, 36), "查看教程", "#7d9cba");
    zelAddAction(*tutorial, zelAction(me, &TaxRebateHomeController::openTutorial));
    scrollView_->addSubview(tutorial);
    // The tutorial button is the lowest view. At scale 1 it ends at 385 + 36 = 421, so a scroll
    // view shorter than 441 gets content 441 high.
    tax_rebate::reachBelow(*scrollView_, tutorial->frame().origin.y + tutorial->frame().size.height);

    ZelRequestHandler::invoke(tax_rebate::descriptor(tax_rebate::kUrlApi, "API_TAX_GETTAXREFUNDURLRULER"),
                              ns::Value(), me, 2);
}

void TaxRebateHomeController::viewWillAppear(bool animated) {
    ZelUIViewController::viewWillAppear(animated);
    // The button exists only once viewDidLoad has run, hence the test.
    if (btTaxRebate_) btTaxRebate_->setEnabled(checked_);
}

void TaxRebateHomeController::checkButton() {
    checked_ = !checked_;
    checkicon_->setImage(ui::Image::imageNamed(checked_ ? "tax_home_checked" : "tax_home_unchecked"));
    // taxRebate does not look at the tick itself; this enabled state is what ties starting an
    // application to the agreement.
    btTaxRebate_->setEnabled(checked_);
}

// Both links come through here. An empty address means that no usable reply has arrived, and the
// tap is then dropped before the navigation stack is touched.
void TaxRebateHomeController::openPage(const std::string& url, const char* title) {
    if (url.empty()) return;
    if (auto* nav = navigationController())
        nav->pushViewController(ActivitiesWebViewController::createWithUrl<ActivitiesWebViewController>(url, title), true);
}

void TaxRebateHomeController::noticeButton() { openPage(urlNoticePro_, kAgreementTitle); }
void TaxRebateHomeController::openTutorial() { openPage(urlTutorial_, kTutorialTitle); }

void TaxRebateHomeController::taxRebate() {
    if (auto* nav = navigationController()) nav->pushViewController(TaxRebateAddPhotoController::create(), true);
}

void TaxRebateHomeController::history() {
    if (auto* nav = navigationController()) nav->pushViewController(TaxRebateHistoryController::create(), true);
}

void TaxRebateHomeController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    ZelUIViewController::serviceDidFinishLoad(service);
    // Replies are told apart by their API number, so a reply to another request cannot overwrite
    // the addresses.
    if (service->serviceType() != tax_rebate::kUrlApi) return;
    const ns::Value& reply = service->data();
    // Without the addresses the two links stay inactive.
    const ServerReply r(reply);
    // A refused request leaves both addresses as they were, empty at first.
    if (!r.succeeded()) return;
    const ns::Value& pdata = r.success();
    urlTutorial_ = pdata["taxRefundDescUrl"].stringValue();
    urlNoticePro_ = pdata["taxRefundServiceUrl"].stringValue();
}

// A failure is only logged here, after the base class has handled it; the addresses stay empty and
// openPage ignores the taps.
void TaxRebateHomeController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                          const ns::ErrorPtr& error) {
    ZelUIViewController::serviceDidFailLoadWithError(service, error);
    if (service->serviceType() == tax_rebate::kUrlApi) ns::logDebug("API_TAX_GETTAXREFUNDURLRULER failture\n");
}
