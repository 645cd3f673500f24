#include "app/shell/NewFunctionManeger.h"

#include "ns/UserDefaults.h"

void NewFunctionManeger::setNewFunction(bool isNew, const std::string& functionID, const std::string& timeStamp) {
    auto defaults = ns::UserDefaults::standardUserDefaults();
    ns::Value list = defaults->objectForKey(kListKey);
    if (!list.isArray()) list = ns::Value::emptyArray();
    bool listed = false;
    for (const ns::Value& id : list.asArray()) listed = listed || id.stringValue() == functionID;
    if (!listed) {
        list.append(functionID);
        defaults->setObject(list, kListKey);
    }
    defaults->setObject(ns::Value::dictionary({{kTimeStampKey, timeStamp}, {kTagKey, isNew}}), functionID);
    defaults->synchronize();
}

bool NewFunctionManeger::isNewFunction(const std::string& functionID, const std::string& timeStamp) {
    const ns::Value entry = ns::UserDefaults::standardUserDefaults()->objectForKey(functionID);
    const bool answer =
        !entry.isDictionary() || entry[kTimeStampKey].stringValue() != timeStamp || entry[kTagKey].boolValue();
    setNewFunction(answer, functionID, timeStamp);
    return answer;
}
