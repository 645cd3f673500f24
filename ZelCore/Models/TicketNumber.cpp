/*
 * Compares ticket numbers by their digits alone, so that separators make no difference.
 */
#include "ZelCore/Models/TicketNumber.h"

#include "ns/String.h"

namespace ticket_number {

// The ns:: qualifier is needed: a bare digitsOf would name this very function and call itself
// without end.
std::string digitsOf(std::string_view ticket) { return ns::digitsOf(ticket); }

bool same(std::string_view a, std::string_view b) {
    const std::string digits = digitsOf(a);
    // "880-2153400021" gives "8802153400021" and so matches the plain writing. Two texts without
    // digits would compare equal as empty strings, hence the first test; checking a is enough,
    // because equality carries the result over to b.
    return !digits.empty() && digits == digitsOf(b);
}

}  // namespace ticket_number
