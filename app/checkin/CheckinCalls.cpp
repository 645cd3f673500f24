#include "app/checkin/CheckinCalls.h"

#include "ZelCore/Models/BaseResponse.h"
#include "ZelCore/Models/ReplyValues.h"
#include "ZelCore/Network/ApiNumbers.h"
#include "app/services/ZelRequestHandler.h"
#include "app/uifoundation/CustomAlertView.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "ui/Application.h"

namespace checkinCalls {

ns::Value api(int number) {
    return ns::Value::dictionary({{"API", number}, {"APIKey", std::string(ZelApi::nameForNumber(number))}});
}

bool send(int number, const ns::Value& params, const std::shared_ptr<ZelServiceDelegate>& delegate) {
    return ZelRequestHandler::invoke(api(number), params, delegate, 2);
}

long perrcode(const ns::Value& reply) { return BaseResponse::perrcodeOf(reply["presp"]["perrcode"]); }
std::string perrmsg(const ns::Value& reply) { return text(reply["presp"]["perrmsg"]); }
const ns::Value& pdata(const ns::Value& reply) { return reply["presp"]["pdata"]; }

long integer(const ns::Value& v) {
    if (v.isNumber() || v.isString()) return static_cast<long>(v.integerValue());
    return 0;
}

std::string text(const ns::Value& v) {
    if (v.isString() || v.isNumber()) return v.stringValue();
    return std::string();
}

ui::AlertViewPtr alert(std::optional<std::string> title, std::optional<std::string> message,
                       const std::string& button, std::weak_ptr<ui::AlertViewDelegate> delegate,
                       const std::vector<std::string>& others) {
    return UIAlertViewUtil::showAlertViewWithTitle(std::move(title), std::move(message), std::move(delegate), button,
                                                   others);
}

ns::Data bytes(const ns::Value& array) {
    ns::Data data;
    if (!array.isArray()) return data;
    data.reserve(array.count());
    for (const auto& b : array.asArray()) data.push_back(static_cast<std::uint8_t>(b.longLongValue() & 0xff));
    return data;
}

ui::ImagePtr imageFromBytes(const ns::Value& array) {
    const ns::Data data = bytes(array);
    if (data.empty()) return nullptr;
    return ui::Image::imageWithData(data);
}

namespace {

std::string digitsOf(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c >= '0' && c <= '9') out += c;
    return out;
}

bool isPassOf(const pk::Pass& pass, const std::string& ticket, const std::string& flight) {
    // The serial number is the ticket's, a coupon number ("-1") may follow.
    std::string serial = pass.serialNumber();
    const auto dash = serial.rfind('-');
    const std::string coupon = dash == std::string::npos ? std::string() : serial.substr(dash + 1);
    if (!coupon.empty() && coupon.size() <= 2 && digitsOf(coupon) == coupon) serial.resize(dash);
    if (digitsOf(ticket).empty() || digitsOf(serial) != digitsOf(ticket)) return false;
    if (flight.empty()) return true;
    const std::string& description = pass.localizedDescription();
    return description.compare(0, description.find(' '), flight) == 0;
}

}  // namespace

pk::PassPtr walletPass(const ns::Value& reply, const std::string& ticket, const std::string& flight) {
    if (!reply_values::passGranted(reply)) return nullptr;
    const ns::Data data = bytes(pdata(reply)["pkPassData"]);
    if (data.empty()) return nullptr;
    auto pass = pk::Pass::createWithData(data);
    return pass && isPassOf(*pass, ticket, flight) ? pass : nullptr;
}

bool seatMapMatches(const ns::Value& map, const ns::Value& params) {
    const ns::Value& trip = map["checkinTravelInfo"];
    const std::string ticket = text(params["tktNo"]), flight = text(params["fltno"]), date = text(params["flightDate"]);
    if (!ticket.empty() && digitsOf(text(map["passengerInfo"]["tktNum"])) != digitsOf(ticket)) return false;
    if (!flight.empty() && text(trip["fltno"]) != flight) return false;
    return date.empty() || text(trip["flightDate"]) == date;
}

void refuseWalletPass(const ns::Value& reply) {
    const std::string message = reply_values::passGranted(reply) ? std::string() : perrmsg(reply);
    alert(std::nullopt, message.empty() ? "无法添加登机牌" : message, "确定");
}

void showPassSheet(ui::ViewController& over, const pk::PassPtr& pass,
                   std::weak_ptr<pk::AddPassesViewControllerDelegate> delegate) {
    auto sheet = pk::AddPassesViewController::createWithPass(pass);
    sheet->setDelegate(std::move(delegate));
    ui::Application::sharedApplication()->setStatusBarStyle(ui::StatusBarStyle::Default, true);
    over.presentViewController(sheet, true);
}

void closePassSheet(pk::AddPassesViewController& sheet) {
    ui::Application::sharedApplication()->setStatusBarStyle(ui::StatusBarStyle::LightContent, true);
    sheet.dismissViewControllerAnimated(true);
}

bool contactChangeDone(const ns::Value& reply) {
    if (perrcode(reply) != 0) {
        alert(std::nullopt, perrmsg(reply), "确定");
        return false;
    }
    if (integer(pdata(reply)["resultFlag"]) != 1) {
        alert(std::nullopt, text(pdata(reply)["result"]), "确定");
        return false;
    }
    CustomAlertView::getInstance()->show(text(pdata(reply)["result"]));
    return true;
}

}  // namespace checkinCalls
