// The program's URL commands (zelvane://command/a/b?key=value), as pages and
// the widget send them.
#include <algorithm>
#include <string_view>

#include "FuzzTargets.h"
#include "app/tools/InvokedUrlCommand.h"

namespace zel_fuzz {

int urlCommand(const std::uint8_t* data, std::size_t size) {
    const std::string_view url(reinterpret_cast<const char*>(data), size);
    const auto command = InvokedUrlCommand::newFromUrl(url);
    if (!command) __builtin_trap();
    const std::string name = command->command();
    // Class and method exactly when the command holds one ".".
    const bool oneDot = std::count(name.begin(), name.end(), '.') == 1;
    if (command->className().has_value() != oneDot || command->methodName().has_value() != oneDot) __builtin_trap();
    if (oneDot && *command->className() + "." + *command->methodName() != name) __builtin_trap();
    // At least the one empty argument; options are text to text.
    if (command->arguments().empty()) __builtin_trap();
    const ns::Value options = command->options();
    if (!options.isDictionary()) __builtin_trap();
    for (const auto& [key, value] : options.asDictionary()) {
        if (!value.isString()) __builtin_trap();
        if (command->option(key) != value.stringValue()) __builtin_trap();
    }
    return 0;
}

}  // namespace zel_fuzz

ZEL_FUZZ_ENTRY(zel_fuzz::urlCommand)
