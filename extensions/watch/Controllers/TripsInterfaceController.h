#pragma once
// The trips page, the first page of the home's set: the travel statistics
// and the traveller's trips still to fly from the app group, brought up to
// date with the trips call (176) on every activation but the first (unless
// the set opened on it, or the stored trips are not the ones the figures
// count); its hand-off opens the phone's journey list. The statistics page
// shows the same four figures from its context.

#include <memory>

#include "extensions/watch/Controllers/ZelBaseInterfaceController.h"

class TripsTableRowType : public ns::Object {
    ZEL_OBJECT(TripsTableRowType, ns::Object)
public:
    std::shared_ptr<watchkit::InterfaceLabel> flightDateLabel;
    std::shared_ptr<watchkit::InterfaceLabel> flightNumLabel;
    std::shared_ptr<watchkit::InterfaceLabel> airportLabel;
    std::shared_ptr<watchkit::InterfaceImage> iconImage;
};

// The four statistics labels both pages carry.
struct TripStatisticsLabels {
    std::shared_ptr<watchkit::InterfaceLabel> flightTimesLabel;
    std::shared_ptr<watchkit::InterfaceLabel> flightMilesLabel;
    std::shared_ptr<watchkit::InterfaceLabel> timeLabel;
    std::shared_ptr<watchkit::InterfaceLabel> tripOpenAmountLabel;
    // Fills them from a statistics dictionary ("ptripstat"); absent values read 0.
    void fill(const ns::Value& statistics) const;
};

class TripsInterfaceController : public ZelBaseInterfaceController, public TripStatisticsLabels {
    ZEL_OBJECT(TripsInterfaceController, ZelBaseInterfaceController)
public:
    static constexpr long kTripsApi = 176;
    static constexpr const char* kEmptyText = "您暂时没有未来行程";
    static constexpr const char* kUpdatingText = "正在更新行程…";

    void awakeWithContext(const ns::Value& context) override;
    void willActivate() override;
    void didDeactivate() override;

    void setTableWithData(const ns::Value& trips);
    void notifyParentApp() override;
    void syncFlight();
    void getMyJourneySuccess(const ns::Value& reply);
    void getFlightData() {}
    void tableDidSelectRowAtIndex(watchkit::InterfaceTable&, long) override {}

    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;

    // "yyyy-MM-dd" as "yy/MM/dd"; empty when it does not parse.
    static std::string shortDate(const std::string& date);

    ns::Value tripDataArray;
    bool needUpdateData() const { return needUpdateData_; }

    std::shared_ptr<watchkit::InterfaceTable> tripsTableView;
    std::shared_ptr<watchkit::InterfaceLabel> warningLabel;

private:
    // The text in place of the table.
    void showWarning(const char* text);
    // The stored trips once the call that was to replace them has not.
    void syncEndedWithoutTrips();

    bool needUpdateData_ = false;
    // The stored trips did not match the figures: the list waits for the call.
    bool updating_ = false;
};

class StatisticsInterfaceController : public ZelBaseInterfaceController, public TripStatisticsLabels {
    ZEL_OBJECT(StatisticsInterfaceController, ZelBaseInterfaceController)
public:
    void awakeWithContext(const ns::Value& context) override;
    void didDeactivate() override;
};
