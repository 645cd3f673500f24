/*
 * Supplies the monitor screens with request descriptors, scaled lengths and fonts, label sizing
 * and a shared screen frame. A descriptor goes from its function into invoke, which hands it on
 * with the parameters and the delegate. The layout side builds up in steps: label makes an unsized
 * label, fit measures it, and the caller then sets its position, as flightBar does for its title
 * and date. tableUnderFlightBar puts that bar on a screen and derives the table's frame from it.
 */
#include "app/ticket_monitor/MonitorCalls.h"

#include <cmath>

#include "ZelCore/Models/ActivityInfo.h"
#include "app/services/ZelRequestHandler.h"
#include "app/storage/AirLine.h"
#include "app/storage/AirLineHelper.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/UIUtils.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "ui/ImageView.h"
#include "ui/StringDrawing.h"

namespace ticket_monitor {

namespace calls_detail {
// The number and the key describe one call together, so they have to be changed as a pair. A new
// dictionary is built on each use.
ns::Value descriptor(long number, const char* key) { return ns::Value::dictionary({{"API", number}, {"APIKey", key}}); }
}  // namespace calls_detail

ns::Value monitorListApi() { return calls_detail::descriptor(86, "API_TICKET_MONITOR_LIST"); }
ns::Value monitorHistoryApi() { return calls_detail::descriptor(87, "API_TICKET_MONITOR_HISTORY"); }
ns::Value monitorRemindApi() { return calls_detail::descriptor(88, "API_TICKET_MONITOR_REMIND"); }
ns::Value monitorRecordApi() { return calls_detail::descriptor(89, "API_TICKET_MONITOR_RECORD"); }
ns::Value ticketVerifyApi() { return calls_detail::descriptor(90, "API_TICKET_VERIFY"); }
ns::Value noteVerifyApi() { return calls_detail::descriptor(91, "API_NOTE_VERIFY"); }
ns::Value certificateApi() { return calls_detail::descriptor(93, "API_TICKT_CERTIFICATE"); }
ns::Value certificateMailApi() { return calls_detail::descriptor(94, "API_TICKT_SENDCERTIFICATEEMAIL"); }
ns::Value searchByFlightNoApi() { return calls_detail::descriptor(59, "API_FLIGHTSTATUS_NEWSEARCHBYFLIGHTNO"); }
ns::Value validateTripApi() { return calls_detail::descriptor(95, "API_VALIDATETRIP"); }

bool invoke(const ns::Value& api, const ns::Value& params, const std::shared_ptr<ZelServiceDelegate>& delegate,
            long loadingType) {
    return ZelRequestHandler::invoke(api, params, delegate, loadingType);
}

double s(double length) { return ZelScreenMetrics::length375(length); }
ui::FontPtr font(double size) { return ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize375(size)); }
// The two axes have separate factors, so a square needs the same one for both sides, or it
// stretches when the factors differ.
double sx(double length) { return length * ZelScreenMetrics::scaleX(); }
double sy(double length) { return length * ZelScreenMetrics::scaleY(); }
ui::FontPtr font320(double size) { return ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(size)); }

// Only the width limits the text: the height is passed as 0 and the measured one is returned. The
// result matches a label only if that label uses the same font and width.
double textHeight(const std::string& text, const ui::FontPtr& f, double width) {
    ui::TextAttributes attributes;
    attributes.font = f;
    return ui::boundingRectWithSize(text, {width, 0}, ui::StringDrawingUsesLineFragmentOrigin, attributes).size.height;
}

// The origin stays where it was, so callers centre or right-align after this call, once the size
// is known.
void fit(ui::Label& l) {
    cg::Rect f = l.frame();
    // The old width is read as the wrapping limit before the assignment replaces the size.
    f.size = l.numberOfLines() == 1 ? l.sizeThatFits({0, 0}) : l.sizeThatFits({f.size.width, 0});
    // Wrapped text may need less than the given width, and the label then keeps the old one: at
    // 295 wide with text needing 120, it stays 295. The old frame can still be read here because
    // setFrame comes last.
    if (l.numberOfLines() != 1 && f.size.width < l.frame().size.width) f.size.width = l.frame().size.width;
    l.setFrame(f);
}

void plainRow(ZelBaseTableCell& cell) {
    cell.setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell.contentView()->setBackgroundColor(ui::Color::whiteColor());
    // Line and arrow may both be null, so each is checked before it is hidden.
    if (cell.line()) cell.line()->setHidden(true);
    if (cell.arrowImg()) cell.arrowImg()->setHidden(true);
}

ui::LabelPtr label(const std::string& text, const ui::FontPtr& f, const std::string& hexColor) {
    auto l = ui::Label::create();
    l->setBackgroundColor(ui::Color::clearColor());
    l->setFont(f);
    l->setTextColor(qorinColor::hexColor(hexColor));
    l->setText(text);
    return l;
}

// The first two characters serve as the airline code: "CA1234" looks up "CA" and gives the name, a
// space and "CA1234". A shorter number skips the lookup, and an airline found without a name
// counts as not found.
std::string flightTitle(const std::string& flightNo) {
    std::string name;
    if (flightNo.size() >= 2)
        if (auto airline = AirLineHelper().queryByNameOrCode(flightNo.substr(0, 2)); airline && airline->name)
            name = *airline->name;
    return name.empty() ? flightNo : name + " " + flightNo;
}

// Both callbacks are weak, so the table does not keep the screen that owns it alive.
std::shared_ptr<ui::TableView> tableUnderFlightBar(ui::ViewController& screen,
                                                   const std::shared_ptr<ActivityInfo>& trip,
                                                   std::weak_ptr<ui::TableViewDataSource> dataSource,
                                                   std::weak_ptr<ui::TableViewDelegate> delegate) {
    auto bar = flightBar(trip);
    screen.view()->addSubview(bar);
    auto table = ui::TableView::create();
    // The bar's 54 points and the gap of 7 make the 61 taken off the height, so a change to either
    // must be made in both places.
    table->initWithFrame({0, bar->frame().maxY() + s(7), ZelScreenMetrics::screenWidth(),
                          ZelExtend::clientRect(screen).size.height - s(61)},
                         ui::TableViewStyle::Plain);
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table->setBackgroundColor(ui::Color::clearColor());
    table->setDelegate(std::move(delegate));
    table->setDataSource(std::move(dataSource));
    screen.view()->addSubview(table);
    return table;
}

// A null trip gives empty texts and a logo view without an image; the bar keeps its height, so the
// layout below does not move.
ui::ViewPtr flightBar(const std::shared_ptr<ActivityInfo>& trip) {
    const double W = ZelScreenMetrics::screenWidth();
    const std::string no = trip ? str(trip->flightNo()) : std::string();
    auto bar = ui::View::create();
    bar->setFrame({0, 0, W, s(54)});
    bar->setBackgroundColor(ui::Color::whiteColor());
    auto logo = ui::ImageView::create();
    logo->setFrame({s(20), (s(54) - s(16)) / 2, s(16), s(16)});
    logo->setBackgroundColor(ui::Color::clearColor());
    // The logo images are named by the two-character airline code, the same prefix flightTitle
    // looks up.
    if (no.size() >= 2) logo->setImage(ui::Image::imageNamed(no.substr(0, 2)));
    bar->addSubview(logo);
    auto title = label(flightTitle(no), font(17), "5e5e5e");
    fit(*title);
    // The left edge is 20 + 16 + 20 = 56 design points, and 27 is half the bar's height, so the
    // text is centred on it.
    title->setFrame({logo->frame().maxX() + s(20), s(27) - title->frame().size.height / 2, title->frame().size.width,
                     title->frame().size.height});
    bar->addSubview(title);
    auto date = label(trip ? str(trip->deptFlightDate()) : std::string(), font(13), "9f9f9f");
    fit(*date);
    // The right edge stays 20 points from the screen's edge whatever the date's length, which is
    // why the fitted width is needed first.
    date->setFrame({W - s(20) - date->frame().size.width, s(27) - date->frame().size.height / 2,
                    date->frame().size.width, date->frame().size.height});
    bar->addSubview(date);
    return bar;
}

void alert(const std::string& title, const std::string& message, const std::string& button) {
    // Empty strings become nullopt, so the alert gets no title or message instead of a blank one.
    // The button text is passed on even when empty.
    UIAlertViewUtil::showAlertViewWithTitle(title.empty() ? std::nullopt : std::optional<std::string>(title),
                                            message.empty() ? std::nullopt : std::optional<std::string>(message), {},
                                            button);
}

}  // namespace ticket_monitor
