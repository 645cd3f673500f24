#pragma once
// The start-up call that the home page sends each time it loads: asks for
// the online configuration and the airline and airport rows changed since
// the stored time stamps. The rows are written on the global queue, one task
// per table, each from its own copy of the reply's list; a table's new stamp
// is stored only once every row of its list is written (an empty list
// included), so a failed write asks again from the same point next time. The in-car
// switches are stored at once, and the airline logo map is rebuilt after
// every reply or failure. Main thread, but for the row writes.

#include <memory>

#include "app/services/StartUpDataSource.h"
#include "app/services/StartUpModel.h"
#include "app/services/StartUpResponse.h"
#include "ns/Object.h"
#include "ns/Value.h"

class StartUpManager : public ns::Object {
    ZEL_OBJECT(StartUpManager, ns::Object)
public:
    static constexpr const char* kAircorpStampKey = "aircorpTimeStampUpdate";
    static constexpr const char* kAirportStampKey = "airportTimeStampUpdate";

    static std::shared_ptr<StartUpManager> shareStartUpInstance();

    // The stored stamps keep the type the reply gave (text or number);
    // absent when none is stored.
    static ns::Value getAirportTimeStamp();
    static ns::Value getAircorpTimeStamp();
    static ns::Value getLatitute();
    static ns::Value getLongitute();

    // The parameters the next call would send.
    ns::Value startUpParameters() const;
    void startUp();
    void getAirlineIconUrl();
    // The reply handler (the data source's block).
    void handleStartUp(const std::shared_ptr<BaseResponse>& response);

    const std::shared_ptr<StartUpDataSource>& dataSource() const { return dataSource_; }
    void setDataSource(std::shared_ptr<StartUpDataSource> v) { dataSource_ = std::move(v); }
    const std::shared_ptr<StartUpResponse>& startUpResponse() const { return startUpResponse_; }
    void setStartUpResponse(std::shared_ptr<StartUpResponse> v) { startUpResponse_ = std::move(v); }
    const std::shared_ptr<StartUpModel>& startUpModel() const { return startUpModel_; }
    void setStartUpModel(std::shared_ptr<StartUpModel> v) { startUpModel_ = std::move(v); }

private:
    std::shared_ptr<StartUpDataSource> dataSource_;
    std::shared_ptr<StartUpResponse> startUpResponse_;
    std::shared_ptr<StartUpModel> startUpModel_;
};
