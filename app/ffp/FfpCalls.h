#pragma once
// The frequent-flyer screens' server calls and their shared reactions: the
// call descriptors, the reply's parts, the one-button alerts, and what each
// card list does with a card's status code.

#include <memory>
#include <optional>
#include <string>

#include "ZelCore/Network/ZelService.h"
#include "app/ffp/UserFfp.h"
#include "ns/Value.h"
#include "ui/ViewController.h"

class ServerReply;

namespace ffpCalls {

// API numbers of the calls.
inline constexpr int kAddFfp = 263, kAddFfpSyn = 264, kUpdateFfp = 265, kUpdateFfpSet = 266, kTypeList = 267,
                     kDeleteFfp = 268, kFfpList = 269, kFfpMile = 270, kFfpMileSyn = 271, kSetPassword = 273,
                     kAirportList = 274, kCheckinFfps = 210, kPictureCode = 275, kPrivilege = 276, kMakeUp = 277,
                     kAutoMakeUp = 278, kMileageList = 279, kMakeUpList = 280;

// {"API": number, "APIKey": the API table's name}.
ns::Value api(int number);
// Sends through the request entry; false when refused for want of a network.
bool send(int number, const ns::Value& params, const std::shared_ptr<ZelServiceDelegate>& delegate, long loadingType);

// An alert without title and with the single button "确定".
void alert(const std::string& message);
// Whether the reply failed (no code, a refusal, no data: ServerReply); the
// alert has then said the server's "perrmsg", or failureText.
bool failedWithAlert(const ServerReply& reply, const std::string& failureText);
// The "status" of a reply's data as a code (reply_values::code).
std::optional<long long> status(const ns::Value& data);
// A delete reply (API 268): true when the card went ("status" 1); the
// server's refusal or "删除失败，请稍后再试" shows otherwise.
bool cardDeleted(const ns::Value& reply);
// The data of a card-list reply (API 269) that succeeded with its "list" a
// list of cards, each with its "ffpId"; otherwise nullopt, after a notice
// said the server's "perrmsg", or kListFailedText, which *failure then
// holds: the cards on show stay, a failure is no empty list.
std::optional<ns::Value> cardListData(const ns::Value& reply, std::string* failure = nullptr);
inline constexpr const char* kListFailedText = "常客卡获取失败，请稍后再试";
// The data of a miles reply (APIs 270, 271) that succeeded with a "status";
// otherwise nullopt, after the alert said the server's "perrmsg", or
// 里程更新失败，请稍后再试.
std::optional<ns::Value> milesData(const ns::Value& reply);

// What a tap on a card's status control does, by list.
enum class Reaction {
    Nothing,
    LogQuerying,        // the card is being updated: only logged
    AskMiles,           // refresh the miles
    AskMilesQuerying,   // show "查询中..." first
    AskMilesCodeError,  // show "验证码错误" first
    Password,           // the card password form
    PictureCode,        // the picture-code dialog
    OpenCard,           // the card's page
    ConfirmDelete,      // ask, then delete
};
// The card list of function 1032.
Reaction cardListReaction(long status);
// The account centre's card list.
Reaction accountListReaction(long status);
// The card pager's status button (status 10 asks before it deletes).
Reaction pagerReaction(long status);
// The pager's status button title for the card.
std::string pagerButtonTitle(const UserFfp& card);
// The account list's strip colour: grey for 1, 2, 4 and 6, red otherwise.
const char* stripColour(long status);

// The card's page: FfpDetailViewController or FfpCardInfoViewController by
// the card's isNewVersion, given the card; null without one.
ui::ViewControllerPtr makeCardPage(const UserFfpPtr& card);

}  // namespace ffpCalls
