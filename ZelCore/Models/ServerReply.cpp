#include "ZelCore/Models/ServerReply.h"

#include "ZelCore/Models/BaseResponse.h"
#include "ZelCore/Models/ReplyValues.h"

ServerReply::ServerReply(const ns::Value& reply, Needs needs) {
    const ns::Value& presp = reply["presp"];
    if (presp.isDictionary()) presp_ = presp;
    code_ = hasCode() ? BaseResponse::perrcodeOf(presp_["perrcode"]) : BaseResponse::kMalformedCode;
    succeeded_ = hasCode() && code_ == 0 && (needs == Needs::CodeOnly || data().exists());
}

const ns::Value& ServerReply::data() const {
    const ns::Value& pdata = presp_["pdata"];
    return pdata.isDictionary() ? pdata : ns::absentValue();
}

std::string ServerReply::message(std::string_view fallback) const {
    const ns::Value& perrmsg = presp_["perrmsg"];
    if (refused() && reply_values::hasCharacters(perrmsg)) return perrmsg.stringValue();
    return std::string(fallback);
}
