#pragma once
// The beans history's records: the whole history (API 335, no paging) and
// one of its entries, and the paged history request (API 334), which no
// screen sends.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/services/ZelBaseModel.h"
#include "ns/Value.h"

class PeasDetailNewModel : public ZelBaseModel {
    ZEL_OBJECT(PeasDetailNewModel, ZelBaseModel)
public:
    // Each field from the entry's member of its name; absent or null ones stay empty.
    static std::shared_ptr<PeasDetailNewModel> createWithDictionary(const ns::Value& entry);

    std::string title, createdate, peaschange;
    std::int32_t is_activity = 0;
};
using PeasDetailNewModelPtr = std::shared_ptr<PeasDetailNewModel>;

class PeasDetailListNewModel : public ZelBaseModel {
    ZEL_OBJECT(PeasDetailListNewModel, ZelBaseModel)
public:
    static constexpr int kApi = 335;
    using ReturnModelBlock = std::function<void(const std::shared_ptr<PeasDetailListNewModel>& model)>;

    // initWithDic: from a "pdata" dictionary.
    static std::shared_ptr<PeasDetailListNewModel> createWithDic(const ns::Value& pdata);
    // The block gets the model of a reply that succeeded with its data, or
    // nil after a failure or a cancel; any other reply reaches only noData,
    // when given.
    static void apiRequestwithReturnModelBlock(ReturnModelBlock block, std::function<void()> noData = nullptr);

    std::int32_t beannum = 0;
    std::string introUrl;
    std::vector<PeasDetailNewModelPtr> pointslist;
};
using PeasDetailListNewModelPtr = std::shared_ptr<PeasDetailListNewModel>;

class DetailGetBeansModel : public ZelBaseModel {
    ZEL_OBJECT(DetailGetBeansModel, ZelBaseModel)
public:
    static constexpr int kApi = 334;
    using ReturnModelBlock = std::function<void(const std::shared_ptr<DetailGetBeansModel>& model)>;

    static std::shared_ptr<DetailGetBeansModel> createWithDic(const ns::Value& pdata);
    // Sends {"pageNo", "pageSize", "type"}; the reply as for the whole history.
    static void apiRequestWithPageNo(std::int32_t pageNo, std::int32_t pageSize, std::int32_t type,
                                     ReturnModelBlock block);

    std::int64_t beannum = 0;
    std::string introUrl;
    // The page's entries as sent.
    ns::Value month = ns::Value::emptyArray();
    std::int32_t nextPage = 0;
    // Never filled.
    ns::Value pointDetailList;
};
using DetailGetBeansModelPtr = std::shared_ptr<DetailGetBeansModel>;
