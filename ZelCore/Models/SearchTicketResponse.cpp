/*
 * Turns a domestic fare reply into one TicketInfoModel per entry of "parray", plus two paging
 * numbers. When initWithDataPart hands back nothing, initWithData returns before touching any
 * field.
 */
#include "ZelCore/Models/SearchTicketResponse.h"

#include "ZelCore/Models/TicketInfoModel.h"

ZEL_DEFINE_CLASS(SearchTicketResponse, [](auto& c) {
    c.property("ticketInfoModel", &SearchTicketResponse::ticketInfoModel, &SearchTicketResponse::setTicketInfoModel);
    c.property("ticketArray", &SearchTicketResponse::ticketArray, &SearchTicketResponse::setTicketArray);
    // ticketparams and ticketInfoModel are reachable by name too, but initWithData sets neither.
    c.property("ticketparams", &SearchTicketResponse::ticketparams, &SearchTicketResponse::setTicketparams);
    c.property("pageSize", &SearchTicketResponse::pageSize, &SearchTicketResponse::setPageSize);
    c.property("size", &SearchTicketResponse::size, &SearchTicketResponse::setSize);
})

std::shared_ptr<SearchTicketResponse> SearchTicketResponse::createWithData(const ns::Value& reply) {
    auto r = create();
    r->initWithData(reply);
    return r;
}

void SearchTicketResponse::initWithData(const ns::Value& reply) {
    const ns::Value* data = initWithDataPart(reply);
    if (!data) return;
    const ns::Value& pdata = *data;
    std::vector<std::shared_ptr<TicketInfoModel>> tickets;
    for (const ns::Value& entry : pdata["parray"].asArray()) tickets.push_back(TicketInfoModel::createWithData(entry));
    // Replaces the earlier list in one step, so a second initWithData doesn't add to the first
    // one's tickets.
    setTicketArray(std::move(tickets));
    setSize(pdata["size"].intValue());
    setPageSize(pdata["pageSize"].intValue());
}
