/*
 * The constructor splits the reply into envelope and data part and settles code, refusal and
 * success from them once. The accessors only read that outcome.
 */
#include "ZelCore/Models/ServerReply.h"

#include "ZelCore/Models/BaseResponse.h"
#include "ZelCore/Models/ReplyValues.h"

ServerReply::ServerReply(const ns::Value& reply, Needs needs) {
    const ns::Value& presp = reply["presp"];
    if (presp.isDictionary()) {
        presp_ = presp;
        presp_.remove("pdata");
    }
    data_ = reply_values::dataPart(reply);
    const bool hasCode = presp_["perrcode"].exists();
    code_ = hasCode ? BaseResponse::perrcodeOf(presp_["perrcode"]) : BaseResponse::kMalformedCode;
    refused_ = hasCode && code_ != 0;
    succeeded_ = hasCode && code_ == 0 && (needs == Needs::CodeOnly || data_.exists());
}

std::string ServerReply::message(std::string_view fallback) const {
    const ns::Value& perrmsg = presp_["perrmsg"];
    // Only a refusal's text is passed on: a "perrmsg" beside code 0 gives the fallback.
    if (refused_ && reply_values::hasCharacters(perrmsg)) return perrmsg.stringValue();
    return std::string(fallback);
}

std::optional<ns::Error> ServerReply::failure() const {
    if (succeeded_) return std::nullopt;
    // Comes before the general error, because code_ is 0 here and would read as success.
    if (succeededWithoutData()) return reply_values::missingDataError();
    return ns::Error(BaseResponse::errorDomain(), code_, message());
}
