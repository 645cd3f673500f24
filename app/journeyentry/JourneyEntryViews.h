#pragma once
// Small pieces the trip-adding screens share: the underlined help link that
// opens a page of the product's web site, the plain alert with "确定", and
// the push of a screen on the caller's stack. Main thread.

#include <functional>
#include <memory>
#include <string>

#include "cg/Geometry.h"
#include "ns/Date.h"
#include "ns/Value.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/PickerView.h"
#include "ui/View.h"
#include "ui/ViewController.h"

class SingleSelectBar;
class TevraActionSheet;
class ITevraActionDelegate;
class ZelFormViewController;
class ZelInputView;
class FlightStatusInfoModel;
class ServerReply;

namespace journey_entry {

// An underlined one-line link in "#4ca920" that calls onTap on one tap.
ui::LabelPtr helpLink(const cg::Rect& frame, const std::string& text, std::function<void()> onTap);
// Pushes the web page at path of the product's web host, titled title.
void openHelpPage(ui::ViewController& from, const std::string& path, const std::string& title);
// An alert without title and the single button "确定".
void alert(const std::string& message);
// Pushes screen on from's navigation stack, animated.
void push(ui::ViewController& from, const ui::ViewControllerPtr& screen);
// The green "下一步"-style button on "status_submit_button.png".
ui::ButtonPtr submitButton(const cg::Rect& frame, const std::string& title);
// Shows the day on a date row: "yyyy/MM/" and "dd".
void showDate(SingleSelectBar& bar, ns::Date date);
// Today at midnight (today's "yyyyMMdd" read back).
ns::Date today();
// The airline's name for the first two characters of a flight number ("" when unknown).
std::string airlineName(const std::string& flightNo);
// An airport as a leg names it: some flight replies give its code, others
// its name in full or in the short form "北京首都". The code goes to the
// server, the name on the screen; an unknown code has no name, an unknown
// name no code.
struct Airport {
    std::string code, name;
};
Airport airportOf(const std::string& codeOrName);
// The order-number form of the booking-reference steps: the e-ticket line,
// the hint, the "订单号" row, the help link and "下一步", in plain points.
struct OrderForm {
    ui::LabelPtr contentLabel;
    std::shared_ptr<ZelInputView> orderInputView;
};
OrderForm buildOrderForm(ZelFormViewController& form, const std::string& ticketNumber, std::function<void()> onHelp,
                         std::function<void()> onNext);
// The one-column leg chooser "航班" over the superview of owner's view; the
// owner is the picker's delegate and data source and the sheet's delegate.
struct LegSheet {
    std::shared_ptr<TevraActionSheet> sheet;
    std::shared_ptr<ui::PickerView> picker;
};
LegSheet showLegSheet(ui::View& view, std::weak_ptr<ITevraActionDelegate> sheetDelegate,
                      std::weak_ptr<ui::PickerViewDelegate> delegate,
                      std::weak_ptr<ui::PickerViewDataSource> dataSource);
template <class Owner>
LegSheet showLegSheet(const std::shared_ptr<Owner>& owner) {
    return showLegSheet(*owner->view(), std::weak_ptr<ITevraActionDelegate>(owner),
                        std::weak_ptr<ui::PickerViewDelegate>(owner), std::weak_ptr<ui::PickerViewDataSource>(owner));
}
// The proof step's flight members of a leg: "pflycode", "pairport1",
// "pairport2", "pplantime1", "pplantime2", "pdate1"; what the leg lacks
// stays out.
ns::Value legData(const FlightStatusInfoModel& leg);
// A leg's row in the chooser: "departure city-arrival city".
std::string legTitle(const FlightStatusInfoModel& leg);
// The text of a reply member ("" when absent or null).
std::string text(const ns::Value& value);
inline constexpr const char* kAddFailedText = "行程添加失败，请稍后再试";
// Why a trip was not added: the "desc" of the reply's success or of its
// refusal, else the server's "perrmsg" of a refusal, else fallback.
std::string failureText(const ServerReply& reply, const std::string& fallback);

}  // namespace journey_entry
