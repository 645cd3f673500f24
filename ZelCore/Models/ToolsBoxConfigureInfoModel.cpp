/*
 * Turns the tool box reply into three lists of ToolsBoxItemModel. The factory makes an empty model
 * and hands the reply to initWithData, which walks three arrays, builds each tool through itemOf
 * and stores the finished lists. Short blocks differ from the others: they take no value, and
 * those that open the web page get an address dug out of their parameter text by urlOf.
 */
#include "ZelCore/Models/ToolsBoxConfigureInfoModel.h"

#include "ZelCore/Models/ReplyValues.h"
#include "ZelCore/Models/ToolsBoxItemModel.h"
#include "ns/Json.h"

ZEL_DEFINE_CLASS(ToolsBoxConfigureInfoModel, [](auto& c) {
    c.property("longToolBlockList", &ToolsBoxConfigureInfoModel::longToolBlockList,
               &ToolsBoxConfigureInfoModel::setLongToolBlockList);
    c.property("toolBarList", &ToolsBoxConfigureInfoModel::toolBarList, &ToolsBoxConfigureInfoModel::setToolBarList);
    c.property("shortToolBlockList", &ToolsBoxConfigureInfoModel::shortToolBlockList,
               &ToolsBoxConfigureInfoModel::setShortToolBlockList);
})

namespace tools_box_detail {

// withValue is false for short blocks, whose valueStr then stays as create() left it instead of
// becoming an empty text.
std::shared_ptr<ToolsBoxItemModel> itemOf(const ns::Value& e, bool withValue) {
    using reply_values::textOrEmpty;
    auto item = ToolsBoxItemModel::create();
    item->setIconStr(textOrEmpty(e["icon"]));
    item->setPropertyStr(textOrEmpty(e["property"]));
    if (withValue) item->setValueStr(textOrEmpty(e["value"]));
    item->setJumpPage(e["jumpPage"].integerValue());
    return item;
}

// The address a web-page block carries in its parameter text {"url": ...}.
ns::Value urlOf(const ns::Value& pm) {
    // The parameters come as JSON text inside the reply, so they need a second parse. Anything but
    // a string, or text that does not parse, gives an empty value, and the tool is kept without an
    // address.
    if (!pm.isString()) return ns::Value();
    auto parameters = ns::json::parse(pm.asString());
    return parameters ? reply_values::asItComes((*parameters)["url"]) : ns::Value();
}

}  // namespace tools_box_detail

std::shared_ptr<ToolsBoxConfigureInfoModel> ToolsBoxConfigureInfoModel::createWithData(const ns::Value& data) {
    auto m = create();
    m->initWithData(data);
    return m;
}

// Reply keys and property names do not match one to one: "itemList" fills longToolBlockList and
// "toolBlockList" fills shortToolBlockList.
void ToolsBoxConfigureInfoModel::initWithData(const ns::Value& d) {
    namespace detail = tools_box_detail;
    // The lists are built aside and then set whole, so a second call replaces the earlier tools
    // instead of adding to them.
    std::vector<std::shared_ptr<ToolsBoxItemModel>> longBlocks, bar, shortBlocks;
    for (const ns::Value& e : d["itemList"].asArray()) longBlocks.push_back(detail::itemOf(e, true));
    for (const ns::Value& e : d["toolBarList"].asArray()) bar.push_back(detail::itemOf(e, true));
    for (const ns::Value& e : d["toolBlockList"].asArray()) {
        auto item = detail::itemOf(e, false);
        // A block with jumpPage 200200 has its "pm" text read; for other page ids "pm" is ignored
        // and activityUrl stays unset.
        if (item->jumpPage() == ToolsBoxItemModel::kWebPage) item->setActivityUrl(detail::urlOf(e["pm"]));
        shortBlocks.push_back(std::move(item));
    }
    setLongToolBlockList(std::move(longBlocks));
    setToolBarList(std::move(bar));
    setShortToolBlockList(std::move(shortBlocks));
}
