#pragma once
// A URL of the program's own scheme (zelvane://command/a/b?key=value&...)
// cut into its command, path arguments and query options. Pages ask the
// program for something by navigating to one; the widget's URLs are cut the
// same way. Filled once by newFromUrl; the accessors are locked.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ns/Object.h"
#include "ns/Value.h"

class InvokedUrlCommand : public ns::Object {
    ZEL_OBJECT(InvokedUrlCommand, ns::Object)
public:
    // Never fails: missing parts give one empty argument and no options.
    static std::shared_ptr<InvokedUrlCommand> newFromUrl(std::string_view url);

    // The host as written ("share", "checkin.notify", "CheckIn").
    std::string command() const;
    void setCommand(std::string v);
    // The parts of a command with exactly one "."; unset otherwise.
    std::optional<std::string> className() const;
    void setClassName(std::optional<std::string> v);
    std::optional<std::string> methodName() const;
    void setMethodName(std::optional<std::string> v);
    // Path pieces after the command, unescaped.
    std::vector<std::string> arguments() const;
    void setArguments(std::vector<std::string> v);
    // Query pairs (string to string), unescaped; empty without a query.
    ns::Value options() const;
    void setOptions(ns::Value v);
    // options()[key] as text, or nothing.
    std::optional<std::string> option(std::string_view key) const;

private:
    mutable std::mutex mutex_;
    std::string command_;
    std::optional<std::string> className_;
    std::optional<std::string> methodName_;
    std::vector<std::string> arguments_;
    ns::Value options_ = ns::Value::emptyDictionary();
};

using InvokedUrlCommandPtr = std::shared_ptr<InvokedUrlCommand>;
