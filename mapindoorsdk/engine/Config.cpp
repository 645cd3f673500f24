#include "mapindoorsdk/engine/Config.h"

#include <json/reader.h>

#include <cmath>
#include <sstream>
#include <cstdio>

#include "ns/Log.h"

namespace indoor::config {

namespace config_detail {

const Json::Value* member(const Json::Value& v, const char* key) {
    if (!v.isObject()) return nullptr;
    const Json::Value* m = v.find(key, key + std::char_traits<char>::length(key));
    return m && !m->isNull() ? m : nullptr;
}

void wrongType(const char* key) { ns::logWarning("config: \"%s\" has the wrong type\n", key); }

}  // namespace config_detail

using config_detail::member;

bool parse(const std::string& text, Json::Value& out) {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    std::string errors;
    std::istringstream in(text);
    try {
        if (Json::parseFromStream(builder, in, &out, &errors)) return true;
    } catch (const Json::Exception&) {
    }
    out = Json::Value();
    return false;
}

bool present(const Json::Value& v, const char* key) { return member(v, key) != nullptr; }

const Json::Value& get(const Json::Value& v, const char* key) {
    static const Json::Value null;
    const Json::Value* m = member(v, key);
    return m ? *m : null;
}

Json::Value& slot(Json::Value& v, const char* key) {
    if (!v.isObject()) v = Json::Value(Json::objectValue);
    return v[key];
}

std::string text(const Json::Value& v, const char* key) {
    const Json::Value* m = member(v, key);
    if (!m) return {};
    if (m->isString()) return m->asString();
    config_detail::wrongType(key);
    return {};
}

double real(const Json::Value& v, const char* key) {
    const Json::Value* m = member(v, key);
    if (!m) return 0;
    if (m->isNumeric() || m->isBool()) return m->asDouble();
    config_detail::wrongType(key);
    return 0;
}

unsigned uintValue(const Json::Value& v, const char* key) {
    const Json::Value* m = member(v, key);
    if (!m) return 0;
    if (m->isUInt()) return m->asUInt();
    if (m->isBool()) return m->asBool() ? 1 : 0;
    config_detail::wrongType(key);
    return 0;
}

int intValue(const Json::Value& v, const char* key) {
    const Json::Value* m = member(v, key);
    if (!m) return 0;
    if (m->isInt()) return m->asInt();
    if (m->isBool()) return m->asBool() ? 1 : 0;
    if (m->isDouble() && std::isfinite(m->asDouble()) && std::fabs(m->asDouble()) < 2147483647.0)
        return int(m->asDouble());
    config_detail::wrongType(key);
    return 0;
}

bool boolean(const Json::Value& v, const char* key) {
    const Json::Value* m = member(v, key);
    if (!m) return false;
    if (m->isBool()) return m->asBool();
    if (m->isNumeric()) return m->asDouble() != 0;
    config_detail::wrongType(key);
    return false;
}

}  // namespace indoor::config
