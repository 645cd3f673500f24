#pragma once
// How a screen, a manager or a data source reads a reply it acts on. The
// records read an absent "perrcode" as 0 (a reply without one is success
// there); a reader that shows a result, stores data or counts a submission
// as done may not: a gateway's {"code": 1} has no "presp" at all. So a reply
// succeeds here only when its "presp"."perrcode" is there and says success
// and it carries the data part the reader acts on. Everything else failed,
// and is told with the server's "perrmsg" when it refused with one, else
// with the reader's own failure text.
//
// The data part is handed out only through the outcome it belongs to: the
// success's data, or a refusal's reasons. A reader that did not ask gets
// nothing, never a failure's data to show as a success.
//
//   const ServerReply r(service->data());
//   if (!r.succeeded()) return showFailure(r.message("加载失败"));
//   use(r.success()["list"]);

#include <optional>
#include <string>
#include <string_view>

#include "ns/Error.h"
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
    // The data part of a reply that succeeded (absent when a code-only
    // success came without one); absent for any other reply.
    const ns::Value& success() const { return succeeded_ ? data_ : ns::absentValue(); }

    // The server said no: its code is there and is not success. A failure,
    // but not every failure is one (no code, no data).
    bool refused() const { return refused_; }
    // The data part of a refusal, where some refusals give their reasons;
    // absent for any other reply.
    const ns::Value& refusalReasons() const { return refused_ ? data_ : ns::absentValue(); }
    // The code says success, but the data part that was needed is missing.
    bool succeededWithoutData() const { return code_ == 0 && !succeeded_; }

    // The server's code as BaseResponse::perrcodeOf reads it; a missing one
    // is BaseResponse::kMalformedCode here, never success.
    long code() const { return code_; }
    // The envelope's other members ("perrmsg", "status"; not its data
    // part); absent when the reply has no envelope.
    const ns::Value& envelope() const { return presp_; }

    // The server's "perrmsg" when it refused and the message has characters
    // (a text, or a number written out), otherwise the fallback.
    std::string message(std::string_view fallback = {}) const;
    // The failure as an error of the program's domain, for the callers that
    // hear one: the server's code and message for a refusal,
    // BaseResponse::kMalformedCode for a reply without a code, the records'
    // missing-data error for a success without its data. None on success.
    std::optional<ns::Error> failure() const;

private:
    ns::Value presp_;  // without "pdata"
    ns::Value data_;   // "pdata" when it is a dictionary
    long code_ = 0;
    bool refused_ = false;
    bool succeeded_ = false;
};
