#pragma once
// The check-in screens' server calls and their shared reading of replies:
// the call descriptors, "presp"."perrcode"/"perrmsg"/"pdata", and the
// program's alerts as the check-in screens show them.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ZelCore/Network/ZelService.h"
#include "ns/Data.h"
#include "ns/Value.h"
#include "pk/AddPassesViewController.h"
#include "pk/Pass.h"
#include "ui/Image.h"
#include "ui/AlertView.h"

namespace checkinCalls {

inline constexpr int kNotice = 200, kSeatMap = 201, kSeatInfo = 202, kChangeSeat = 203, kAddPeers = 204,
                     kCheckin = 205, kJourneys = 206, kFrequentCustomer = 207, kCheckinRecord = 208;
inline constexpr int kBoardingPass = 81, kWalletPass = 83, kProtectSwitch = 254, kUpdateProtectSwitch = 255,
                     kQuestionHome = 368;

// {"API": number, "APIKey": the API table's name}.
ns::Value api(int number);
// Loading type 2 (the overlay with its close button); false when refused
// for want of a network (nothing will be heard).
bool send(int number, const ns::Value& params, const std::shared_ptr<ZelServiceDelegate>& delegate);

long perrcode(const ns::Value& reply);
std::string perrmsg(const ns::Value& reply);
const ns::Value& pdata(const ns::Value& reply);
// A reply member read as an integer: a number, or a text of digits; 0 when
// absent or of another kind.
long integer(const ns::Value& v);
// A member as text, "" when absent or null.
std::string text(const ns::Value& v);

// A byte array of a reply (one integer per byte, its low 8 bits, in order);
// empty for anything that is not an array.
ns::Data bytes(const ns::Value& array);
// The picture the bytes of "buf" encode, or null.
ui::ImagePtr imageFromBytes(const ns::Value& array);
// The Wallet pass of an API 83 reply for the boarding pass of ticket and
// flight: only when the reply grants it (reply_values::passGranted) and its
// bytes make a valid pass of that ticket (its serial number, a coupon number
// may follow) and flight (the first word of its description; an empty flight is
// not compared); null otherwise.
pk::PassPtr walletPass(const ns::Value& reply, const std::string& ticket, const std::string& flight);
// Says why no pass is offered: the server's "perrmsg", or 无法添加登机牌.
void refuseWalletPass(const ns::Value& reply);
// The add-pass sheet of the pass, presented by over, its delegate told when it
// finishes. Its page is light: the status bar's text is dark while it shows,
// and light again once closePassSheet dismisses it.
void showPassSheet(ui::ViewController& over, const pk::PassPtr& pass,
                   std::weak_ptr<pk::AddPassesViewControllerDelegate> delegate);
void closePassSheet(pk::AddPassesViewController& sheet);

// Whether a seat map (the "pdata" of API 201) is of the coupon asked for: its
// passenger's ticket ("passengerInfo"."tktNum"), flight and date
// ("checkinTravelInfo"."fltno", "flightDate") those of the request's "tktNo",
// "fltno" and "flightDate"; what the request leaves out is not compared.
bool seatMapMatches(const ns::Value& map, const ns::Value& params);
inline constexpr const char* kOtherMapText = "座位图与该客票不符，请稍后再试";

// The program's alert; nullopt title: none.
ui::AlertViewPtr alert(std::optional<std::string> title, std::optional<std::string> message,
                       const std::string& button, std::weak_ptr<ui::AlertViewDelegate> delegate = {},
                       const std::vector<std::string>& others = {});

// A reply to a change of the contact list: true when done (its result shows
// as a passing note); otherwise the refusal shows in an alert.
bool contactChangeDone(const ns::Value& reply);

}  // namespace checkinCalls
