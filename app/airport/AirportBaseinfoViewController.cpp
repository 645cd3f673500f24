/*
 * Shows a fixed menu of three rows and opens a different screen for each. The table is built in
 * init and attached to the view in viewDidLoad, while the rows come from constants and need no
 * request. A tap chooses the next screen by row number and hands it to airport::push. The row
 * order is therefore shared by the titles, the separator rule and the branches of the tap handler,
 * which have to change together.
 */
#include "app/airport/AirportBaseinfoViewController.h"

#include "app/airport/AirPortInfoVIewController.h"
#include "app/airport/AirPortNewInfoViewController.h"
#include "app/airport/AirportBriefinfoTableViewCell.h"
#include "app/airport/AirportCalls.h"
#include "app/airport/ZELTerminalMapViewController.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Image.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

ZEL_DEFINE_CLASS(AirportBaseinfoViewController, [](auto& c) {
    using S = AirportBaseinfoViewController;
    // Publishes airportCode by name as an input, so the code can be supplied by property name as
    // well as through the setter.
    c.property("airportCode", &S::airportCode, &S::setAirportCode).input();
})

void AirportBaseinfoViewController::init() {
    ZelUIViewController::init();
    // Built here and not in viewDidLoad, so tableView() already returns a table before the view is
    // loaded.
    tableView_ = ui::TableView::createWithFrame(ZelExtend::clientRect(*this), ui::TableViewStyle::Plain);
    tableView_->setBackgroundColor(ui::Color::clearColor());
    tableView_->setBackgroundView(nullptr);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    auto me = self<AirportBaseinfoViewController>();
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(me));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(me));
}

void AirportBaseinfoViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    view()->addSubview(tableView_);
    // The button belongs to this screen's navigation item, so a strong pointer in its handler
    // would form a cycle and the screen would never be released. The lock also covers a tap that
    // comes after the screen is gone.
    std::weak_ptr<AirportBaseinfoViewController> weak = self<AirportBaseinfoViewController>();
    navigationItem()->setLeftBarButtonItem(qorinBarButton::getZelvaneShortDefaultBackButton([weak](ui::Control&) {
        if (auto s = weak.lock(); s && s->navigationController()) s->navigationController()->popViewControllerAnimated(true);
    }));
}

std::optional<double> AirportBaseinfoViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                      const ui::IndexPath&) {
    // The cell puts its separator at 53.5 with a height of 0.5, which ends exactly at these 54
    // design units.
    return ZelScreenMetrics::length375(54);
}

ui::TableViewCellPtr AirportBaseinfoViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                   const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<AirportBriefinfoTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier("basicinfocell"));
    if (!cell) cell = AirportBriefinfoTableViewCell::createWithStyle<AirportBriefinfoTableViewCell>(ui::TableViewCellStyle::Default, "basicinfocell");
    static const char* const titles[] = {"机场电话", "机场交通", "机场地图"};
    cell->iconView()->setImage(ui::Image::imageNamed("airport_lst_basicinfo"));
    // The clamp keeps the index inside the three titles: row 3 would read as 2 and row -1 as 0.
    cell->titleLabel()->setText(titles[std::clamp<long>(ip.row, 0, 2)]);
    cell->subTitleLabel()->setText("");
    // Set to true or false on each pass, because a reused cell may come from the last row, where
    // the line is hidden.
    cell->seperateLine()->setHidden(ip.row == 2);
    // Label sizes and positions are worked out in layoutSubviews, so new texts need another layout
    // pass to fit.
    cell->setNeedsLayout();
    return cell;
}

void AirportBaseinfoViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView,
                                                                     const ui::IndexPath& ip) {
    tableView.deselectRowAtIndexPath(ip, true);
    // Stays null for a row outside 0 to 2, and airport::push ignores a null screen.
    ui::ViewControllerPtr next;
    if (ip.row == 0) {
        next = AirPortNewInfoViewController::create();
    } else if (ip.row == 1) {
        auto lines = AirPortInfoVIewController::createWithInfoType(1);
        lines->setAirportCode(airportCode_);
        // The title is the airport's name looked up by code, or an empty string when the code is
        // unknown.
        lines->setTitle(airport::airportName(airportCode_));
        next = lines;
    } else if (ip.row == 2) {
        auto map = ZELTerminalMapViewController::create();
        map->setTheAirportCode(airportCode_);
        next = map;
    }
    airport::push(*this, next);
}
