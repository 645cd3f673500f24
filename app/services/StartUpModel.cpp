/*
 * Builds the configuration and base data parts from their keys in the reply.
 */
#include "app/services/StartUpModel.h"

ZEL_DEFINE_CLASS(StartUpModel)

void StartUpModel::initWithData(const ns::Value& data) {
    configMap = ConfigMap::createWithData(data["configMap"]);
    baseDataMap = BaseDataMap::createWithData(data["baseDataMap"]);
}
