#pragma once
// "关于": the logo, the installed version, the product's web address and
// the provider, with links to the user agreement and the privacy statement.
// Laid out for a 375-point design, scaled by the screen's width.

#include "app/uifoundation/ZelUIViewController.h"
#include "ui/Button.h"

class AboutViewController : public ZelUIViewController {
    ZEL_OBJECT(AboutViewController, ZelUIViewController)
public:
    void viewDidLoad() override;
    void back();
    void openCopyright();
    void openLicense();

    // The product web host's page at the path (a setting of the build).
    static std::string statementAddress(const std::string& path);
    // Presents the web page in a navigation controller of its own (tag 1011),
    // when the address is one the web page may open.
    static void presentWebPage(ui::ViewController& from, const std::string& url, const std::string& title);

    const ui::ButtonPtr& copyrightButton() const { return copyrightButton_; }
    const ui::ButtonPtr& licenseButton() const { return licenseButton_; }

private:
    ui::ButtonPtr copyrightButton_;
    ui::ButtonPtr licenseButton_;
};
