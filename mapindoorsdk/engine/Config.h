#pragma once
// The holder of one configuration value (a jsoncpp value) and the checked
// reads every configuration class uses: a key of the wrong JSON type reads
// as missing (its type's zero) and is logged, never thrown.

#include <json/value.h>

#include <string>

namespace indoor {

class Config {
public:
    Config() = default;
    explicit Config(const Json::Value& v) : value(v) {}
    Config(const Config& other) : value(other.value) {}
    Config& operator=(const Config& other) {
        value = other.value;
        return *this;
    }
    virtual ~Config() = default;
    virtual void SetValue(const Json::Value& v) { value = v; }

    Json::Value value;
};

namespace config {

// Absent or null keys read as the zero of their type.
std::string text(const Json::Value& v, const char* key);
unsigned uintValue(const Json::Value& v, const char* key);
int intValue(const Json::Value& v, const char* key);
double real(const Json::Value& v, const char* key);
// true/false, or a number (non-zero is true).
bool boolean(const Json::Value& v, const char* key);
// Whether the key is there and not null.
bool present(const Json::Value& v, const char* key);
// The member, or a null value (also for values that are not objects).
const Json::Value& get(const Json::Value& v, const char* key);
// The member for writing; a value that is not an object becomes an empty one.
Json::Value& slot(Json::Value& v, const char* key);

}  // namespace config

}  // namespace indoor
