/*
 * Builds error values from a domain, a code and user info, and turns them into one readable line.
 */
#include "ns/Error.h"

#include <utility>

namespace ns {

Error::Error(std::string domain, long code, std::string description) : domain_(std::move(domain)), code_(code) {
    // An empty text is left out, so localizedDescription() falls back to its general sentence with
    // domain and code.
    if (!description.empty()) userInfo_.set(kLocalizedDescriptionKey, std::move(description));
}

Error::Error(std::string domain, long code, Value userInfo)
    : domain_(std::move(domain)), code_(code), userInfo_(std::move(userInfo)) {}

std::string Error::localizedDescription() const {
    const Value& text = userInfo_[kLocalizedDescriptionKey];
    if (text.isString() && !text.asString().empty()) return text.asString();
    return "The operation couldn\u2019t be completed. (" + domain_ + " error " + std::to_string(code_) + ".)";
}

}  // namespace ns
