#pragma once
// The check-in screens' server calls and their shared reading of replies:
// the call descriptors, the members of a reply's data, the seat map a reply
// brings, and the program's alerts as the check-in screens show them.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ZelCore/Models/ReplyValues.h"
#include "ZelCore/Network/ZelService.h"
#include "ns/Data.h"
#include "ns/Value.h"
#include "ui/Image.h"
#include "ui/AlertView.h"

class ServerReply;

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

// Counts and flags of a reply; and its codes ("errCode", "resultFlag"), of
// which a text that is no number is no answer.
using reply_values::code;
using reply_values::integer;
// A member as text, "" when absent or null.
std::string text(const ns::Value& v);

// A byte array of a reply (one integer per byte, its low 8 bits, in order);
// empty for anything that is not an array.
ns::Data bytes(const ns::Value& array);
// The picture the bytes of "buf" encode, or null.
ui::ImagePtr imageFromBytes(const ns::Value& array);

// Whether a seat map (the "pdata" of API 201) is of the coupon asked for: its
// passenger's ticket ("passengerInfo"."tktNum"), flight and date
// ("checkinTravelInfo"."fltno", "flightDate") those of the request's "tktNo",
// "fltno" (or "flightNo") and "flightDate"; what the request leaves out is not
// compared.
bool seatMapMatches(const ns::Value& map, const ns::Value& params);
inline constexpr const char* kOtherMapText = "座位图与该客票不符，请稍后再试";
// The seat map of a reply to API 201 asked with params, or nullopt after an
// alert titled title has said why: the server's refusal (its "perrmsg"), a
// reply without a map, the map's own "errMsg", or a map of another coupon
// (otherMapText).
std::optional<ns::Value> seatMapOf(const ns::Value& reply, const ns::Value& params, const std::string& title,
                                   const std::string& otherMapText = kOtherMapText);

// What a check-in or seat change says when the server refused it without
// words, and when its reply is no result at all.
inline constexpr const char* kSeatFailedText = "选座失败，请稍后再试";
inline constexpr const char* kNoSeatResultText = "未收到选座结果，请稍后再试";
// Whether the entries of a check-in or seat-change result ("passengerInfos")
// name their passengers: a list of one or more dictionaries, each with its
// ticket or its name as text. A result without them is no check-in.
bool namesItsPassengers(const ns::Value& entries);
// The alert of a check-in or seat-change reply that is no result: the
// server's refusal under refusalTitle (its "perrmsg", or kSeatFailedText),
// otherwise 选座失败 with kNoSeatResultText; its delegate is told when closed.
void sayNoSeatResult(const ServerReply& reply, const std::string& refusalTitle,
                     std::weak_ptr<ui::AlertViewDelegate> delegate = {});

// The program's alert; nullopt title: none.
ui::AlertViewPtr alert(std::optional<std::string> title, std::optional<std::string> message,
                       const std::string& button, std::weak_ptr<ui::AlertViewDelegate> delegate = {},
                       const std::vector<std::string>& others = {});

// A reply to a change of the contact list: true when done (its result shows
// as a passing note); otherwise the refusal, or failureText, shows in an alert.
bool contactChangeDone(const ns::Value& reply, const std::string& failureText);

}  // namespace checkinCalls
