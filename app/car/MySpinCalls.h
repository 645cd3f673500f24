#pragma once
// What the car screens share: their one road to the request entry (tests
// replace it with a hook), the kit's failure alert, the colours and the
// small text helpers of their replies.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ZelCore/Network/ZelService.h"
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

// False when the call could not go (no network).
bool invoke(const ns::Value& api, const ns::Value& params, const std::shared_ptr<ZelServiceDelegate>& delegate,
            long loadingType);
using InvokeHook = std::function<void(const ns::Value& api, const ns::Value& params,
                                      const std::shared_ptr<ZelServiceDelegate>& delegate, long loadingType)>;
// Tests: calls go to the hook instead (nullptr restores the request entry).
void setInvokeHook(InvokeHook hook);

// "获取行程失败" with the message and "取消" / "重试", on the head unit.
void showFailureAlert(const std::string& message, std::weak_ptr<myspin::AlertViewDelegate> delegate);

// The value as text; "" for none or null.
std::string str(const ns::Value& v);
// The colour of a "#rrggbb" text.
ui::Color hex(const char* text);

// A label of the screens: system font of the size, clear background.
ui::LabelPtr label(const cg::Rect& frame, double fontSize, const ui::Color& color, ui::TextAlignment alignment,
                   const std::string& text = {});
// The framed panel of the screens: "#18191d" with a 2-point "#3a3d50" border, corners of 4.
void framePanel(ui::View& panel);

}  // namespace myspincar
