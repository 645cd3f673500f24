/*
 * Turns the replies about the beans history into models and delivers them through callbacks. Both
 * requests run through the post template, which sends, checks the reply and has the model class
 * build itself with createWithDic. The whole history gets typed entries, the paged one keeps its
 * entries raw.
 */
#include "app/points/PeasDetailModels.h"

#include "ZelCore/Models/ServerReply.h"
#include "app/points/BeansViews.h"

ZEL_DEFINE_CLASS(PeasDetailNewModel)
ZEL_DEFINE_CLASS(PeasDetailListNewModel)
ZEL_DEFINE_CLASS(DetailGetBeansModel)

namespace peas_detail_models_detail {

// Numbers become their text and any other kind becomes "", so a reply may send 5 or "5" alike.
std::string text(const ns::Value& v) { return v.isString() || v.isNumber() ? v.stringValue() : std::string(); }

// Works for any Model with a static createWithDic that returns a shared pointer. One request ends
// in one of three ways: reply, failure or cancel.
template <class Model>
void post(const ns::Value& api, const ns::Value& params, std::function<void(const std::shared_ptr<Model>&)> block,
          std::function<void()> noData) {
    // The three closures below need the same block, so it is moved once into shared storage
    // instead of being copied into each.
    auto give = std::make_shared<std::function<void(const std::shared_ptr<Model>&)>>(std::move(block));
    ZelBaseModel::create()->postWithAPI(
        api, params,
        [give, noData](const ns::Value& reply) {
            const ServerReply r(reply);
            if (!r.succeeded()) {
                if (noData) noData();
                return;
            }
            // An empty block is allowed and skipped here, as in the two handlers below.
            if (auto model = Model::createWithDic(r.success()); model && *give) (*give)(model);
        },
        [give](const ns::Value&) {
            if (*give) (*give)(nullptr);
        },
        [give] {
            if (*give) (*give)(nullptr);
        });
}

}  // namespace peas_detail_models_detail

std::shared_ptr<PeasDetailNewModel> PeasDetailNewModel::createWithDictionary(const ns::Value& entry) {
    using peas_detail_models_detail::text;
    auto m = PeasDetailNewModel::create();
    m->title = text(entry["title"]);
    m->createdate = text(entry["createdate"]);
    m->peaschange = text(entry["peaschange"]);
    m->is_activity = static_cast<std::int32_t>(entry["is_activity"].intValue());
    return m;
}

std::shared_ptr<PeasDetailListNewModel> PeasDetailListNewModel::createWithDic(const ns::Value& pdata) {
    auto m = PeasDetailListNewModel::create();
    m->beannum = static_cast<std::int32_t>(pdata["bean_num"].intValue());
    m->introUrl = peas_detail_models_detail::text(pdata["introUrl"]);
    const ns::Value& list = pdata["pointslist"];
    // Entries that are no dictionaries are dropped, so pointslist can be shorter than the list
    // sent: of three entries with one null, two remain.
    if (list.isArray())
        for (const ns::Value& entry : list.asArray())
            if (entry.isDictionary()) m->pointslist.push_back(PeasDetailNewModel::createWithDictionary(entry));
    return m;
}

void PeasDetailListNewModel::apiRequestwithReturnModelBlock(ReturnModelBlock block, std::function<void()> noData) {
    peas_detail_models_detail::post<PeasDetailListNewModel>(beansViews::api(kApi), ns::Value::emptyDictionary(),
                                                            std::move(block), std::move(noData));
}

std::shared_ptr<DetailGetBeansModel> DetailGetBeansModel::createWithDic(const ns::Value& pdata) {
    auto m = DetailGetBeansModel::create();
    // Read as 64 bits here, whereas the whole history narrows the same member to 32.
    m->beannum = pdata["bean_num"].longLongValue();
    m->introUrl = peas_detail_models_detail::text(pdata["introUrl"]);
    const ns::Value& list = pdata["pointslist"];
    // Guarantees an array, so a caller can count it even when the reply has no list.
    m->month = list.isArray() ? list : ns::Value::emptyArray();
    m->nextPage = static_cast<std::int32_t>(pdata["nextPage"].intValue());
    return m;
}

void DetailGetBeansModel::apiRequestWithPageNo(std::int32_t pageNo, std::int32_t pageSize, std::int32_t type,
                                               ReturnModelBlock block) {
    // Passes no noData, so a reply without success ends without a call to the block.
    peas_detail_models_detail::post<DetailGetBeansModel>(
        beansViews::api(kApi), ns::Value::dictionary({{"pageNo", pageNo}, {"pageSize", pageSize}, {"type", type}}),
        std::move(block), nullptr);
}
