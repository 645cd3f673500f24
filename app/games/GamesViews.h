#pragma once
// Small pieces the game screens share: labels and rules in hex colours,
// transparent buttons, the airline's name and logo by the flight number's
// first two characters, the games' two layout scales, and the reading of
// reply members.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "cg/Geometry.h"
#include "ZelCore/Models/ReplyValues.h"
#include "ns/Value.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/View.h"
#include "ui/ViewController.h"

class ServerReply;

class ZelBaseTableCell;
class FlightInfoModel;

namespace gamesViews {

// A label at the frame, system font of the size, clear background.
ui::LabelPtr label(const cg::Rect& frame, double fontSize, std::string_view colour, std::string text = {},
                   ui::TextAlignment alignment = ui::TextAlignment::Left);
ui::ViewPtr rule(const cg::Rect& frame, std::string_view colour);
ui::ButtonPtr clearButton(const cg::Rect& frame);
ui::ImageViewPtr picture(const cg::Rect& frame, std::string_view name);

// The first two characters of a flight number; "" for a shorter one.
std::string airlineCode(std::string_view flightNo);
// The airline's Chinese name from the local table, "" when none.
std::string airlineName(std::string_view code);
// The airline's logo resource; null for a code without one (or "").
ui::ImagePtr airlineLogo(std::string_view code);
// The local table's short name of an airport or city code, "" when none.
std::string airportName(std::string_view code);
// Scales the view down (never up) to fit the box, centred in it.
void fitInto(ui::View& view, const cg::Rect& box);
// "name number" as it fits width in the font: the name is cut ("…") or
// dropped first, so the flight number always shows whole.
std::string nameThenNumber(const std::string& name, const std::string& number, const ui::Font& font,
                           double width);

// The 375-point design: W / 375 (1 on a 375-point screen).
double s375();
// Font sizes of the 375 design, floored.
double f375(double size);

// A white row of its own: the base cell's title, arrow and line hidden; its
// content view, to fill.
ui::View* plainRow(ZelBaseTableCell& cell);

// The flight's request fields, each only when it has one: "issueId" (when
// not 0) and the flight number, date, airports, cities and times; all texts.
ns::Value flightParameters(const FlightInfoModel& flight);
// The punctuality page of the flight, its header from the flight's cities;
// null when that screen does not exist.
ui::ViewControllerPtr punctualityScreen(const std::shared_ptr<FlightInfoModel>& flight);

// A member as text ("" for absent, null and containers), as integer (number
// or digits, else 0) and as double.
using reply_values::integer;
using reply_values::text;
double number(const ns::Value& v);

// A reply that is no success, told in an alert: the games' server gives its
// reason in the data part's "desc", else the server's message, else the
// failure text. True when the reply was no success.
bool failedWithAlert(const ServerReply& reply, const std::string& failure);
// A bet's reply: placed when it succeeded with "betStatus" 0, and then its
// "betDesc" shows as a notice; otherwise the alert "投注失败" with the reason
// ("betDesc", else the server's message).
bool betPlaced(const ns::Value& reply);

}  // namespace gamesViews
