/*
 * Builds the small views the game screens are made of, and turns replies and local table entries
 * into what those screens show. Nothing here keeps state between calls: a new view goes back to
 * the caller, who places it in a parent. The two reply readers wrap the raw value or take a
 * ServerReply, tell the user the outcome themselves and return a bool to branch on. Their senses
 * are opposite: failedWithAlert is true for a failure, betPlaced for a success.
 */
#include "app/games/GamesViews.h"

#include <algorithm>
#include <cmath>

#include "ZelCore/Models/ReplyValues.h"
#include "ZelCore/Models/ServerReply.h"
#include "app/games/GameModels.h"
#include "app/shell/FunctionProxy.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/CustomAlertView.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelBaseTableCell.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "ns/String.h"
#include "ui/Font.h"
#include "ui/StringDrawing.h"
#include "ui/ImageView.h"

namespace gamesViews {

ui::LabelPtr label(const cg::Rect& frame, double fontSize, std::string_view colour, std::string text,
                   ui::TextAlignment alignment) {
    auto l = ui::Label::createWithFrame(frame);
    l->setFont(ui::Font::systemFontOfSize(fontSize));
    l->setTextColor(qorinColor::hexColor(colour));
    l->setBackgroundColor(ui::Color::clearColor());
    l->setTextAlignment(alignment);
    l->setText(std::move(text));
    return l;
}

ui::ViewPtr rule(const cg::Rect& frame, std::string_view colour) {
    auto v = ui::View::createWithFrame(frame);
    v->setBackgroundColor(qorinColor::hexColor(colour));
    return v;
}

ui::ButtonPtr clearButton(const cg::Rect& frame) {
    auto b = ui::Button::buttonWithType<ui::Button>(ui::ButtonType::Custom);
    b->setFrame(frame);
    b->setBackgroundColor(ui::Color::clearColor());
    return b;
}

ui::ImageViewPtr picture(const cg::Rect& frame, std::string_view name) {
    auto v = ui::ImageView::createWithFrame(frame);
    v->setImage(ui::Image::imageNamed(name));
    return v;
}

// Counted in bytes: "CA1234" gives "CA" and "C" gives "", which the lookups below answer without a
// search.
std::string airlineCode(std::string_view flightNo) {
    return flightNo.size() >= 2 ? std::string(flightNo.substr(0, 2)) : std::string();
}

std::string airlineName(std::string_view code) {
    if (code.empty()) return {};
    auto airline = LocalDataManager::getAirlineByCodeOrName(code);
    // The airline and its name can each be missing, so both are tested before the name is read.
    return airline && airline->name ? *airline->name : std::string();
}

ui::ImagePtr airlineLogo(std::string_view code) { return code.empty() ? nullptr : ui::Image::imageNamed(code); }

std::string airportName(std::string_view code) {
    if (code.empty()) return {};
    return LocalDataManager::getAirportNameByCode(code).value_or("");
}

double s375() { return ZelScreenMetrics::length375(1); }
double f375(double size) { return ZelScreenMetrics::fontSize375(size); }

// The pointer is borrowed from the cell and must not be kept beyond it.
ui::View* plainRow(ZelBaseTableCell& cell) {
    cell.setBackgroundColor(ui::Color::whiteColor());
    cell.contentView()->setBackgroundColor(ui::Color::whiteColor());
    cell.titleLabel()->setHidden(true);
    cell.arrowImg()->setHidden(true);
    if (cell.line()) cell.line()->setHidden(true);
    return cell.contentView().get();
}

ns::Value flightParameters(const FlightInfoModel& f) {
    ns::Value params = ns::Value::emptyDictionary();
    if (f.issueId != 0) params.set("issueId", std::to_string(f.issueId));
    // Pointers to the record's own strings, valid because f outlives the call; a string is read
    // only when its turn comes in the loop.
    const std::pair<const char*, const std::string*> fields[] = {
        {"flightNo", &f.flightNo}, {"deptFlightDate", &f.deptFlightDate}, {"deptAirportCode", &f.deptAirportCode},
        {"destAirportCode", &f.destAirportCode}, {"deptCity", &f.deptCity}, {"destCity", &f.destCity},
        {"std", &f.std}, {"sta", &f.sta}};
    for (const auto& [key, value] : fields)
        if (!value->empty()) params.set(key, *value);
    return params;
}

// The screen and its header record are found by class name and filled by key, so the compiler does
// not notice a name that no longer matches. Without the record's class the screen is still
// returned, just with no "statusInfo" set.
ui::ViewControllerPtr punctualityScreen(const std::shared_ptr<FlightInfoModel>& flight) {
    if (!flight) return nullptr;
    auto screen = FunctionProxy::makeScreen("PunctualViewController");
    if (!screen) return nullptr;
    screen->setValueForKey("flightModel", ns::Value(std::static_pointer_cast<ns::Object>(flight)));
    if (const ns::Class* cls = ns::Class::named("FlightStatusInfoModel")) {
        if (auto info = cls->createInstance()) {
            info->setValueForKey("deptAirportName", ns::Value(flight->deptCity));
            info->setValueForKey("destAirportName", ns::Value(flight->destCity));
            info->setValueForKey("flightNo", ns::Value(flight->flightNo));
            info->setValueForKey("deptFlightDate", ns::Value(flight->deptFlightDate));
            screen->setValueForKey("statusInfo", ns::Value(info));
        }
    }
    return screen;
}

// Null, arrays and dictionaries read as 0 instead of being converted.
double number(const ns::Value& v) {
    if (v.isNumber() || v.isString()) return v.doubleValue();
    return 0;
}

void fitInto(ui::View& view, const cg::Rect& box) {
    const cg::Size size = view.bounds().size;
    // A view without width or height would make the ratios below divide by zero, so it keeps its
    // transform and place.
    if (size.width <= 0 || size.height <= 0) return;
    // The smaller ratio keeps the proportions, and the 1.0 stops any enlarging. A 200 by 50 view
    // in a 100 by 40 box gets min(1, 0.5, 0.8) = 0.5 and shows as 100 by 25.
    const double k = std::min({1.0, box.size.width / size.width, box.size.height / size.height});
    view.setTransform(cg::AffineTransform::makeScale(k, k));
    view.setCenter({box.midX(), box.midY()});
}

std::string nameThenNumber(const std::string& name, const std::string& number, const ui::Font& font,
                           double width) {
    const auto fits = [&](const std::string& t) { return ui::sizeWithFont(t, font).width <= width; };
    if (name.empty()) return number;
    if (const std::string whole = name + " " + number; fits(whole)) return whole;
    // One UTF-16 unit fewer in each round, so the first cut that fits is the longest. A name of
    // four units is tried with 3, 2 and 1; a name of one unit gets no round. The number alone is
    // the last resort and is returned even when it is wider than the width.
    for (std::size_t keep = ns::utf16Length(name); keep-- > 1;)
        if (std::string cut = ns::utf16Substring(name, 0, keep) + "… " + number; fits(cut)) return cut;
    return number;
}

bool betPlaced(const ns::Value& reply) {
    const ServerReply r(reply);
    const ns::Value& data = r.success();
    // The request and the bet are judged separately: a succeeded reply whose "betStatus" is not 0
    // is still a refusal, with its reason in the same data.
    if (!r.succeeded() || reply_values::code(data["betStatus"]) != 0) {
        // A refused bet gives its reason as a declined one does.
        const std::string reason = text((r.succeeded() ? data : r.refusalReasons())["betDesc"]);
        UIAlertViewUtil::showAlertViewWithTitle(std::string("投注失败"), reason.empty() ? r.message() : reason, {},
                                                "确定", {});
        return false;
    }
    CustomAlertView::getInstance()->show(text(data["betDesc"]));
    return true;
}

// A success has no side effect, so a reply handler can use this as its first guard and simply
// return on true.
bool failedWithAlert(const ServerReply& reply, const std::string& failure) {
    if (reply.succeeded()) return false;
    const std::string reason = text(reply.refusalReasons()["desc"]);
    UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, reason.empty() ? reply.message(failure) : reason, {}, "确定",
                                            {});
    return true;
}

}  // namespace gamesViews
