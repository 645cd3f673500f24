#pragma once
// The glance: the next flight (number, status in its colour, times, cities,
// gate and belt over two pictures chosen by the status), or without one the
// travel statistics, or without a user on the phone the login hint. It asks
// the phone for fresh home data at each look and redraws whenever the phone
// announces new data; its hand-off is "MyTrip", or "Login" without a session.

#include <cstdint>
#include <memory>
#include <string>

#include "extensions/watch/Controllers/ZelBaseInterfaceController.h"

class GlanceController : public ZelBaseInterfaceController {
    ZEL_OBJECT(GlanceController, ZelBaseInterfaceController)
public:
    static constexpr const char* kHomeInfoNotification = "HomeInfoNotification";

    void init() override;
    void handleZelCore() override;
    // Neither calls the base: the glance never closes on the phone's notices.
    void willActivate() override;
    void didDeactivate() override;

    void setGlanceUI();
    void notifyParentApp() override;
    void getHomePageInfo();
    void getHomeInfoSuccess();

    struct StatusLook {
        std::string upper;  // "": none
        std::string lower;  // "": unchanged
        std::uint32_t colour = 0;  // 0: unchanged
        bool known = false;
    };
    static StatusLook lookForStatus(const std::string& status);
    void showFlightDetails(bool shown);

    ns::Value homePageInfoDic;

    std::shared_ptr<watchkit::InterfaceLabel> titleLabel;
    std::shared_ptr<watchkit::InterfaceLabel> flightStatusLabel;
    std::shared_ptr<watchkit::InterfaceLabel> depTimeLabel;
    std::shared_ptr<watchkit::InterfaceLabel> arrTimeLabel;
    // What each time is: 计划, or 实际 where the status shows the actual one.
    std::shared_ptr<watchkit::InterfaceLabel> depTimeKindLabel;
    std::shared_ptr<watchkit::InterfaceLabel> arrTimeKindLabel;
    std::shared_ptr<watchkit::InterfaceLabel> depAirportLabel;
    std::shared_ptr<watchkit::InterfaceLabel> arrAirportLabel;
    std::shared_ptr<watchkit::InterfaceLabel> boardingLabel;
    std::shared_ptr<watchkit::InterfaceImage> boardingIcon;
    std::shared_ptr<watchkit::InterfaceLabel> baggageLabel;
    std::shared_ptr<watchkit::InterfaceLabel> flightMilesLabel;
    std::shared_ptr<watchkit::InterfaceLabel> flightTimesLabel;
    std::shared_ptr<watchkit::InterfaceLabel> timeLabel;
    std::shared_ptr<watchkit::InterfaceLabel> warningLabel;
    std::shared_ptr<watchkit::InterfaceGroup> infoGroup;
    // Gate and belt, at the top of the lower half; shown and hidden with infoGroup.
    std::shared_ptr<watchkit::InterfaceGroup> gateGroup;
    std::shared_ptr<watchkit::InterfaceGroup> flightStatisticsGroup;
    std::shared_ptr<watchkit::InterfaceGroup> warningGroup;
    std::shared_ptr<watchkit::InterfaceGroup> upContainerGroup;
    std::shared_ptr<watchkit::InterfaceGroup> downContainerGroup;
};
