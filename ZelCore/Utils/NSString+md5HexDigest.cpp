/*
 * Hands the text to the crypto library's MD5 and returns its result.
 */
#include "ZelCore/Utils/NSString+md5HexDigest.h"

#include "ns/Crypto.h"

namespace md5HexDigest {

std::string md5HexDigest(std::string_view text) { return ns::crypto::md5Hex(text); }

}  // namespace md5HexDigest
