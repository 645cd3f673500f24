#include "app/checkin/CheckinCalls.h"

#include "ZelCore/Models/BaseResponse.h"
#include "ZelCore/Network/ApiNumbers.h"
#include "app/services/ZelRequestHandler.h"
#include "app/uifoundation/CustomAlertView.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"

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

pk::PassPtr walletPass(const ns::Value& reply) {
    if (reply["code"].exists() && integer(reply["code"]) != 0) return nullptr;
    const ns::Data data = bytes(pdata(reply)["pkPassData"]);
    if (data.empty()) return nullptr;
    return pk::Pass::createWithData(data);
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
