#pragma once
// Base of the reply records: reads the error part of the reply envelope.
// A "presp"."perrcode" that is not 0 (see perrcodeOf) becomes an error of the program's own
// domain with the server's code and, when given, "perrmsg" as description.
//
// A reply class overrides initWithData (calling the base first, and reading
// "pdata" only when error() is none, or through initWithDataPart) and is made with
//   auto r = BaseResponse::createWithData<SearchFlightByNoResponse>(reply);

#include <memory>
#include <optional>
#include <string>

#include "ns/Error.h"
#include "ns/Object.h"
#include "ns/Value.h"

class BaseResponse : public ns::Object {
    ZEL_OBJECT(BaseResponse, ns::Object)
public:
    template <class Self_>
    static std::shared_ptr<Self_> createWithData(const ns::Value& reply) {
        auto o = std::make_shared<Self_>();
        o->initWithData(reply);
        return o;
    }
    virtual void initWithData(const ns::Value& reply);

    const std::optional<ns::Error>& error() const { return error_; }
    void setError(std::optional<ns::Error> e) { error_ = std::move(e); }

    // The program's own error domain (the setting "errorDomain"), shared by
    // every reply error.
    static std::string errorDomain();

    // The code a "perrcode" stands for: an integer number as it is (also an
    // integral real); text by its leading digits. What would read as 0
    // without being the number 0 (other text, null, a fraction, true, a
    // collection) is kMalformedCode, never success. An absent one is 0.
    static constexpr long kMalformedCode = -1;
    static long perrcodeOf(const ns::Value& perrcode);
    // A "perrcode" that is there and reads as 0: for the readers to which a
    // reply without one is no success either.
    static bool perrcodeSaysSuccess(const ns::Value& perrcode) {
        return perrcode.exists() && perrcodeOf(perrcode) == 0;
    }

protected:
    // The base reading of the reply (its code), then its data part for the
    // reply's own fields: null when the server refused, or when the data
    // part is missing (the missing-data error is set then).
    const ns::Value* initWithDataPart(const ns::Value& reply);

private:
    std::optional<ns::Error> error_;
};
