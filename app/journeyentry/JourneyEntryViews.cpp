/*
 * Builds controls and does small conversions for the trip-adding screens. The builders create a
 * control, wire its callbacks and return it or place it in the caller's form; the converters turn
 * dates, reply values and airport names into plain strings. Null and absent reply values pass
 * through text(), which makes them empty strings, so legData and failureText need only test for
 * empty. Nothing is kept between calls.
 */
#include "app/journeyentry/JourneyEntryViews.h"

#include <algorithm>
#include <cctype>

#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "ZelCore/Models/ServerReply.h"
#include "app/storage/AirLine.h"
#include "app/storage/CityHelper.h"
#include "app/storage/LocalDataManager.h"
#include "app/tools/ActivitiesWebViewController.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIUtils.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelFormViewController.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "app/widgets/RoundRectTitleButton.h"
#include "app/widgets/SingleSelectBar.h"
#include "app/widgets/TevraActionSheet.h"
#include "app/widgets/ZelInputView.h"
#include "ns/DateFormatter.h"
#include "ns/Settings.h"
#include "ns/String.h"
#include "ui/NavigationController.h"
#include "ui/TapGestureRecognizer.h"

namespace journey_entry {

// The link is a label, so touch is switched on by hand and a tap recognizer carries onTap. An
// empty onTap is allowed; the tap then does nothing.
ui::LabelPtr helpLink(const cg::Rect& frame, const std::string& text, std::function<void()> onTap) {
    auto link = ui::Label::createWithFrame(frame);
    link->setBackgroundColor(ui::Color::clearColor());
    ui::TextAttributes attributes;
    attributes.font = ui::Font::systemFontOfSize(14);
    attributes.foregroundColor = qorinColor::hexColor("#4ca920");
    attributes.underlineStyle = ui::UnderlineStyleSingle;
    link->setAttributedText(ui::AttributedString(text, attributes));
    link->setUserInteractionEnabled(true);
    link->addGestureRecognizer(ui::TapGestureRecognizer::createWithAction<ui::TapGestureRecognizer>(
        [onTap = std::move(onTap)](ui::GestureRecognizer&) {
            if (onTap) onTap();
        }));
    return link;
}

// Host and path are joined as they are, so the slash between them has to come from one of the two.
void openHelpPage(ui::ViewController& from, const std::string& path, const std::string& title) {
    const std::string url = ns::Settings::shared()->string("api.webHost") + path;
    auto page = CommonWebview::createWithUrl<ActivitiesWebViewController>(url, "");
    if (!page) return;
    page->setTitle(title);
    push(from, page);
}

void alert(const std::string& message) { UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, message, {}, "确定"); }

// Does nothing when from has no navigation controller or screen is null, so callers need not check
// first.
void push(ui::ViewController& from, const ui::ViewControllerPtr& screen) {
    if (auto* nav = from.navigationController(); nav && screen) nav->pushViewController(screen, true);
}

// The 8-point caps keep the image's corners unstretched. Both states share one image, so a press
// does not swap the background. Without the image the button still gets its frame and title.
ui::ButtonPtr submitButton(const cg::Rect& frame, const std::string& title) {
    auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
    b->setFrame(frame);
    auto background = ui::Image::imageNamed("status_submit_button.png");
    if (background) background = background->resizableImageWithCapInsets({8, 8, 8, 8});
    b->setBackgroundImage(background, ui::ControlStateNormal);
    b->setBackgroundImage(background, ui::ControlStateHighlighted);
    b->setTitle(title, ui::ControlStateNormal);
    b->setTitleShadowColor(ui::Color::grayColor(), ui::ControlStateNormal);
    b->titleLabel()->setShadowOffset({0, -1});
    return b;
}

// 5 March 2024 gives "2024/03/" and "05"; the slash after the month belongs to the first part.
void showDate(SingleSelectBar& bar, ns::Date date) {
    bar.setContent(ns::formatDate(date, "yyyy/MM/"));
    bar.setSubContent(ns::formatDate(date, "dd"));
}

// Formatting without hours and reading back drops the time of day: 14:20 on 5 March 2024 becomes
// "20240305", then 00:00 of that day. If the reading fails, the result is the present moment, time
// included.
ns::Date today() {
    const std::string day = ns::formatDate(ns::Date::now(), "yyyyMMdd");
    return ns::parseDate(day, "yyyyMMdd").value_or(ns::Date::now());
}

// "CA1234" is looked up as "CA". The length check comes before the cut, so "C" or an empty number
// gives "" without a lookup.
std::string airlineName(const std::string& flightNo) {
    if (ns::utf16Length(flightNo) < 2) return std::string();
    auto airline = LocalDataManager::getAirlineByCodeOrName(ns::substringToIndex(flightNo, 2));
    return airline && airline->name ? *airline->name : std::string();
}

// Only the ticket line and the input row are returned; the other controls stay reachable through
// the form alone. The button keeps 60 points free on each side, so it is 255 wide on a 375-point
// screen.
OrderForm buildOrderForm(ZelFormViewController& form, const std::string& ticketNumber, std::function<void()> onHelp,
                         std::function<void()> onNext) {
    const double W = ZelScreenMetrics::screenWidth();
    OrderForm out;
    out.contentLabel =
        UIUtils::getLabel({30, 10, W, 28}, ui::Font::systemFontOfSize(14), qorinColor::hexColor("#454545"),
                          ui::TextAlignment::Left, "电子客票号   " + ticketNumber);
    form.addSubView(out.contentLabel);
    form.addSubView(UIUtils::getLabel({30, 41, W, 28}, ui::Font::systemFontOfSize(14), qorinColor::hexColor("#454545"),
                                      ui::TextAlignment::Left, "该行程需要输入订单号/PNR号"));
    auto row = ZelInputView::createWithFrame({0, 74, W, 49});
    row->setBackgroundColor(ui::Color::whiteColor());
    row->titleLabel()->setText("订单号");
    row->titleLabel()->setTextAlignment(ui::TextAlignment::Left);
    row->setTitlePos(30);
    row->setTextPos(110);
    row->textField()->setPlaceholder("请输入6位订单号/PNR号");
    row->textField()->setKeyboardType(ui::KeyboardType::Default);
    row->textField()->setReturnKeyType(ui::ReturnKeyType::Done);
    row->arrowImageView()->setHidden(true);
    form.addSubView(row);
    form.mutableAryTextField().push_back(row->textField());
    out.orderInputView = row;
    form.addSubView(helpLink({30, 153, 300, 15}, "订单号/PNR是什么", std::move(onHelp)));
    auto next = RoundRectTitleButton::createWithFrame({60, 253, W - 120, 39});
    next->setTitle(std::string("下一步"), ui::ControlStateNormal);
    zelAddAction(*next, [onNext = std::move(onNext)](ui::Control&) {
        if (onNext) onNext();
    });
    form.addSubView(next);
    return out;
}

// The data source needs its rows ready before this call, because the picker is reloaded here. The
// delegates are weak, so neither sheet nor picker owns the screen.
LegSheet showLegSheet(ui::View& view, std::weak_ptr<ITevraActionDelegate> sheetDelegate,
                      std::weak_ptr<ui::PickerViewDelegate> delegate,
                      std::weak_ptr<ui::PickerViewDataSource> dataSource) {
    LegSheet out;
    out.sheet = TevraActionSheet::createWithHeight(284, "航班", nullptr);
    out.sheet->setDelegate(std::move(sheetDelegate));
    out.picker = ui::PickerView::createWithFrame(AdaptiveRectMake(0, 0, 320, 80));
    out.picker->setShowsSelectionIndicator(true);
    out.picker->setDelegate(std::move(delegate));
    out.picker->setDataSource(std::move(dataSource));
    out.picker->reloadAllComponents();
    out.sheet->view()->addSubview(out.picker);
    out.sheet->showInView(view.superview() ? *view.superview() : view);
    return out;
}

// Values go in as strings, and an empty one is left out just like a null one: a leg with only
// flight number "CA1234" yields the single member "pflycode".
ns::Value legData(const FlightStatusInfoModel& leg) {
    ns::Value d = ns::Value::emptyDictionary();
    const std::pair<const char*, const ns::Value*> members[] = {{"pflycode", &leg.flightNo()},
                                                                {"pairport1", &leg.deptAirportName()},
                                                                {"pairport2", &leg.destAirportName()},
                                                                {"pplantime1", &leg.std()},
                                                                {"pplantime2", &leg.sta()},
                                                                {"pdate1", &leg.deptFlightDate()}};
    for (const auto& [key, value] : members)
        if (!text(*value).empty()) d.set(key, text(*value));
    return d;
}

// The order of the tests matters: a known code wins, then whatever looks like a code, and only the
// rest is searched as a full name and after that as a short one. "北京首都" is 12 bytes in UTF-8, so
// it fails the 3-to-4-byte test and reaches the name lookups; an unknown "XYZ" returns before
// them.
Airport airportOf(const std::string& value) {
    if (value.empty()) return {};
    if (auto name = LocalDataManager::getAirportNameByCode(value)) return {value, *name};
    // A code the table does not know is still sent, and shows no name.
    const bool codeLike = value.size() >= 3 && value.size() <= 4 &&
                          std::all_of(value.begin(), value.end(), [](unsigned char c) { return std::isalnum(c); });
    if (codeLike) return {value, ""};
    auto code = LocalDataManager::getAirportCodeByName(value);
    if (!code) code = CityHelper().findAirportCodeByShortName(value);
    return {code.value_or(""), value};
}

// A missing city leaves its side empty: without an arrival city the row reads "北京-".
std::string legTitle(const FlightStatusInfoModel& leg) { return text(leg.deptCity()) + "-" + text(leg.destCity()); }

std::string text(const ns::Value& value) {
    return value.isNil() || !value.exists() ? std::string() : value.stringValue();
}

// A reply may succeed and still say why no trip was added, so the outcome decides where "desc" is
// looked up. An empty "desc" counts as none.
std::string failureText(const ServerReply& reply, const std::string& fallback) {
    const std::string desc = text((reply.succeeded() ? reply.success() : reply.refusalReasons())["desc"]);
    return desc.empty() ? reply.message(fallback) : desc;
}

}  // namespace journey_entry
