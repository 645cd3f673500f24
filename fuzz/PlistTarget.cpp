// Property lists, binary and XML, to values and back.
#include "FuzzTargets.h"
#include "ns/PropertyList.h"

namespace zel_fuzz {

int propertyList(const std::uint8_t* data, std::size_t size) {
    auto value = ns::readPropertyList(ns::Data(data, data + size));
    if (!value) return 0;
    // Whatever reads is a property list that writes and reads again.
    auto binary = ns::writePropertyList(*value, ns::PropertyListFormat::Binary);
    if (!binary) __builtin_trap();
    if (!ns::readPropertyList(*binary)) __builtin_trap();
    (void)ns::writePropertyList(*value, ns::PropertyListFormat::XML);
    return 0;
}

}  // namespace zel_fuzz

ZEL_FUZZ_ENTRY(zel_fuzz::propertyList)
