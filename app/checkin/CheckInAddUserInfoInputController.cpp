/*
 * Collects a fellow passenger's identity with the inherited form and returns it through a
 * delegate, so the calling screen decides what to request.
 */
#include "app/checkin/CheckInAddUserInfoInputController.h"

#include "app/uifoundation/ZelAction.h"
#include "ui/NavigationController.h"

ZEL_DEFINE_CLASS(CheckInAddUserInfoInputController)

void CheckInAddUserInfoInputController::initUI() {
    // Set before the base builds its views, so that the base form sees "0" while it lays itself
    // out.
    setShowOverLay("0");
    CheckInUserInfoInputController::initUI();
    const cg::Rect frame = button() ? button()->frame() : RoundRectTitleButton::defaultRectAtTop(275);
    if (button()) button()->removeFromSuperview();
    auto confirm = std::make_shared<RoundRectTitleButton>();
    confirm->initWithFrame(frame);
    confirm->setTitle(std::string("确定"), ui::ControlStateNormal);
    zelAddAction(*confirm, zelAction(self<CheckInAddUserInfoInputController>(), &CheckInAddUserInfoInputController::buttonAction));
    addSubView(confirm);
    setButton(confirm);
}

// Invalid input keeps the form open. The name goes out empty, as no name is read here.
void CheckInAddUserInfoInputController::buttonAction() {
    if (!isValid()) return;
    if (auto d = delegate_.lock())
        d->controllerAddUser(*this, "", textIdNumber()->text(), idType()->text(), textPhoneNumber()->text());
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}
