#include "ZelCore/Models/BaseResponse.h"

#include "ns/Settings.h"

ZEL_DEFINE_CLASS(BaseResponse)

std::string BaseResponse::errorDomain() { return ns::Settings::shared()->string("errorDomain"); }

void BaseResponse::initWithData(const ns::Value& reply) {
    const ns::Value& presp = reply["presp"];
    // Text is read as Foundation reads it: "0" and non-numeric text are 0.
    const long code = presp["perrcode"].integerValue();
    if (code == 0) {
        error_.reset();
        return;
    }
    const ns::Value& message = presp["perrmsg"];
    ns::Value userInfo;
    if (message.isString() || message.isNumber()) userInfo.set(ns::kLocalizedDescriptionKey, message.stringValue());
    error_ = ns::Error(errorDomain(), code, std::move(userInfo));
}
