/*
 * Reads the status history reply into a list of records. The base class looks at the reply first;
 * only when it reports no error are the entries of tktStatusList copied, in reply order, into
 * detailList.
 */
#include "ZelCore/Models/GetTicketMonitorStatusDetailInfoResponse.h"

#include "ZelCore/Models/ReplyValues.h"
#include "ZelCore/Models/TicketMonitorStatusModel.h"

ZEL_DEFINE_CLASS(GetTicketMonitorStatusDetailInfoResponse, [](auto& c) {
    c.property("detailList", &GetTicketMonitorStatusDetailInfoResponse::detailList,
               &GetTicketMonitorStatusDetailInfoResponse::setDetailList);
})

std::shared_ptr<GetTicketMonitorStatusDetailInfoResponse> GetTicketMonitorStatusDetailInfoResponse::createWithData(
    const ns::Value& reply) {
    auto r = create();
    r->initWithData(reply);
    return r;
}

void GetTicketMonitorStatusDetailInfoResponse::initWithData(const ns::Value& reply) {
    using reply_values::asItComes;
    // Has to run before error() is asked, as it is the step that reads the reply for one.
    BaseResponse::initWithData(reply);
    // On an error the list stays as it was, which is empty for an object from createWithData.
    if (error()) return;
    std::vector<std::shared_ptr<TicketMonitorStatusModel>> changes;
    for (const ns::Value& e : reply_values::dataPart(reply)["tktStatusList"].asArray()) {
        auto m = TicketMonitorStatusModel::create();
        m->setOptTime(asItComes(e["optTime"]));
        m->setStatusDesc(asItComes(e["tktStatusDesc"]));
        m->setNote(asItComes(e["note"]));
        changes.push_back(std::move(m));
    }
    setDetailList(std::move(changes));
}
