#pragma once
// Base of the request records. Its parameters ("rparams") are the properties
// the record's own class declares, by name, or exactly its inputData when
// that is set; getResponse builds the matching reply record.

#include <memory>
#include <string>
#include <vector>

#include "ns/Object.h"
#include "ns/Value.h"

class BaseResponse;

class BaseRequest : public ns::Object {
    ZEL_OBJECT(BaseRequest, ns::Object)
public:
    // A new dictionary: a copy of inputData when set; otherwise each property
    // of getAllProperties (but "inputData") that is not nil, under its name,
    // numbers and flags as numbers.
    virtual ns::Value transformRequestToDic() const;
    // The properties this record's own class declares, in declaration order;
    // base classes' properties are not included.
    std::vector<std::string> getAllProperties() const;
    // The reply record for reply, the parsed reply dictionary.
    virtual std::shared_ptr<BaseResponse> getResponse(const ns::Value& reply) const;

    // Nil when not set.
    const ns::Value& inputData() const { return inputData_; }
    void setInputData(ns::Value v) { inputData_ = std::move(v); }

private:
    ns::Value inputData_;
};
