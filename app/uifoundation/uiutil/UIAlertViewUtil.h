#pragma once
// The program's standard message box: one call builds the platform alert,
// shows it and hands it back (so the caller can set its tag or dismiss it).
// The alert's window keeps it alive while it shows. Main thread.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/AlertView.h"

class UIAlertViewUtil {
public:
    // nullopt title or message: none; nullopt cancel title: no cancel button.
    // Button indexes are the platform's: the cancel button is 0 when there
    // is one, the further titles follow in the order given.
    static ui::AlertViewPtr showAlertViewWithTitle(std::optional<std::string> title, std::optional<std::string> message,
                                                   std::weak_ptr<ui::AlertViewDelegate> delegate,
                                                   std::optional<std::string> cancelButtonTitle,
                                                   const std::vector<std::string>& otherButtonTitles = {});
};
