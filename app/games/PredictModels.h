#pragma once
// The records of the prediction game "全民预测": the state of one prediction
// issue with its hottest predicted times, the bet limits, and the screen
// state with the frames that go with it; and the mapping of the server's
// detailFlag onto the screen states the prediction views share.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/games/GameModels.h"
#include "app/points/OrderDetailModel.h"
#include "cg/Geometry.h"
#include "ns/Object.h"
#include "ns/Value.h"

class TopTime : public ns::Object {
    ZEL_OBJECT(TopTime, ns::Object)
public:
    static std::shared_ptr<TopTime> initWithDic(const ns::Value& dic);
    // A predicted delay as the server words it, and how many predicted it.
    std::optional<std::string> time, num;
};
using TopTimePtr = std::shared_ptr<TopTime>;

class PredictFlightDetailModel : public ns::Object {
    ZEL_OBJECT(PredictFlightDetailModel, ns::Object)
public:
    // Never null; the lists are empty when their keys are missing.
    static std::shared_ptr<PredictFlightDetailModel> initWithDic(const ns::Value& dic);

    int detailFlag = 0;
    FlightInfoModelPtr flightInfo;
    std::optional<std::string> nobodyDesc, nobodyAdvice;
    std::vector<TopTimePtr> topTimeArray;
    std::optional<std::string> betNoAccount, noAccountDesc;
    std::vector<OrderDetailModelPtr> topUserArray;
    OrderDetailModelPtr orderDetail;
    std::optional<std::string> feedBackUrl, introUrl;
};
using PredictFlightDetailModelPtr = std::shared_ptr<PredictFlightDetailModel>;

class PredictInitModel : public ns::Object {
    ZEL_OBJECT(PredictInitModel, ns::Object)
public:
    static std::shared_ptr<PredictInitModel> initWithDic(const ns::Value& dic);

    int minTime = 0, maxTime = 0;
    long long minPeas = 0, maxPeas = 0, userPeas = 0;
    std::optional<std::string> winDesc, bonusDesc;
};
using PredictInitModelPtr = std::shared_ptr<PredictInitModel>;

class PredictionStatusAndRect : public ns::Object {
    ZEL_OBJECT(PredictionStatusAndRect, ns::Object)
public:
    // Note the order: bottom, header, footer.
    static std::shared_ptr<PredictionStatusAndRect> initWithPredictionStatus(long long status, const cg::Rect& bottom,
                                                                             const cg::Rect& header,
                                                                             const cg::Rect& footer);
    // Replaces the three rectangles; the state stays.
    void updateRectBottom(const cg::Rect& bottom, const cg::Rect& header, const cg::Rect& footer);

    long long predictStatus = 0;
    cg::Rect predictHeaderRect, predictBottomRect, predictFooterRect;
};
using PredictionStatusAndRectPtr = std::shared_ptr<PredictionStatusAndRect>;

namespace predictModels {

// The screen state of a detailFlag: 1, 2, 3 as they are, 4 and 5 give 5, 6
// and 7 as they are; nullopt (keep the state) for any other value.
std::optional<long long> statusForDetailFlag(long long detailFlag);

// A FlightInfoModel from a screen input: the record itself, or an object
// filled by name; null for anything else.
FlightInfoModelPtr flightFromInput(const ns::Value& input);

}  // namespace predictModels
