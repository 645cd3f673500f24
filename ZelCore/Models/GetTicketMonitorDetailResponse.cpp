/*
 * Turns a ticket-watch reply into TicketMonitorModel records, by one of two paths. For the current
 * result, initWithData passes four blocks to parseModel, which appends one record each to
 * detailList, and sortDetailList then splits them into abnormal and normal. For the watch events,
 * initHistoryResponseWithData reads an array straight into historyList and needs no sorting.
 * Missing values are mostly replaced by display texts such as "--" along the way.
 */
#include "ZelCore/Models/GetTicketMonitorDetailResponse.h"

#include <string>

#include "ZelCore/Models/ReplyValues.h"
#include "ZelCore/Models/TicketMonitorModel.h"
#include "ns/String.h"

ZEL_DEFINE_CLASS(GetTicketMonitorDetailResponse, [](auto& c) {
    c.property("detailList", &GetTicketMonitorDetailResponse::detailList,
               &GetTicketMonitorDetailResponse::setDetailList);
    c.property("historyList", &GetTicketMonitorDetailResponse::historyList,
               &GetTicketMonitorDetailResponse::setHistoryList);
})

namespace ticket_monitor_detail {

using reply_values::valueOr;

// A kind-of-ticket flag; false when missing.
bool flag(const ns::Value& b, const char* key) { return b[key].boolValue(); }

// The cabin: its description when it has characters, else its code, else "--".
ns::Value cabinOf(const ns::Value& b) {
    if (reply_values::hasCharacters(b["clazzDesc"])) return b["clazzDesc"];
    if (reply_values::hasCharacters(b["clazz"])) return b["clazz"];
    return ns::Value("--");
}

// Fills only the fields that belong to the given item type; the others keep the model's defaults.
// The status fields common to the four types are set by parseModel, which calls this for types 1
// to 4 only.
void fillItem(TicketMonitorModel& m, const ns::Value& b, int type) {
    switch (type) {
        case 1:
            // Type 1 shows "--" for a missing note and leaves a missing time blank; in types 2 to
            // 4 a missing note is blank.
            m.setNote(valueOr(b["note"], "--"));
            m.setTime(valueOr(b["optTime"], ""));
            break;
        case 2:
            m.setTicketType(valueOr(b["tktTypeDesc"], "--"));
            m.setNote(valueOr(b["note"], ""));
            m.setIsAdTicket(flag(b, "isAdtTkt"));
            m.setIsGroupTicket(flag(b, "isGroupTkt"));
            m.setIsConnTicket(flag(b, "isConnTkt"));
            m.setIsChdTicket(flag(b, "isChdTkt"));
            m.setIsInfTicket(flag(b, "isInfTkt"));
            m.setIsStopOverTicket(flag(b, "isStopOverTkt"));
            m.setIsShareTicket(flag(b, "isShareTkt"));
            m.setOptFlightNo(valueOr(b["optFlightNo"], "--"));
            break;
        case 3:
            m.setClazz(cabinOf(b));
            m.setTicketPrice(valueOr(b["tktPrice"], "--"));
            m.setAcFee(valueOr(b["acfee"], "--"));
            m.setDiscount(GetTicketMonitorDetailResponse::discountText(b["discount"]));
            m.setFuelTax(valueOr(b["fuelTax"], "--"));
            m.setNote(valueOr(b["note"], ""));
            break;
        case 4: {
            m.setName(valueOr(b["name"], "--"));
            m.setNote(valueOr(b["note"], ""));
            ns::Value card = valueOr(b["ffpNo"], "--");
            // An empty string that gets past valueOr is replaced here, so "--" and "暂无" mark two
            // different cases.
            if (card.isString() && card.asString().empty()) card = ns::Value("暂无");
            m.setGuestCard(std::move(card));
            break;
        }
        default:
            break;
    }
}

}  // namespace ticket_monitor_detail

std::shared_ptr<GetTicketMonitorDetailResponse> GetTicketMonitorDetailResponse::createWithData(const ns::Value& reply) {
    auto r = create();
    r->initWithData(reply);
    return r;
}

std::shared_ptr<GetTicketMonitorDetailResponse> GetTicketMonitorDetailResponse::createHistoryResponseWithData(
    const ns::Value& reply) {
    auto r = create();
    r->initHistoryResponseWithData(reply);
    return r;
}

void GetTicketMonitorDetailResponse::initWithData(const ns::Value& reply) {
    const ns::Value* data = initWithDataPart(reply);
    if (!data) return;
    const ns::Value& pdata = *data;
    // Starts from an empty list, since parseModel appends and a second call would otherwise add to
    // the old groups.
    setDetailList(ns::Array());
    const ns::Value& items = pdata["tktMoniItems"];
    // The order of the keys sets the order within each group. A record is appended for each key
    // even if its type is unknown, so the two groups together hold four.
    for (const char* key : {"tktStatusDetail", "tktTypeDetail", "tktPriceDetail", "psgInfoDetail"})
        parseModel(items[key]);
    sortDetailList();
}

void GetTicketMonitorDetailResponse::initHistoryResponseWithData(const ns::Value& reply) {
    using reply_values::valueOr;
    // The server's error stays only while a data part comes with it.
    BaseResponse::initWithData(reply);
    const ns::Value& pdata = reply_values::dataPart(reply);
    if (!pdata.exists()) {
        setError(reply_values::missingDataError());
        // historyList is left untouched here, nullopt in a new record, whereas a data part with an
        // empty event array gives an empty list.
        return;
    }
    std::vector<std::shared_ptr<TicketMonitorModel>> events;
    for (const ns::Value& e : pdata["tktMonItems"].asArray()) {
        auto m = TicketMonitorModel::create();
        m->setIsNormal(e["normal"].boolValue());
        m->setNote(valueOr(e["note"], "--"));
        m->setTime(valueOr(e["optTime"], "--"));
        m->setModelStatus(valueOr(e["itemStatus"], "--"));
        // Unlike parseModel, the event path stores the type without a range check and does not set
        // isOpen.
        m->setModelType(e["itemType"].intValue());
        events.push_back(std::move(m));
    }
    setHistoryList(std::move(events));
}

void GetTicketMonitorDetailResponse::parseModel(const ns::Value& block) {
    auto m = TicketMonitorModel::create();
    const int type = block["itemType"].intValue();
    if (type >= 1 && type <= 4) {
        m->setIsNormal(block["normal"].boolValue());
        // Abnormal items start open and normal ones closed.
        m->setIsOpen(!m->isNormal());
        m->setModelStatus(reply_values::valueOr(block["itemStatus"], "--"));
        m->setModelType(type);
        ticket_monitor_detail::fillItem(*m, block, type);
    }
    // The list may still be unset when this is called on its own. A record appended after sorting
    // lands behind the two groups until sortDetailList runs again.
    if (!detailList_) detailList_.emplace();
    detailList_->push_back(ns::Value(std::move(m)));
}

void GetTicketMonitorDetailResponse::sortDetailList() {
    ns::Array abnormal;
    ns::Array normal;
    auto place = [&](const ns::Value& v) {
        auto m = v.objectAs<TicketMonitorModel>();
        // Elements that are not TicketMonitorModel objects are dropped.
        if (m) (m->isNormal() ? normal : abnormal).push_back(v);
    };
    // An unset list is treated as empty and ends as two empty groups.
    for (const ns::Value& element : detailList_.value_or(ns::Array())) {
        // Already grouped: regroup the records of both lists.
        if (element.isArray())
            for (const ns::Value& v : element.asArray()) place(v);
        else
            place(element);
    }
    // Position 0 is the abnormal group and position 1 the normal one, even when empty. If the
    // items of types 1 and 3 are normal and 2 and 4 abnormal, the result is [[2, 4], [1, 3]];
    // sorting that again changes nothing.
    setDetailList(ns::Array{ns::Value(std::move(abnormal)), ns::Value(std::move(normal))});
}

ns::Value GetTicketMonitorDetailResponse::discountText(const ns::Value& discount) {
    const std::string text = discount.isString() ? discount.asString() : discount.stringValue();
    // Tested before the number is read, so that an empty text shows "--" and cannot end up as
    // "0元票".
    if (text.empty()) return ns::Value("--");
    const int value = discount.intValue();
    if (value == 10) return ns::Value("全价票");
    // The text is cut, not rounded: "8.55", with the integer value 8, becomes "8.5折", and "9"
    // becomes "9折".
    if (value != 0) return ns::Value(ns::utf16Substring(text, 0, 3) + "折");
    return ns::Value("0元票");
}
