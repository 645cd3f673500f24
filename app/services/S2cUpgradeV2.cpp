/*
 * Copies the type, message and summary of an upgrade notice from its dictionary.
 */
#include "app/services/S2cUpgradeV2.h"

ZEL_DEFINE_CLASS(S2cUpgradeV2)

void S2cUpgradeV2::initWithData(const ns::Value& data) {
    upgradeType_ = data["upgradeType"].intValue();
    upgradeMsg_ = data["upgradeMsg"];
    summary_ = data["summary"];
}
