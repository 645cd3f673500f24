/*
 * Watches each address the page is about to load and sorts commands from ordinary pages. An
 * ordinary address is let through; a command is stopped here, and the one for a finished
 * cancellation also sets the flag the opener reads and swaps the left bar button.
 */
#include "app/checkin/CancelCheckinWebViewController.h"

#include "app/tools/InvokedUrlCommand.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/ZelAction.h"
#include "ns/String.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

ZEL_DEFINE_CLASS(CancelCheckinWebViewController)

std::optional<bool> CancelCheckinWebViewController::webViewShouldStartLoadWithRequest(wk::WebView&,
                                                                                     const ns::URLRequest& request,
                                                                                     wk::NavigationType) {
    if (!isCommandURL(request.URL())) return true;
    auto command = InvokedUrlCommand::newFromUrl(request.URL());
    // The command is lowercased first because kDoneCommand is all lower case: "CancelCheckin"
    // matches too.
    if (ns::lowercaseString(command->command()) == kDoneCommand) {
        cancelled_ = true;
        auto close = ui::Button::buttonWithType(ui::ButtonType::Custom);
        close->setFrame({0, 0, 78, 50});
        close->setTitle(std::string("关闭"), ui::ControlStateNormal);
        close->setTitleColor(ui::Color::whiteColor(), ui::ControlStateNormal);
        zelAddAction(*close, zelAction(self<CancelCheckinWebViewController>(), &CancelCheckinWebViewController::closeController));
        navigationItem()->setLeftBarButtonItem(ui::BarButtonItem::createWithCustomView(close));
    }
    // Reached by every command, known or not, so none of them is loaded as a page.
    return false;
}

void CancelCheckinWebViewController::closeController() {
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}
