#pragma once
// Reply of the ticket watch. The current result (initWithData) leaves detailList
// holding exactly two lists of TicketMonitorModel: the abnormal items, then the
// normal ones. The watch record (initHistoryResponseWithData) fills historyList.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ZelCore/Models/BaseResponse.h"
#include "ns/Value.h"

class TicketMonitorModel;

class GetTicketMonitorDetailResponse : public BaseResponse {
    ZEL_OBJECT(GetTicketMonitorDetailResponse, BaseResponse)
public:
    static std::shared_ptr<GetTicketMonitorDetailResponse> createWithData(const ns::Value& reply);
    static std::shared_ptr<GetTicketMonitorDetailResponse> createHistoryResponseWithData(const ns::Value& reply);
    void initWithData(const ns::Value& reply) override;
    virtual void initHistoryResponseWithData(const ns::Value& reply);

    // Turns one detail block into a record and appends it to detailList; an
    // unknown item type gives an empty record.
    void parseModel(const ns::Value& block);
    // Regroups detailList into [abnormal records, normal records], each in order.
    void sortDetailList();

    // The display text of a price item's discount: "--", "全价票", "0元票" or
    // the first three characters followed by "折".
    static ns::Value discountText(const ns::Value& discount);

    // Not owned, and never filled by the reply.
    std::shared_ptr<TicketMonitorModel> TicketModel() const { return ticketModel_.lock(); }
    void setTicketModel(const std::shared_ptr<TicketMonitorModel>& v) { ticketModel_ = v; }

    const std::optional<ns::Array>& detailList() const { return detailList_; }
    void setDetailList(std::optional<ns::Array> v) { detailList_ = std::move(v); }
    const std::optional<std::vector<std::shared_ptr<TicketMonitorModel>>>& historyList() const { return historyList_; }
    void setHistoryList(std::optional<std::vector<std::shared_ptr<TicketMonitorModel>>> v) {
        historyList_ = std::move(v);
    }

private:
    std::weak_ptr<TicketMonitorModel> ticketModel_;

    std::optional<ns::Array> detailList_;
    std::optional<std::vector<std::shared_ptr<TicketMonitorModel>>> historyList_;
};
