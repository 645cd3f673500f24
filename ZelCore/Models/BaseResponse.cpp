/*
 * Turns the reply's code into either no error or an ns::Error, and gives subclasses the data part
 * only after that check has passed.
 */
#include "ZelCore/Models/BaseResponse.h"

#include "ZelCore/Models/ReplyValues.h"
#include "ns/Settings.h"

ZEL_DEFINE_CLASS(BaseResponse)

std::string BaseResponse::errorDomain() { return ns::Settings::shared()->string("errorDomain"); }

long BaseResponse::perrcodeOf(const ns::Value& v) {
    if (v.isAbsent()) return 0;
    if (v.isInteger() || v.isReal()) return reply_values::code(v).value_or(kMalformedCode);
    // Text keeps the code it reads as; "0" or "abc" is no success.
    const long code = v.isString() ? v.integerValue() : 0;
    return code != 0 ? code : kMalformedCode;
}

void BaseResponse::initWithData(const ns::Value& reply) {
    const ns::Value& presp = reply["presp"];
    const long code = perrcodeOf(presp["perrcode"]);
    if (code == 0) {
        // Clears an error left by an earlier reading of the same record.
        error_.reset();
        return;
    }
    const ns::Value& message = presp["perrmsg"];
    ns::Value userInfo;
    if (message.isString() || message.isNumber()) userInfo.set(ns::kLocalizedDescriptionKey, message.stringValue());
    error_ = ns::Error(errorDomain(), code, std::move(userInfo));
}

const ns::Value* BaseResponse::initWithDataPart(const ns::Value& reply) {
    // The qualified name bypasses virtual dispatch. A plain call would enter the subclass's
    // override, which itself calls initWithDataPart, and never return.
    BaseResponse::initWithData(reply);
    if (error()) return nullptr;
    const ns::Value& pdata = reply_values::dataPart(reply);
    if (!pdata.exists()) {
        setError(reply_values::missingDataError());
        return nullptr;
    }
    return &pdata;
}
