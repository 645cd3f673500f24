/*
 * Builds the three airport pages with their tab images and titles, and passes input on to the
 * first page only.
 */
#include "app/airport/AirPortTabController.h"

#include "app/airport/AirPortBriefInfoViewController.h"
#include "app/airport/AirPortNewInfoViewController.h"
#include "app/airport/ZELTerminalMapViewController.h"

ZEL_DEFINE_CLASS(AirPortTabController)

void AirPortTabController::init() {
    ZelTabController::init();
    // Pages, images and titles match by position, so a page added or moved here needs the same
    // change in the lists below.
    setAryViewControllers({AirPortBriefInfoViewController::create(), ZELTerminalMapViewController::create(),
                           AirPortNewInfoViewController::create()});
    setCurController(aryViewControllers().front());
    setAryImages({"tab_airport.png", "tab_airportMap", "tab_phone.png"});
    setAryHighlightImages({"tab_airport_h.png", "tab_airportMap_h", "tab_phone_h.png"});
    setAryTitles({"机场概况", "机场地图", "机场电话"});
    needLogin_ = false;
}

void AirPortTabController::setInputData(const ns::Value& input) {
    if (!aryViewControllers().empty()) aryViewControllers().front()->setInputData(input);
}
