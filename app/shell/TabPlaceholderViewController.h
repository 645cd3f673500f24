#pragma once
// What a tab shows while its screen is not part of the program: the tab's
// title on a plain page, with the tab's own item.

#include <memory>
#include <string>

#include "app/uifoundation/ZelUIViewController.h"

class TabPlaceholderViewController : public ZelUIViewController {
    ZEL_OBJECT(TabPlaceholderViewController, ZelUIViewController)
public:
    static std::shared_ptr<TabPlaceholderViewController> createWithTitle(const std::string& title);
    void viewDidLoad() override;
};
