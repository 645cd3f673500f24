#pragma once
// One airline: the row record of AirLineHelper and the record of the
// start-up reply's airline list. Each name comes twice, under the table's
// names (code, name, nameEn) and the server list's (airCode, aircorpName,
// aircorpENG); the table's readers and initWithData fill both.

#include <memory>
#include <optional>
#include <string>

#include "ns/Object.h"
#include "ns/Value.h"

class AirLine : public ns::Object {
    ZEL_OBJECT(AirLine, ns::Object)
public:
    static std::shared_ptr<AirLine> createWithData(const ns::Value& data) {
        auto a = create();
        a->initWithData(data);
        return a;
    }
    // name is "", everything else none or 0.
    void init() override;
    // From one entry of the start-up reply's airline list.
    virtual void initWithData(const ns::Value& data);

    long long ID = 0;  // row number; 0 for a record that did not come from the table
    std::optional<std::string> code;
    std::optional<std::string> name;
    std::optional<std::string> nameEn;
    std::optional<std::string> airCode;
    std::optional<std::string> aircorpName;
    std::optional<std::string> aircorpENG;
    std::optional<std::string> iconUrl;     // logo address
    std::optional<std::string> modifyTime;  // decimal time stamp
    int isUse = 0;                          // 1 in use, 0 withdrawn
};
