// RPC messages of the head-unit link: a payload read as an RPC writes and
// reads back as the same call, numbers compared by value.
#include "FuzzTargets.h"
#include "sdl/Protocol.h"

namespace zel_fuzz {

int headUnitRpc(const std::uint8_t* data, std::size_t size) {
    const auto message = sdl::decodeRPC(ns::Data(data, data + size));
    if (!message) return 0;
    if (message->name.empty() || !message->parameters.isDictionary()) __builtin_trap();
    const auto payload = sdl::encodeRPC(*message);
    if (!payload) __builtin_trap();  // every name read is in the table
    const auto again = sdl::decodeRPC(*payload);
    if (!again || again->name != message->name || again->type != message->type ||
        again->correlationID != message->correlationID || again->bulkData != message->bulkData)
        __builtin_trap();
    // The parameters mean the same after one turn. Their text need not be
    // the same: -0.0 is written as -0, which reads back as the integer 0.
    if (again->parameters != message->parameters) __builtin_trap();
    return 0;
}

}  // namespace zel_fuzz

ZEL_FUZZ_ENTRY(zel_fuzz::headUnitRpc)
