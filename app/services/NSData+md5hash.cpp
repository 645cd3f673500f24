#include "app/services/NSData+md5hash.h"

#include "ns/Crypto.h"

namespace md5hash {
std::string md5Hash(const ns::Data& data) { return ns::crypto::md5Hex(ns::crypto::Bytes(data.data(), data.size())); }
}  // namespace md5hash
