#pragma once
// The fare detail's data source: the airline-detail (125), aircraft-picture
// (128) and stop-over (85) calls, each reply model and its error handed to
// the block (a failed or cancelled call: neither); the airline list of an
// international route; and the three share texts of a fare. One call at a
// time. Main thread only.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/uifoundation/BaseViewDataSource.h"

class BaseModel;
class TicketInfoForInternationalModel;
class TicketInfoModel;

class TicketDetailInfoDataSource : public BaseViewDataSource {
    ZEL_OBJECT(TicketDetailInfoDataSource, BaseViewDataSource)
public:
    static constexpr long kInputErrorCode = -999;
    // (airline code, display name), each airline once, in the order of its first leg.
    using AirlineMap = std::vector<std::pair<std::string, std::string>>;

    void getAirlineDetail(const std::string& airlineCode, CallBackBlock block);
    // An empty code or type: the block hears "入参错误" at once and nothing is sent.
    void getPlaneTypeImage(const std::string& airlineCode, const std::string& planeType, CallBackBlock block);
    void getStopInfo(const std::string& flightNo, const std::string& date, CallBackBlock block);

    static AirlineMap getAirlineDic(const std::shared_ptr<TicketInfoForInternationalModel>& fare);
    static std::string getWeixinTitle(const std::shared_ptr<TicketInfoModel>& leg);
    // A TicketInfoForInternationalModel, or else a domestic fare.
    static std::string getWeiChatContent(const std::shared_ptr<BaseModel>& fare);
    static std::string getShareData(const std::shared_ptr<BaseModel>& fare);

    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void getRequestSuccess(const ns::Value& data);
    void handleRequestFailure(const std::shared_ptr<ZelService>& service) override;

private:
    void send(const ns::Value& api, const std::shared_ptr<BaseRequest>& request, CallBackBlock block);
};
using TicketDetailInfoDataSourcePtr = std::shared_ptr<TicketDetailInfoDataSource>;
