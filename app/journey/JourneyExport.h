#pragma once
// The trip list as a spreadsheet file mailed to the traveller, as both the
// journeys screen and the scheduled trips screen export it: the fields made
// safe for a spreadsheet, the file written in GB 18030, the mail composed
// with it attached, and what the traveller is told when the mail is done.

#include <memory>
#include <string>

#include "mf/MailComposeViewController.h"

namespace ui {
class ViewController;
}

class JourneyExport {
public:
    static constexpr const char* kFileName = "Output.csv";

    // One field: a leading formula character defused; commas, quotes and
    // line ends quoted.
    static std::string csvField(const std::string& value);
    // Writes the text as GB 18030 to Documents/Output.csv; the file's path,
    // "" when it could not be written (a missing file never goes out as an
    // older one).
    static std::string writeFile(const std::string& text);
    // A composer with the file attached, presented over the screen; nothing
    // when the device sends no mail or the file cannot be read.
    static void mail(ui::ViewController& presenter, const std::string& path,
                     std::weak_ptr<mf::MailComposeViewControllerDelegate> delegate);
    // Closes the composer and says how the mail went (nothing for a cancel).
    static void mailFinished(mf::MailComposeViewController& controller, mf::MailComposeResult result);
};
