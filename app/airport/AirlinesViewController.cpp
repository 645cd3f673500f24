/*
 * Fetches the list of airlines when the view loads, shows one row for each, and on a tap fetches
 * that airline's record and opens the details screen with it. Requests go out through
 * airport::invoke with this object as the delegate, and both replies return through
 * serviceDidFinishLoad, which sorts them by service number. airlinesList_ feeds the rows and also
 * gives the code and title of the chosen airline. selectedIndex_ carries the choice from the tap
 * to the later reply.
 */
#include "app/airport/AirlinesViewController.h"

#include "ZelCore/Models/ServerReply.h"
#include "app/airport/AirlineDetailsViewController.h"
#include "app/airport/AirportCalls.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

ZEL_DEFINE_CLASS(AirlinesViewController)

namespace airlines_detail {
// Tags by which a reused cell's subviews are found again. They must differ from one another within
// the cell, or viewWithTag could return the wrong view.
constexpr long kLogo = 1, kName = 2, kCode = 3;
}

void AirlinesViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    setTitle("航空公司");
    airport::invoke(airport::api(kListService, "API_AIRLINE_GETLIST"), ns::Value::emptyDictionary(),
                    self<AirlinesViewController>(), 2);
    tableView_ = ui::TableView::createWithFrame(ZelExtend::clientRect(*this), ui::TableViewStyle::Plain);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::SingleLine);
    tableView_->setSeparatorColor(qorinColor::hexColor("#eeeeef"));
    tableView_->setBackgroundColor(ui::Color::clearColor());
    auto me = self<AirlinesViewController>();
    // The table gets weak pointers, because this screen owns the table and a strong pointer back
    // would keep both alive for good.
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(me));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(me));
    view()->addSubview(tableView_);
}

// The image is named after the code, so "CA" looks for "CA.png". An empty code skips that lookup,
// and a code without an image falls through to the default picture as well.
ui::ImagePtr AirlinesViewController::logoFor(const std::string& code) {
    auto logo = code.empty() ? nullptr : ui::Image::imageNamed(code + ".png");
    return logo ? logo : ui::Image::imageNamed("morenairline.png");
}

void AirlinesViewController::commitToServiceForNext(const std::string& code) {
    airport::invoke(airport::api(kDetailService, "API_AIRLINE_GETDETAIL"), ns::Value::dictionary({{"rcode", code}}),
                    self<AirlinesViewController>(), 2);
}

// A refused reply shows a notice and leaves the rows as they were. An accepted reply whose
// "parray" is not an array empties the list, so the row count and the cells keep working on an
// array.
void AirlinesViewController::getAirlineListSuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    if (!r.succeeded()) return airport::fetchFailed(r);
    const ns::Value& list = r.success()["parray"];
    airlinesList_ = list.isArray() ? list : ns::Value::emptyArray();
    tableView_->reloadData();
}

void AirlinesViewController::getAirlineDtailSuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    if (!r.succeeded()) return airport::fetchFailed(r);
    const ns::Value& detail = r.success();
    auto screen = AirlineDetailsViewController::create();
    screen->setAirlineList(detail);
    // The title comes from the row tapped last, not from the reply. selectedIndex_ starts at -1,
    // which would become a huge number as std::size_t, so max raises it to 0 before the cast.
    screen->setTitle(airport::text(airlinesList_[std::size_t(std::max<long>(selectedIndex_, 0))]["pname"]));
    airport::push(*this, screen);
}

void AirlinesViewController::serviceDidStartLoad(const std::shared_ptr<ZelService>& service) {
    airport::startLoading(service);
}

void AirlinesViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    // Runs before the null check on purpose of order: endLoading accepts a null service and then
    // hides the plain activity indicator, while the lines below need a real service.
    airport::endLoading(service);
    if (!service) return;
    // The two service numbers differ, so at most one of these handlers runs for a reply.
    if (service->serviceType() == kListService) getAirlineListSuccess(service->data());
    if (service->serviceType() == kDetailService) getAirlineDtailSuccess(service->data());
}

void AirlinesViewController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                         const ns::ErrorPtr&) {
    airport::endLoading(service);
}

void AirlinesViewController::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    airport::endLoading(service);
}

// The list is a default value until the first accepted reply, so the isArray check gives 0 rows
// during the wait.
long AirlinesViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return airlinesList_.isArray() ? long(airlinesList_.count()) : 0;
}

std::optional<double> AirlinesViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    // 44 design units scaled by the vertical factor. The cell's rule image starts at 42 and is 2
    // high, so it closes the row at 44.
    return 44 * ZelScreenMetrics::scaleY();
}

ui::TableViewCellPtr AirlinesViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                           const ui::IndexPath& ip) {
    using namespace airlines_detail;
    auto cell = tableView.dequeueReusableCellWithIdentifier("airlines");
    // Subviews are built only for a new cell. A dequeued one already has them, and adding them
    // again would stack a second set on top.
    if (!cell) {
        cell = ui::TableViewCell::createWithStyle(ui::TableViewCellStyle::Default, "airlines");
        cell->contentView()->setBackgroundColor(ui::Color::whiteColor());
        auto logo = ui::ImageView::create();
        logo->setFrame(AdaptiveRectMake(10, 13, 18, 18));
        logo->setTag(kLogo);
        auto name = ui::Label::createWithFrame(AdaptiveRectMake(45, 11, 200, 22));
        name->setTag(kName);
        name->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(15)));
        name->setTextColor(qorinColor::hexColor("#454545"));
        auto code = ui::Label::createWithFrame(AdaptiveRectMake(250, 11, 40, 22));
        code->setTag(kCode);
        // The code label is filled for each row but stays hidden, so the code is kept in the cell
        // without being shown.
        code->setHidden(true);
        auto rule = ui::ImageView::createWithImage(ui::Image::imageNamed("airline_new_line.png"));
        rule->setFrame(AdaptiveRectMake(0, 42, 320, 2));
        for (const ui::ViewPtr& v : {ui::ViewPtr(logo), ui::ViewPtr(name), ui::ViewPtr(code), ui::ViewPtr(rule)})
            cell->contentView()->addSubview(v);
    }
    // From here on everything is set for new and reused cells alike, since a reused cell still
    // carries the logo and texts of the row it showed before.
    const ns::Value& row = airlinesList_[std::size_t(ip.row)];
    const std::string code = airport::text(row["pcode"]);
    if (auto logo = std::dynamic_pointer_cast<ui::ImageView>(cell->contentView()->viewWithTag(kLogo)))
        logo->setImage(logoFor(code));
    if (auto name = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(kName)))
        name->setText(airport::text(row["pname"]));
    if (auto label = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(kCode))) label->setText(code);
    return cell;
}

void AirlinesViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& ip) {
    tableView.deselectRowAtIndexPath(ip, true);
    // Stored before the request goes out, because getAirlineDtailSuccess reads it to find the
    // title when the reply arrives.
    selectedIndex_ = ip.row;
    commitToServiceForNext(airport::text(airlinesList_[std::size_t(ip.row)]["pcode"]));
}
