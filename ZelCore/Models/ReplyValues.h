#pragma once
// Small readers shared by the reply records: how a reply member becomes a
// field. A null member counts as missing everywhere, so that no field ends
// up holding NSNull where the screens expect text.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "ns/Error.h"
#include "ns/Value.h"

namespace reply_values {

// The member as it comes (a number stays a number); absent when missing or null.
ns::Value asItComes(const ns::Value& member);
// The member as it comes, or "" when missing or null.
ns::Value textOrEmpty(const ns::Value& member);
// The member as it comes, or the fallback text when missing or null.
ns::Value valueOr(const ns::Value& member, std::string_view fallback);
// A member as text: a string, or a number written out; "" for anything else.
std::string text(const ns::Value& v);
// A member as an integer, for counts, amounts and flags: a number, or a
// string by its leading digits; 0 for anything else.
long long integer(const ns::Value& v);
// A code a reply's data answers with ("errCode", "resultCode", "status",
// ...), read as BaseResponse::perrcodeOf reads a perrcode but strictly: a
// whole number, or a text of digits (a sign may lead) other than 0, since
// success is the number 0 only; nullopt for anything else, and absent when
// it is missing (an error code that is missing is 0, no error). A code that
// is no number ("E01") is no success nor any other answer. A null one is
// missing, as every null member is.
std::optional<long long> code(const ns::Value& v, std::optional<long long> absent = std::nullopt);
// Text that has characters: a non-empty string, or a number.
bool hasCharacters(const ns::Value& v);

// The first max items of a list (the value as it is when it is no list or
// short enough): a screen shows a few, a hostile reply may list millions.
ns::Value firstItems(const ns::Value& list, std::size_t max);
// The value with every list in it, at any depth, cut to its first max items.
ns::Value withListsCut(const ns::Value& value, std::size_t max);

// reply["presp"]["pdata"] when it is a dictionary; absent otherwise (a data
// part of another kind cannot be read and counts as missing).
const ns::Value& dataPart(const ns::Value& reply);
// A Wallet pass reply (API 83) that grants its pass: it succeeds with its
// data (ServerReply) and the top-level "code" reads 0 (BaseResponse::perrcodeOf:
// none counts as 0; "abc" or null refuse).
bool passGranted(const ns::Value& reply);

// A reply of the image service, which keeps its envelope at the top level
// ("code" and "data", no "presp"): its "code" is there and says success
// (BaseResponse::perrcodeSaysSuccess), and a "presp", where one comes, says
// success as well.
bool imageServiceGranted(const ns::Value& reply);

// The error of a reply without its data part: code -999 of the program's
// domain, without description.
ns::Error missingDataError();

}  // namespace reply_values
