#pragma once
// How a screen or a manager reads a reply it acts on. The records read an
// absent "perrcode" as 0 (a reply without one is success without data
// there); a reader that shows a result, stores data or counts a submission
// as done may not: a gateway's {"code": 1} has no "presp" at all. So a reply
// succeeds here only when its "presp"."perrcode" is there and says success
// and it carries the data part the reader acts on. Everything else is a
// failure, told with the server's "perrmsg" when it refused with one, else
// with the reader's own failure text.
//
//   const ServerReply r(service->data());
//   if (!r.succeeded()) return showFailure(r.message("加载失败"));
//   use(r.data()["list"]);

#include <string>
#include <string_view>

#include "ns/Value.h"

class ServerReply {
public:
    // What the success road needs beyond the code: the data part ("pdata",
    // a dictionary), or nothing (a reply whose success carries no data).
    enum class Needs { Data, CodeOnly };

    explicit ServerReply(const ns::Value& reply, Needs needs = Needs::Data);

    // The code is there and says success, and the data part is there where
    // it is needed.
    bool succeeded() const { return succeeded_; }

    // The data part when it is a dictionary, whatever the code (some
    // refusals carry their reasons there); absent otherwise.
    const ns::Value& data() const;
    // The envelope ("presp") for its other members; absent when missing.
    const ns::Value& envelope() const { return presp_; }

    // "perrcode" is there.
    bool hasCode() const { return presp_["perrcode"].exists(); }
    // The server's code as BaseResponse::perrcodeOf reads it; a missing one
    // is BaseResponse::kMalformedCode here, never success.
    long code() const { return code_; }
    // The server said no: a code that is there and is not success.
    bool refused() const { return hasCode() && code_ != 0; }
    // The code says success, but the data part that was needed is missing.
    bool succeededWithoutData() const { return code_ == 0 && !succeeded_; }

    // The server's "perrmsg" when it refused and the message has characters
    // (a text, or a number written out), otherwise the fallback.
    std::string message(std::string_view fallback = {}) const;

private:
    ns::Value presp_;
    long code_ = 0;
    bool succeeded_ = false;
};
