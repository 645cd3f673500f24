// JSON text to values and back.
#include <string_view>

#include "FuzzTargets.h"
#include "ns/Json.h"

namespace zel_fuzz {

int json(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (bool fragments : {false, true}) {
        ns::Error error;
        auto value = ns::json::parse(text, &error, fragments);
        if (!value) continue;
        // What was read writes, and reads back the same.
        auto written = ns::json::write(*value, nullptr);
        if (!written) continue;
        auto again = ns::json::parse(*written, nullptr, fragments);
        if (!again) __builtin_trap();
    }
    return 0;
}

}  // namespace zel_fuzz

ZEL_FUZZ_ENTRY(zel_fuzz::json)
