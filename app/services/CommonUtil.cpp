#include "app/services/CommonUtil.h"

#include <cmath>

#include "app/services/ServiceUI.h"
#include "ns/Device.h"
#include "ns/FileManager.h"
#include "ns/Json.h"
#include "ns/Sandbox.h"

bool CommonUtil::isNullOrEmptyString(const std::optional<std::string>& text) {
    return !text || text->empty() || *text == "null" || *text == "(null)";
}

bool CommonUtil::isNotValidString(const std::optional<std::string>& text) {
    return isNullOrEmptyString(text) || *text == "--" || *text == "待定";
}

bool CommonUtil::pushIsOpen() {
    // The UI layer answers from the application's registration (system 8 and
    // later) or its enabled notification types.
    return ServiceUI::shared()->pushIsOpen();
}

ns::Value CommonUtil::loadDictFromFile(std::string_view fileName) {
    std::string path = ns::pathByAppending(ns::cachesDirectory(), fileName);
    auto data = ns::FileManager::defaultManager()->readString(path);
    if (!data) return {};
    auto parsed = ns::json::parse(*data);
    return parsed ? *parsed : ns::Value();
}

void CommonUtil::writeDict(const ns::Value&, std::string_view) {}

double CommonUtil::getViewDistanceBetweenPoint(cg::Point a, cg::Point b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}
