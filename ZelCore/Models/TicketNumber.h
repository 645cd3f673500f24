#pragma once
// Ticket numbers as the server, the trip records and the passes write them:
// "880-2153400021" and "8802153400021" are one ticket.

#include <string>
#include <string_view>

namespace ticket_number {

// The ticket's digits: the key under which its writings are one ticket.
std::string digitsOf(std::string_view ticket);
// Whether a and b name one ticket: the same digits, and at least one.
bool same(std::string_view a, std::string_view b);

}  // namespace ticket_number
