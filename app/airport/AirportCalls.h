#pragma once
// What the airport pages share: the one road to the request entry (tests
// replace it with a hook), the reply checks, the loading display, alerts,
// dialling after the "拨打电话" question, the current airport kept under
// "historyAirport", and screens of other subsystems made by class name.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ZelCore/Network/ZelService.h"
#include "ns/Value.h"
#include "ui/SegmentedControl.h"

class ServerReply;
namespace cg {
struct Rect;
}
namespace ui {
class Label;
class TableView;
class TableViewDataSource;
class TableViewDelegate;
class View;
class ViewController;
}

namespace airport {

ns::Value api(long number, const char* key);

// False when the request entry refused the call unsent (no network).
bool invoke(const ns::Value& api, const ns::Value& params, const std::shared_ptr<ZelServiceDelegate>& delegate,
            long loadingType);
using InvokeHook = std::function<void(const ns::Value& api, const ns::Value& params,
                                      const std::shared_ptr<ZelServiceDelegate>& delegate, long loadingType)>;
// Tests: calls go to the hook instead (nullptr restores the request entry).
void setInvokeHook(InvokeHook hook);

// The loading display of a call: shown at its start; hidden at its end,
// the overlay for styles other than 0, else only the activity indicator.
void startLoading(const std::shared_ptr<ZelService>& service);
void endLoading(const std::shared_ptr<ZelService>& service);

// A call that failed, or whose reply could not be read: a two-second notice
// says so, so that an empty page is not read as "nothing there".
inline constexpr const char* kFetchFailedNotice = "数据获取失败";
void fetchFailed();
// The same for a reply that is no success, with the server's message when
// it refused with one.
void fetchFailed(const ServerReply& reply);

// A modal alert with one button; an empty title shows none.
void alert(const std::string& title, const std::string& message, const std::string& button = "确定");
// "拨打电话" with the number; "确定" opens "tel://" and the number when it is
// one (digits, blanks, + - * #), else the notice says it can't be dialled.
inline constexpr const char* kNoNumberNotice = "抱歉，该号码无法拨打!";
void askToDial(const std::string& number);

// A label on a clear background, in the system font of a size of the
// 320-point design and the colour of a hexadecimal text.
std::shared_ptr<ui::Label> makeLabel(const cg::Rect& frame, double fontSize320, const char* colour);
// A plain table on the screen background without separators.
std::shared_ptr<ui::TableView> makePlainTable(const cg::Rect& frame,
                                              const std::shared_ptr<ui::TableViewDataSource>& dataSource,
                                              const std::shared_ptr<ui::TableViewDelegate>& delegate);

// A one-line label sized to its whole text (sizeToFit keeps the width it had).
void fitLabel(ui::View& label);

// The value as text: "" for none and null, numbers written out.
std::string text(const ns::Value& v);

// The current airport of the airport pages (none when nothing is stored).
std::optional<std::string> storedAirport();
void storeAirport(const std::string& code);
// The code when the local airport table names it, else "PEK".
std::string knownAirportOr(const std::optional<std::string>& code);
std::string airportName(const std::string& code);

// The weather picture of a weather text, "newaiport_weather_<kind><suffix>"
// ("_small" or "_big"): the first of 雪 霾 雷 雨 阴 云 沙 the text holds decides,
// the sun without any of them.
std::string weatherImageName(const std::string& weather, const std::string& suffix);

// A screen of another folder by class name with its inputs set by key; a
// placeholder titled after the class's purpose while the class is missing.
std::shared_ptr<ui::ViewController> makeScreen(const std::string& className, const ns::Value& inputs = ns::Value(),
                                               const std::string& placeholderTitle = "");
void push(ui::ViewController& from, const std::shared_ptr<ui::ViewController>& screen);

// The member gets the control at each change of its selected segment; the
// target is held weakly.
template <class T>
void onSegmentChange(ui::SegmentedControl& control, const std::shared_ptr<T>& target,
                     void (T::*member)(ui::SegmentedControl&)) {
    std::weak_ptr<T> weak = target;
    control.addTarget(
        [weak, member](ui::Control& c) {
            auto t = weak.lock();
            if (auto* seg = dynamic_cast<ui::SegmentedControl*>(&c); t && seg) ((*t).*member)(*seg);
        },
        ui::ControlEventValueChanged);
}

}  // namespace airport
