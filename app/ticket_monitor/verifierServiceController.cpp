/*
 * Shows a fixed menu of three verifications and pushes the screen that belongs to the tapped row.
 * The table is made in init, then sized, connected to this controller and loaded in viewDidLoad.
 * Titles and icons come from kRows, while the target is chosen separately by row number, so both
 * must keep the same order.
 */
#include "app/ticket_monitor/verifierServiceController.h"

#include "app/ticket_monitor/MonitorCalls.h"
#include "app/ticket_monitor/VerifierJourneyController.h"
#include "app/ticket_monitor/VerifierTicketViewController.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIView+ZelFrame.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

ZEL_DEFINE_CLASS(verifierServiceController)

using ticket_monitor::s;

namespace verifier_menu {
struct Row {
    const char* title;
    const char* icon;
};
// The position is the row number. A new entry also needs the row count in the header, the clamp in
// the cell method and a branch in the selection method.
constexpr Row kRows[] = {{"机票验真", "verifier_ticket"}, {"行程验真", "verifier_journey"}, {"行程单验真", "verifier_journey_list"}};
}  // namespace verifier_menu

// The frame stays empty here, as the client area is only asked for in viewDidLoad.
void verifierServiceController::init() {
    ZelUIViewController::init();
    setTitle("验真服务");
    tableView_ = ui::TableView::create();
    tableView_->initWithFrame({0, 0, 0, 0}, ui::TableViewStyle::Plain);
    tableView_->setBackgroundColor(ui::Color::clearColor());
    tableView_->setBackgroundView(nullptr);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
}

void verifierServiceController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    auto me = self<verifierServiceController>();
    const auto client = ZelExtend::clientRect(*this);
    tableView_->setFrame({0, 0, client.size.width, client.size.height});
    tableView_->setDelegate(me);
    tableView_->setDataSource(me);
    view()->addSubview(tableView_);
    navigationItem()->setLeftBarButtonItem(
        qorinBarButton::getZelvaneShortDefaultBackButton(zelAction(me, &verifierServiceController::navBackClicked)));
    tableView_->reloadData();
}

void verifierServiceController::navBackClicked() {
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

// Builds a new cell on each call and takes none from reuse, so the added subviews cannot pile up
// on an old row.
ui::TableViewCellPtr verifierServiceController::tableViewCellForRowAtIndexPath(ui::TableView&,
                                                                             const ui::IndexPath& p) {
    // The airport pages' menu row: a white row with an icon and a grey title.
    const double W = ZelScreenMetrics::screenWidth();
    // The clamp keeps the lookup inside the three entries whatever row is asked for.
    const auto& row = verifier_menu::kRows[std::clamp<long>(p.row, 0, 2)];
    auto cell = ui::TableViewCell::createWithStyle<ui::TableViewCell>(ui::TableViewCellStyle::Default,
                                                                      "verifierservicecell");
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->contentView()->setBackgroundColor(ui::Color::whiteColor());
    auto icon = ui::ImageView::create();
    icon->setImage(ui::Image::imageNamed(row.icon));
    // Centred by hand in the row: unscaled, (54 - 22) / 2 puts the icon 16 from the top.
    icon->setFrame({s(20), (s(54) - s(22)) / 2, s(22), s(22)});
    cell->contentView()->addSubview(icon);
    auto title = ticket_monitor::label(row.title, ticket_monitor::font(17), "5e5e5e");
    // The label gets its size first, since centring it needs its height.
    ticket_monitor::fit(*title);
    ZelFrame::setLeft(*title, icon->frame().maxX() + s(15));
    ZelFrame::setCenterY(*title, s(27));
    cell->contentView()->addSubview(title);
    auto arrow = ui::ImageView::create();
    arrow->setImage(ui::Image::imageNamed("message_arrow"));
    // The arrow keeps its 8 by 15 size at every scale; only its distance from the right edge is
    // scaled.
    arrow->setFrame({W - s(20) - 8, 0, 8, 15});
    ZelFrame::setCenterY(*arrow, s(27));
    cell->contentView()->addSubview(arrow);
    auto line = ui::View::create();
    line->setFrame({0, s(53), W, 1});
    line->setBackgroundColor(qorinColor::hexColor("#eeeeef"));
    cell->contentView()->addSubview(line);
    return cell;
}

std::optional<double> verifierServiceController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                const ui::IndexPath&) {
    return s(54);
}

// Rows 0 and 2 open the same class, with true for the e-ticket check and false for the receipt.
// Any other row leaves next empty and nothing is pushed.
void verifierServiceController::tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& p) {
    ui::ViewControllerPtr next;
    if (p.row == 0) next = VerifierTicketViewController::createWithStyle(true);
    if (p.row == 1) next = VerifierJourneyController::create();
    if (p.row == 2) next = VerifierTicketViewController::createWithStyle(false);
    if (auto nav = navigationController(); nav && next) nav->pushViewController(next, true);
}
