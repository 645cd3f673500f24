#pragma once
// What the ticket-safety screens share: their server calls, the 375-point
// layout rule, text measuring and fitting, and the flight bar over the
// monitor's detail screens.

#include <memory>
#include <string>

#include "ZelCore/Network/ZelService.h"
#include "app/uifoundation/ZelBaseTableCell.h"
#include "app/flightsearch/FlightSearchCalls.h"
#include "ns/Value.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"
#include "ui/View.h"

class ActivityInfo;

namespace ticket_monitor {

ns::Value monitorListApi();     // 86
ns::Value monitorHistoryApi();  // 87
ns::Value monitorRemindApi();   // 88
ns::Value monitorRecordApi();   // 89
ns::Value ticketVerifyApi();    // 90
ns::Value noteVerifyApi();      // 91
ns::Value certificateApi();     // 93
ns::Value certificateMailApi(); // 94
ns::Value searchByFlightNoApi(); // 59
ns::Value validateTripApi();    // 95

// False when the request entry refused the call unsent (no network).
bool invoke(const ns::Value& api, const ns::Value& params, const std::shared_ptr<ZelServiceDelegate>& delegate,
            long loadingType);

// A length and a font of the 375-point design.
double s(double length);
ui::FontPtr font(double size);
// The same of the 320-point design (x and width / y and height factors).
double sx(double length);
double sy(double length);
ui::FontPtr font320(double size);

// The value as text ("" for none or null); the same helper as the flight
// search's, so the screens of both may name it at once.
using flightsearch::str;
// The height of the text wrapped at width in the font (line-fragment layout, unrounded).
double textHeight(const std::string& text, const ui::FontPtr& font, double width);
// A label sized to its text: one line grows to its text, a multi-line label
// keeps its width and grows down.
void fit(ui::Label& label);
ui::LabelPtr label(const std::string& text, const ui::FontPtr& font, const std::string& hexColor);
// The monitor's detail rows: not selectable, white, without the base cell's
// separator line and arrow.
void plainRow(ZelBaseTableCell& cell);

// The white 54-point bar of the monitor's detail screens: the airline's logo,
// its name and the flight number, and the trip's date.
ui::ViewPtr flightBar(const std::shared_ptr<ActivityInfo>& trip);
// "航空公司名 航班号"; the number alone when the airline is not in the table.
std::string flightTitle(const std::string& flightNo);
// The monitor's detail layout: the flight bar at the top of the screen and a
// plain table without separators under it, filling the rest of the screen.
std::shared_ptr<ui::TableView> tableUnderFlightBar(ui::ViewController& screen,
                                                   const std::shared_ptr<ActivityInfo>& trip,
                                                   std::weak_ptr<ui::TableViewDataSource> dataSource,
                                                   std::weak_ptr<ui::TableViewDelegate> delegate);
template <typename Screen>
std::shared_ptr<ui::TableView> tableUnderFlightBar(Screen& screen, const std::shared_ptr<ActivityInfo>& trip) {
    auto me = screen.template self<Screen>();
    return tableUnderFlightBar(screen, trip, std::weak_ptr<ui::TableViewDataSource>(me),
                               std::weak_ptr<ui::TableViewDelegate>(me));
}

// The modal alert of these screens: title and message (none when empty), one button.
void alert(const std::string& title, const std::string& message, const std::string& button);

}  // namespace ticket_monitor
