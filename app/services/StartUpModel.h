#pragma once
// The data part ("presp"."pdata") of the start-up reply. Both parts are
// always made, from nothing when the reply lacks them.

#include <memory>

#include "ZelCore/Models/BaseModel.h"
#include "app/services/BaseDataMap.h"
#include "app/services/ConfigMap.h"

class StartUpModel : public BaseModel {
    ZEL_OBJECT(StartUpModel, BaseModel)
public:
    static std::shared_ptr<StartUpModel> createWithData(const ns::Value& data) {
        auto r = create();
        r->initWithData(data);
        return r;
    }
    virtual void initWithData(const ns::Value& data);

    std::shared_ptr<ConfigMap> configMap;
    std::shared_ptr<BaseDataMap> baseDataMap;
};
