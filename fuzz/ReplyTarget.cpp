// Reply decoding: an arbitrary JSON reply through every reply record of the
// core library (found in the class registry), every community record, and
// every model that reads a part of a reply.
#include <functional>
#include <string_view>
#include <vector>

#include "FuzzTargets.h"
#include "ZelCore/Models/ActivityInfo.h"
#include "ZelCore/Models/BaseObject.h"
#include "ZelCore/Models/BaseResponse.h"
#include "ZelCore/Models/CabinInfoModel.h"
#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "ZelCore/Models/HomepageConfigureInfoModel.h"
#include "ZelCore/Models/MyJourneyConfigModel.h"
#include "ZelCore/Models/SeatSelectionModelPM.h"
#include "ZelCore/Models/ServiceListLayoutModel.h"
#include "ZelCore/Models/ServiceModelPM.h"
#include "ZelCore/Models/TemplateLayoutModel.h"
#include "ZelCore/Models/TemplateServiceModel.h"
#include "ZelCore/Models/TicketInfoForInternationalModel.h"
#include "ZelCore/Models/TicketInfoModel.h"
#include "ZelCore/Models/ToolsBoxConfigureInfoModel.h"
#include "ZelCore/Models/TravelInfo.h"
#include "ns/Json.h"

namespace zel_fuzz {
namespace reply_detail {

using Reader = std::function<void(const ns::Value&)>;

// Models that read one member of a reply (usually an element of "pdata").
const std::vector<Reader>& models() {
    static const std::vector<Reader> all = {
        [](const ns::Value& v) { ActivityInfo::createWithData(v); },
        [](const ns::Value& v) { ActivityInfo::createWithDBdic(v); },
        [](const ns::Value& v) { CabinInfoModel::createWithData(v); },
        [](const ns::Value& v) { FlightStatusInfoModel::createWithData(v); },
        [](const ns::Value& v) { FlightStatusInfoModel::createWithFlyStatusData(v); },
        [](const ns::Value& v) { HomepageConfigureInfoModel::createWithData(v); },
        [](const ns::Value& v) { MyJourneyConfigModel::createWithData(v); },
        [](const ns::Value& v) { SeatSelectionModelPM::createWithDic(v); },
        [](const ns::Value& v) { ServiceListLayoutModel::createWithData(v); },
        [](const ns::Value& v) { ServiceModelPM::createWithDic(v); },
        [](const ns::Value& v) { TemplateLayoutModel::createWithData(v); },
        [](const ns::Value& v) { TemplateServiceModel::createWithData(v); },
        [](const ns::Value& v) { TicketInfoForInternationalModel::createWithData(v); },
        [](const ns::Value& v) { TicketInfoModel::createWithData(v); },
        [](const ns::Value& v) { ToolsBoxConfigureInfoModel::createWithData(v); },
        [](const ns::Value& v) { TravelInfo::createWithData(v); },
    };
    return all;
}

// The registered classes below base that can be made.
std::vector<const ns::Class*> subclassesOf(const ns::Class& base) {
    std::vector<const ns::Class*> out;
    for (const ns::Class* c : ns::Class::registeredClasses())
        if (c != &base && c->isSubclassOfClass(base) && c->canCreate()) out.push_back(c);
    return out;
}

}  // namespace reply_detail

int reply(const std::uint8_t* data, std::size_t size) {
    namespace d = reply_detail;
    auto parsed = ns::json::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed) return 0;
    const ns::Value& reply = *parsed;
    static const auto responses = d::subclassesOf(BaseResponse::classObject());
    static const auto records = d::subclassesOf(BaseObject::classObject());
    for (const ns::Class* c : responses)
        if (auto r = std::dynamic_pointer_cast<BaseResponse>(c->createInstance())) r->initWithData(reply);
    // The parts a model is given: the reply, its pdata, and pdata's first
    // members (more of them would only repeat the work).
    constexpr std::size_t kMembers = 4;
    std::vector<ns::Value> parts = {reply, reply["presp"]["pdata"]};
    const ns::Value& pdata = reply["presp"]["pdata"];
    for (const ns::Value& item : pdata.asArray())
        if (parts.size() < 2 + kMembers) parts.push_back(item);
    for (const auto& [key, item] : pdata.asDictionary())
        if (parts.size() < 2 + kMembers) parts.push_back(item);
    for (const ns::Value& part : parts) {
        for (const auto& read : d::models()) read(part);
        for (const ns::Class* c : records)
            if (auto r = std::dynamic_pointer_cast<BaseObject>(c->createInstance())) {
                r->initWithDictionaryRepresentation(part);
                (void)r->dictionaryRepresentation();
                (void)r->description();
            }
    }
    return 0;
}

}  // namespace zel_fuzz

ZEL_FUZZ_ENTRY(zel_fuzz::reply)
