/*
 * Holds one page of domestic fares as shared models, with the paging numbers beside them.
 * createWithData fills the list and the numbers; ticketInfoModel and ticketparams are left for
 * other code to set.
 */
#pragma once
// Reply of the domestic fare search: one fare entry per flight. ticketparams is
// not read from the reply; the caller stores the request's parameters there.

#include <memory>
#include <utility>
#include <vector>

#include "ZelCore/Models/BaseResponse.h"
#include "ns/Value.h"

// Declared only, which shared_ptr allows; include the model's header before using a ticket's
// members.
class TicketInfoModel;

class SearchTicketResponse : public BaseResponse {
    ZEL_OBJECT(SearchTicketResponse, BaseResponse)
public:
    static std::shared_ptr<SearchTicketResponse> createWithData(const ns::Value& reply);
    void initWithData(const ns::Value& reply) override;

    // Starts as a null pointer and stays so after parsing, so test it before use.
    const std::shared_ptr<TicketInfoModel>& ticketInfoModel() const { return ticketInfoModel_; }
    void setTicketInfoModel(std::shared_ptr<TicketInfoModel> v) { ticketInfoModel_ = std::move(v); }
    // The reference is to the member itself and shows the new list after setTicketArray.
    const std::vector<std::shared_ptr<TicketInfoModel>>& ticketArray() const { return ticketArray_; }
    void setTicketArray(std::vector<std::shared_ptr<TicketInfoModel>> v) { ticketArray_ = std::move(v); }
    const ns::Value& ticketparams() const { return ticketparams_; }
    void setTicketparams(ns::Value v) { ticketparams_ = std::move(v); }
    long pageSize() const { return pageSize_; }
    void setPageSize(long v) { pageSize_ = v; }
    long size() const { return size_; }
    void setSize(long v) { size_ = v; }

private:
    std::shared_ptr<TicketInfoModel> ticketInfoModel_;
    std::vector<std::shared_ptr<TicketInfoModel>> ticketArray_;
    ns::Value ticketparams_;
    long pageSize_ = 0;
    long size_ = 0;
};
