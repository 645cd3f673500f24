#pragma once
// Errors are values: a domain, a code and user info, as NSError.

#include <memory>
#include <string>
#include <utility>

#include "ns/Value.h"

namespace ns {

class Error {
public:
    Error() = default;
    Error(std::string domain, long code, std::string description = {});
    // A literal would otherwise be ambiguous between the text and userInfo forms.
    Error(std::string domain, long code, const char* description)
        : Error(std::move(domain), code, std::string(description ? description : "")) {}
    Error(std::string domain, long code, Value userInfo);

    const std::string& domain() const { return domain_; }
    long code() const { return code_; }
    const Value& userInfo() const { return userInfo_; }
    // userInfo["NSLocalizedDescription"], or a generic text built from domain and code.
    std::string localizedDescription() const;

    bool operator==(const Error& o) const { return domain_ == o.domain_ && code_ == o.code_; }

private:
    std::string domain_;
    long code_ = 0;
    Value userInfo_;
};

// Keys and domains the platform uses.
inline constexpr const char* kLocalizedDescriptionKey = "NSLocalizedDescription";
inline constexpr const char* kURLErrorDomain = "NSURLErrorDomain";
inline constexpr const char* kCocoaErrorDomain = "NSCocoaErrorDomain";
inline constexpr const char* kPOSIXErrorDomain = "NSPOSIXErrorDomain";

using ErrorPtr = std::shared_ptr<const Error>;

}  // namespace ns
