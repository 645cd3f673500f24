/*
 * Fetches the submitted trips, shows them in one table section and opens the flight step for those
 * awaiting information. viewWillAppear sends the request, serviceDidFinishLoad recognises the
 * answer by its service number, and listSuccess fills rows_ and the table. A tap on the row and a
 * tap on its button both end in openItem, which decides whether anything opens.
 */
#include "app/journeyentry/JourneyAddingViewController.h"

#include "ZelCore/Models/ServerReply.h"
#include "app/journeyentry/AddThirdViewController.h"
#include "app/journeyentry/JourneyAddingTableViewCell.h"
#include "app/journeyentry/JourneyEntryViews.h"
#include "app/services/ZelRequestHandler.h"

ZEL_DEFINE_CLASS(JourneyAddingViewController)

void JourneyAddingViewController::viewDidLoad() {
    ZelTableViewController::viewDidLoad();
    setTitle("添加记录");
}

// Asking at each appearance, not just at load, lets a trip completed in a later step show its new
// state on return.
void JourneyAddingViewController::viewWillAppear(bool animated) {
    ZelTableViewController::viewWillAppear(animated);
    requestList();
}

void JourneyAddingViewController::navBackButtonClicked() { popToController("AddJourneyViewController", true); }

void JourneyAddingViewController::requestList() {
    // kService goes out as the API number, and serviceDidFinishLoad compares the finished
    // service's type with it; both must use the same constant.
    ZelRequestHandler::invoke(
        ns::Value::dictionary({{"API", ns::Value(kService)}, {"APIKey", ns::Value("API_ADDEDFLIGHT_LIST")}}),
        ns::Value::emptyDictionary(), self<JourneyAddingViewController>(), 0);
}

void JourneyAddingViewController::listSuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    const ns::Value& list = r.success()["list"];
    // A failure or an empty list keeps what is shown.
    if (!r.succeeded() || !list.isArray() || list.asArray().empty()) return;
    rows_.clear();
    // Entries that are not dictionaries are left out before the table is filled, so rows_ and the
    // table's single section have the same indices. The button's tag relies on this.
    for (const ns::Value& item : list.asArray())
        if (item.isDictionary()) rows_.push_back(item);
    tableModel()->setArySection({rows_});
    tableView()->reloadData();
}

const ns::Class* JourneyAddingViewController::tableViewCellClassForObject(ui::TableView&, const ns::Value&) {
    return ZelTableViewModelCell::cellClass<JourneyAddingTableViewCell>();
}

void JourneyAddingViewController::tableViewCellWillAppearAtIndexPath(ui::TableView&, ui::TableViewCell& cell,
                                                                     const ui::IndexPath& indexPath) {
    auto* row = dynamic_cast<JourneyAddingTableViewCell*>(&cell);
    if (!row) return;
    // A reused cell may carry the tag of an earlier row, so the tag is set whenever the cell is
    // about to appear.
    row->checkButton()->setTag(indexPath.row);
    // Adding the same action again keeps one.
    row->checkButton()->addTarget(self<JourneyAddingViewController>(), &JourneyAddingViewController::addingTravelInfo,
                                  ui::ControlEventTouchUpInside);
}

void JourneyAddingViewController::addingTravelInfo(ui::Button& sender) {
    const long index = sender.tag();
    // The tag is checked against the current rows because the list can be replaced by a shorter
    // one after the tag was set.
    if (index >= 0 && index < static_cast<long>(rows_.size())) openItem(rows_[static_cast<std::size_t>(index)]);
}

void JourneyAddingViewController::tableViewDidSelectRowAtIndexPathWithObject(ui::TableView&, const ui::IndexPath&,
                                                                             const ns::Value& object) {
    openItem(object);
}

void JourneyAddingViewController::openItem(const ns::Value& item) {
    if (item["status"].intValue() != 2) return;
    auto third = AddThirdViewController::create();
    // The ticket number is passed separately as text, while the whole trip goes along as the
    // flight data.
    third->setData(ns::Value(journey_entry::text(item["tktnum"])));
    third->setFlightData(item);
    journey_entry::push(*this, third);
}

void JourneyAddingViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    ZelTableViewController::serviceDidFinishLoad(service);
    // Finished services of other types go no further than the base class.
    if (service && service->serviceType() == kService) listSuccess(service->data());
}
