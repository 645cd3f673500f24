#pragma once
// What the car screens share: their one road to the request entry (tests
// replace it with a hook), which holds each reply to the session it was asked
// under, the kit's failure alert and its texts, the colours and the small
// text helpers of their replies.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ZelCore/Network/ZelService.h"
#include "app/car/SdlText.h"
#include "ns/Value.h"
#include "services/MySpinServerSDK.h"
#include "cg/Geometry.h"
#include "ui/Color.h"
#include "ui/Label.h"
#include "ui/TextAttributes.h"
#include "ui/View.h"

namespace myspincar {

// {"API": 58, "APIKey": "API_FLIGHTSTATUS_SEARCHBYFLIGHTNOFOSPIN"}.
ns::Value flightStatusApi();

// Asks for a flight's status (API 58, no loading view) by its number, its
// day ("yyyy-MM-dd", sent without the dashes) and its two airports; false
// when the call could not go (no network).
bool askFlightStatus(const std::string& flightNo, std::string date, const std::string& from, const std::string& to,
                     const std::shared_ptr<ZelServiceDelegate>& delegate);

// False when the call could not go (no network). As every call of the phone
// program, a call asked under a session that has ended since (a logout, or
// another account's login) ends as cancelled, so a late reply of the old
// account is neither shown nor stored.
bool invoke(const ns::Value& api, const ns::Value& params, const std::shared_ptr<ZelServiceDelegate>& delegate,
            long loadingType);
using InvokeHook = std::function<void(const ns::Value& api, const ns::Value& params,
                                      const std::shared_ptr<ZelServiceDelegate>& delegate, long loadingType)>;
// Tests: calls go to the hook instead (nullptr restores the request entry).
void setInvokeHook(InvokeHook hook);

// "获取行程失败" with the message and "取消" / "重试", on the head unit.
void showFailureAlert(const std::string& message, std::weak_ptr<myspin::AlertViewDelegate> delegate);
// What the car says when the server gave no reason (under 获取行程失败), and
// when a call got no reply.
inline constexpr const char* kServerBusyText = "服务繁忙，请稍后再试";
inline constexpr const char* kNoNetworkText = "无法连接到网络，请检查手机是否已接入互联网";

// Why a call ended without a reply the car can use, as the car says it: the
// server's own message where its error block gives one; kNoNetworkText when
// no reply came (no connection, or one lost); kServerBusyText when the server
// answered wrongly (a page that is no reply, an empty or cut one, a block
// without a message) or not in time.
std::string failureText(const ZelService& service, const ns::ErrorPtr& error);

// A trip sync's list can be read: a list (empty when nothing changed) whose
// every entry (or its member of that name) is a dictionary naming its flight
// by a text. Anything else is a reply the car cannot use.
bool readableTrips(const ns::Value& list, const char* flightKey, const char* entryKey = nullptr);

// The value as text; "" for none or null. The head unit's own helper, so that
// files built in one batch with the head unit's see one str.
using car_sdl::str;
// The colour of a "#rrggbb" text.
ui::Color hex(const char* text);

// A label of the screens: system font of the size, clear background.
ui::LabelPtr label(const cg::Rect& frame, double fontSize, const ui::Color& color, ui::TextAlignment alignment,
                   const std::string& text = {});
// The framed panel of the screens: "#18191d" with a 2-point "#3a3d50" border, corners of 4.
void framePanel(ui::View& panel);

}  // namespace myspincar
