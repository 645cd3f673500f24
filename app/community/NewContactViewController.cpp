/*
 * Hosts the contact list under a title and a back button. viewDidLoad builds both, and the
 * button's action pops the screen.
 */
#include "app/community/NewContactViewController.h"

#include "app/community/ContactView.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

ZEL_DEFINE_CLASS(NewContactViewController)

void NewContactViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    setTitle("通讯录");
    navigationItem()->setLeftBarButtonItem(qorinBarButton::getZelvaneDefaultBackButton(
        zelAction(self<NewContactViewController>(), &NewContactViewController::onBackButtonClicked)));
    // The height is the screen's less a fixed 113: a screen 568 high gives a list 455 high.
    contactView_ = ContactView::createWithFrame(
        {0, 0, ZelScreenMetrics::screenWidth(), ZelScreenMetrics::screenHeight() - 113}, self<NewContactViewController>());
    view()->addSubview(contactView_);
}

void NewContactViewController::onBackButtonClicked() {
    // Outside a navigation controller the tap does nothing.
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}
