/*
 * Shows the stored trips and their figures and brings the trips up to date from the server. An
 * activation puts up either the table or an updating text, then may start a sync, whose end
 * arrives in one of the service callbacks. updating_ tells those callbacks that the table is
 * hidden and waits for them; needUpdateData_ decides whether an activation syncs even when the
 * stored trips look current. The statistics page shares only the filling of the figures.
 */
#include "extensions/watch/Controllers/TripsInterfaceController.h"

#include "ZelCore/Models/ServerReply.h"
#include "ZelCore/Utils/ExtensionDataManager.h"
#include "extensions/watch/Network/ZelRequestManeger.h"
#include "ns/DateFormatter.h"
#include "ns/StringFormat.h"

ZEL_DEFINE_CLASS(TripsTableRowType)
ZEL_DEFINE_CLASS(TripsInterfaceController)
ZEL_DEFINE_CLASS(StatisticsInterfaceController)

void TripStatisticsLabels::fill(const ns::Value& statistics) const {
    // Used by both pages. Counts carry a unit, so a "tripamount" of 12 reads "12次"; mileage and
    // time are shown as bare numbers.
    const auto set = [](const std::shared_ptr<watchkit::InterfaceLabel>& label, long value, const char* unit) {
        if (label) label->setText(std::to_string(value) + unit);
    };
    set(flightMilesLabel, statistics["triptotalmileage"].integerValue(), "");
    set(flightTimesLabel, statistics["tripamount"].integerValue(), "次");
    set(timeLabel, statistics["triptotaltime"].integerValue(), "");
    set(tripOpenAmountLabel, statistics["tripopenamount"].integerValue(), "次");
}

std::string TripsInterfaceController::shortDate(const std::string& date) {
    // "2024-03-05" becomes "24/03/05"; a text that doesn't parse gives an empty date, not the raw
    // text.
    const auto parsed = ns::DateFormatter("yyyy-MM-dd").dateFromString(date);
    return parsed ? ns::DateFormatter("yy/MM/dd").stringFromDate(*parsed) : std::string();
}

void TripsInterfaceController::awakeWithContext(const ns::Value& context) {
    ZelBaseInterfaceController::awakeWithContext(context);
    // True only when the context names this page. Otherwise the first activation skips the routine
    // sync; willActivate then sets the flag, so later ones do sync.
    needUpdateData_ = context["currentView"].stringValue() == "TripsInterfaceController";
}

void TripsInterfaceController::willActivate() {
    ZelBaseInterfaceController::willActivate();
    const ns::Value statistics = ExtensionDataManager::getHomePageInfo()["ptripstat"];
    fill(statistics);
    const ns::Value trips = ExtensionDataManager::getTripData()["ptraveldata"];
    notifyParentApp();
    // The figures come fresh with the home data; stored trips that are not
    // the ones they count are older, and give way to the call's (there is
    // none without a network).
    const ns::Value& counted = statistics["tripopenamount"];
    // With a "tripopenamount" of 5 and 3 stored trips the page waits for the call; with 5 and 5 it
    // shows the table at once. Without that figure there is nothing to compare, and the stored
    // trips are shown.
    updating_ = counted.exists() && counted.integerValue() != static_cast<long>(trips.count()) &&
                ZelRequestManeger::connectedToNetwork();
    if (updating_)
        showWarning(kUpdatingText);
    else
        setTableWithData(trips);
    // While updating_ is set the call must go out whatever needUpdateData_ says: the table is
    // hidden, and only the end of the call brings it back. A sync with updating_ false runs behind
    // a page that already shows its trips.
    if (needUpdateData_ || updating_) syncFlight();
    needUpdateData_ = true;
}

void TripsInterfaceController::didDeactivate() {
    ZelBaseInterfaceController::didDeactivate();
    setLastController(std::string("TripsInterfaceController"));
}

void TripsInterfaceController::setTableWithData(const ns::Value& trips) {
    if (!trips.isArray() || trips.asArray().empty()) return showWarning(kEmptyText);
    if (tripsTableView) {
        // The rows have to be made before their controllers can be fetched below. The row type is
        // a name the table must know, and its controller has to be a TripsTableRowType or the row
        // is skipped.
        tripsTableView->setNumberOfRows(static_cast<long>(trips.asArray().size()), "TripsTableRowType");
        for (long i = 0; i < tripsTableView->numberOfRows(); ++i) {
            auto row = std::dynamic_pointer_cast<TripsTableRowType>(tripsTableView->rowControllerAtIndex(i));
            if (!row) continue;
            const ns::Value& trip = trips.asArray()[static_cast<std::size_t>(i)];
            if (row->flightDateLabel) row->flightDateLabel->setText(shortDate(trip["pflydate"].stringValue()));
            if (row->flightNumLabel) row->flightNumLabel->setText(trip["pflynum"].stringValue());
            if (row->airportLabel)
                row->airportLabel->setText(trip["pbegcity"].stringValue() + "-" + trip["pendcity"].stringValue());
        }
        tripsTableView->setHidden(false);
    }
    // Takes away an updating or empty text from before; table and warning are not meant to show
    // together.
    if (warningLabel) warningLabel->setHidden(true);
}

void TripsInterfaceController::notifyParentApp() {
    updateUserActivity(kHandoffType, ns::Value::dictionary({{"ActionKey", "MyTrip"}}));
}

void TripsInterfaceController::syncFlight() {
    // Sends the latest modify time and history flag held in the app group, so what is stored now
    // shapes the request.
    const ns::Value params = ns::Value::dictionary({{"rtimestamp", ExtensionDataManager::getMaxModifyTime()},
                                                    {"hisTravelNeedFlag", ExtensionDataManager::getTripHistoryFlag()},
                                                    {"userAuthenFlag", 1}});
    ZelRequestManeger::invoke(ns::Value::dictionary({{"API", kTripsApi}, {"APIKey", "API_MYJOURNEY_SYNC"}}), params,
                              self<TripsInterfaceController>(), 0);
}

void TripsInterfaceController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    if (service && service->serviceType() == kTripsApi) getMyJourneySuccess(service->data());
}

void TripsInterfaceController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                           const ns::ErrorPtr&) {
    // A lost call and a cancelled one end alike: the stored trips return if they were hidden.
    if (service && service->serviceType() == kTripsApi) syncEndedWithoutTrips();
}

void TripsInterfaceController::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    if (service && service->serviceType() == kTripsApi) syncEndedWithoutTrips();
}

void TripsInterfaceController::showWarning(const char* text) {
    if (warningLabel) {
        warningLabel->setText(text);
        warningLabel->setHidden(false);
    }
    // The counterpart of the end of setTableWithData: the text takes the table's place.
    if (tripsTableView) tripsTableView->setHidden(true);
}

void TripsInterfaceController::syncEndedWithoutTrips() {
    // Older than the figures, the stored trips are still all there is.
    if (!updating_) return;
    // Cleared before the table is filled, so a further end of a call finds nothing waiting and
    // changes nothing.
    updating_ = false;
    setTableWithData(ExtensionDataManager::getTripData()["ptraveldata"]);
}

void TripsInterfaceController::getMyJourneySuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    if (!r.succeeded()) {
        // Code 2: the pages close and the home fetches its data again.
        if (r.code() == 2) {
            // Marks the home data as out of date before the page closes, so the mark is there when
            // the home screen comes up. The refusal then still goes on to syncEndedWithoutTrips,
            // as any other code does.
            setHomePageNeedUpdate("1");
            dismissController();
        }
        return syncEndedWithoutTrips();
    }
    updating_ = false;
    const ns::Value data = r.success();
    ExtensionDataManager::saveTripData(data);
    // Read back from the app group after saving, so the table shows what is stored and what a
    // later activation will load, not the reply as it came.
    tripDataArray = ExtensionDataManager::getTripData()["ptraveldata"];
    setTableWithData(tripDataArray);
    ExtensionDataManager::setHistoryFlag(data["historyflag"]);
}

void StatisticsInterfaceController::awakeWithContext(const ns::Value& context) {
    ZelBaseInterfaceController::awakeWithContext(context);
    // The context is itself the statistics dictionary. It is read only on waking, so the figures
    // stay those the page was opened with.
    fill(context);
}

void StatisticsInterfaceController::didDeactivate() {
    ZelBaseInterfaceController::didDeactivate();
    setLastController(std::string("StatisticsInterfaceController"));
}
