#include "app/services/NSString+md5hash.h"

#include "ns/Crypto.h"

namespace md5hash {
std::string md5Hash(std::string_view text) { return ns::crypto::md5Hex(text); }
}  // namespace md5hash
