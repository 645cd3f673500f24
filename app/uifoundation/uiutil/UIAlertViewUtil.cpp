/*
 * Fills a platform alert from optional texts, adds the further buttons, shows it and returns it.
 */
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"

ui::AlertViewPtr UIAlertViewUtil::showAlertViewWithTitle(std::optional<std::string> title,
                                                         std::optional<std::string> message,
                                                         std::weak_ptr<ui::AlertViewDelegate> delegate,
                                                         std::optional<std::string> cancelButtonTitle,
                                                         const std::vector<std::string>& otherButtonTitles) {
    // A missing title or message becomes an empty string, while the cancel title is passed on
    // still optional, so the alert itself can tell none from empty.
    auto alert = ui::AlertView::createWithTitle(title.value_or(std::string()), message.value_or(std::string()),
                                                std::move(delegate), std::move(cancelButtonTitle));
    // Added one by one so that they keep the order given after the cancel button.
    for (const auto& buttonTitle : otherButtonTitles) alert->addButtonWithTitle(buttonTitle);
    // Shown last, so the alert already has its full set of buttons when it appears.
    alert->show();
    return alert;
}
