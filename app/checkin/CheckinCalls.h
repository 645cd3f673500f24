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
// The Wallet pass of an API 83 reply: only with the top-level "code" missing
// or 0 and bytes that make a valid pass; null otherwise.
pk::PassPtr walletPass(const ns::Value& reply);

// The program's alert; nullopt title: none.
ui::AlertViewPtr alert(std::optional<std::string> title, std::optional<std::string> message,
                       const std::string& button, std::weak_ptr<ui::AlertViewDelegate> delegate = {},
                       const std::vector<std::string>& others = {});

// A reply to a change of the contact list: true when done (its result shows
// as a passing note); otherwise the refusal shows in an alert.
bool contactChangeDone(const ns::Value& reply);

}  // namespace checkinCalls
