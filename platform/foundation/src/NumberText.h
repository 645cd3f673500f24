#pragma once
// Number-to-text shared by Value (stringValue, description) and the JSON writer.

#include <cstdint>
#include <string>

namespace ns::number_text {

// Shortest text that reads back as d, laid out as printf's %.17g would lay it
// out (1e+21, 0.0001, 1e-05, 1000000), which is how NSNumber prints reals.
// NaN and infinities as "nan", "inf", "-inf".
void appendReal(std::string& out, double d);
void appendInteger(std::string& out, std::int64_t i);

}  // namespace ns::number_text
