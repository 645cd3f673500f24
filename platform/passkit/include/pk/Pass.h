#pragma once
// PKPass: a Wallet pass made from the bytes of a .pkpass file, a zip archive
// holding pass.json and manifest.json (the SHA-1 hex digest of every other
// file). A pass is made only when the archive reads, pass.json is an object
// with formatVersion 1, passTypeIdentifier, serialNumber, teamIdentifier,
// organizationName and description, and every file matches the manifest.

#include <memory>
#include <string>

#include "ns/Data.h"
#include "ns/Error.h"
#include "ns/Object.h"
#include "ns/Value.h"

namespace pk {

inline constexpr const char* kPassKitErrorDomain = "PKPassKitErrorDomain";
enum PassKitErrorCode : long { kInvalidDataError = 1, kInvalidSignature = 2 };

class Pass : public ns::Object {
    ZEL_OBJECT(Pass, ns::Object)
public:
    // initWithData:error: null with the error set when the bytes are no pass.
    static std::shared_ptr<Pass> createWithData(const ns::Data& data, ns::ErrorPtr* error = nullptr);

    const std::string& passTypeIdentifier() const { return passTypeIdentifier_; }
    const std::string& serialNumber() const { return serialNumber_; }
    const std::string& organizationName() const { return organizationName_; }
    const std::string& localizedDescription() const { return description_; }
    const ns::Value& passJSON() const { return json_; }
    const ns::Data& data() const { return data_; }

private:
    std::string passTypeIdentifier_, serialNumber_, organizationName_, description_;
    ns::Value json_;
    ns::Data data_;
};

using PassPtr = std::shared_ptr<Pass>;

}  // namespace pk
