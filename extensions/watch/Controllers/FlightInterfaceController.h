#pragma once
// The flight page: the next flight from its context (the home data's
// "pflystatus"): cities, times, date, gate, belt, on-time rate, and a status
// text, colour and background picture that show how far the flight has got,
// how late it is or how long until it leaves. While online check-in is open
// for the next trip its check-in group shows; otherwise the page offers the
// phone the "CheckIn" hand-off.

#include <cstdint>
#include <memory>
#include <string>

#include "extensions/watch/Controllers/ZelBaseInterfaceController.h"

class FlightInterfaceController : public ZelBaseInterfaceController {
    ZEL_OBJECT(FlightInterfaceController, ZelBaseInterfaceController)
public:
    void awakeWithContext(const ns::Value& context) override;
    void willActivate() override;
    void didDeactivate() override;
    void notifyParentApp() override;

    // What the status makes of the screen at a moment (seconds since 1970).
    struct Look {
        std::string picture;  // empty: unchanged
        std::uint32_t colour = 0;  // 0: unchanged
        std::string statusText;
        std::string departureTime;
        std::string arrivalTime;
        // What the two times are: 实际 once arrived, else 计划.
        std::string timesKind = "计划";
    };
    static Look lookFor(const ns::Value& flight, double now);
    // "yyyy-MM-dd HH:mm" in Shanghai time, in seconds since 1970; 0 when it does not parse.
    static double secondsOf(const std::string& text);
    // The moment cut to whole minutes in Shanghai time.
    static double wholeMinute(double now);
    // The flight's day as the card names it from its date (yyyy-MM-dd): "今天", "明天" or
    // "后天" with the month and day ("明天 12-17"), else the date; now in seconds since 1970.
    static std::string dayText(const std::string& date, double now);
    // Whether online check-in is open for the trip record.
    static bool checkinOpen(const ns::Value& trip);
    static std::string gateFor(const ns::Value& flight, const ns::Value& trip);

    ns::Value flightDic;

    std::shared_ptr<watchkit::InterfaceLabel> depAirportLabel;
    std::shared_ptr<watchkit::InterfaceLabel> arrAirportLabel;
    std::shared_ptr<watchkit::InterfaceLabel> flightStatusLabel;
    std::shared_ptr<watchkit::InterfaceLabel> depTimeLabel;
    std::shared_ptr<watchkit::InterfaceLabel> arrTimeLabel;
    std::shared_ptr<watchkit::InterfaceLabel> timesKindLabel;
    std::shared_ptr<watchkit::InterfaceLabel> flightDateLabel;
    std::shared_ptr<watchkit::InterfaceLabel> gateLabel;
    std::shared_ptr<watchkit::InterfaceLabel> baggageLabel;
    std::shared_ptr<watchkit::InterfaceLabel> flightOntimeRateLabel;
    std::shared_ptr<watchkit::InterfaceGroup> containerGroup;
    std::shared_ptr<watchkit::InterfaceGroup> checkinGroup;

    // The check-in group's button.
    void goToCheckin();
};
