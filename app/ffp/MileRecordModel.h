#pragma once
// One flown segment of a card: a credited mileage record, a claim under
// review, or a segment the server offers to claim. Filled by member name; a
// member that is missing (or null) leaves its field unset.

#include <memory>
#include <optional>
#include <string>

#include "ZelCore/Models/BaseObject.h"
#include "ns/Value.h"

class MileRecordModel : public BaseObject {
    ZEL_OBJECT(MileRecordModel, BaseObject)
public:
    static std::shared_ptr<MileRecordModel> createWithDict(const ns::Value& dict);

    // A missing (or, with orEmpty, empty) airport name becomes the name of
    // its airport code in the city table ("" when the table lacks it).
    void fillDeptName(bool orEmpty);
    void fillDestName(bool orEmpty);
    // The miles as the row shows them: the number in decimal, "--" without one.
    std::string mileageText() const;

    std::optional<std::string> flightNo, flightDate, deptName, destName, classType, deptCode, destCode, seqid;
    ns::Value mileage;
};

using MileRecordModelPtr = std::shared_ptr<MileRecordModel>;
