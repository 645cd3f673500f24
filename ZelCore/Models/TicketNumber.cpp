#include "ZelCore/Models/TicketNumber.h"

namespace ticket_number {

std::string digitsOf(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c >= '0' && c <= '9') out += c;
    return out;
}

bool same(std::string_view a, std::string_view b) {
    const std::string digits = digitsOf(a);
    return !digits.empty() && digits == digitsOf(b);
}

}  // namespace ticket_number
