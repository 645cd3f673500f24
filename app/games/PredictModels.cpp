/*
 * Turns reply dictionaries into typed records and holds two small conversions for prediction data.
 * Each initWithDic creates an object and fills it member by member, handing nested flights, times
 * and orders to their own models. Text of the wrong kind stays nullopt while 32-bit numbers fall
 * back to 0, so a reader can tell absent text from empty text, but not an unusable number from a
 * real zero.
 */
#include "app/games/PredictModels.h"

#include "ZelCore/Models/ReplyValues.h"

ZEL_DEFINE_CLASS(TopTime, [](auto& c) {
    c.field("time", &TopTime::time);
    c.field("num", &TopTime::num);
})

ZEL_DEFINE_CLASS(PredictFlightDetailModel, [](auto& c) {
    c.field("detailFlag", &PredictFlightDetailModel::detailFlag);
    c.field("flightInfo", &PredictFlightDetailModel::flightInfo);
    c.field("nobodyDesc", &PredictFlightDetailModel::nobodyDesc);
    c.field("nobodyAdvice", &PredictFlightDetailModel::nobodyAdvice);
    c.field("topTimeArray", &PredictFlightDetailModel::topTimeArray);
    c.field("betNoAccount", &PredictFlightDetailModel::betNoAccount);
    c.field("noAccountDesc", &PredictFlightDetailModel::noAccountDesc);
    c.field("topUserArray", &PredictFlightDetailModel::topUserArray);
    c.field("orderDetail", &PredictFlightDetailModel::orderDetail);
    c.field("feedBackUrl", &PredictFlightDetailModel::feedBackUrl);
    c.field("introUrl", &PredictFlightDetailModel::introUrl);
})

ZEL_DEFINE_CLASS(PredictInitModel, [](auto& c) {
    c.field("minTime", &PredictInitModel::minTime);
    c.field("maxTime", &PredictInitModel::maxTime);
    c.field("minPeas", &PredictInitModel::minPeas);
    c.field("maxPeas", &PredictInitModel::maxPeas);
    c.field("userPeas", &PredictInitModel::userPeas);
    c.field("winDesc", &PredictInitModel::winDesc);
    c.field("bonusDesc", &PredictInitModel::bonusDesc);
})

ZEL_DEFINE_CLASS(PredictionStatusAndRect, [](auto& c) { c.field("predictStatus", &PredictionStatusAndRect::predictStatus); })

namespace predict_models_detail {

// A text member as the reply gives it; numbers in their written form.
std::optional<std::string> text(const ns::Value& v) {
    // An empty string stays an empty string; an array or a dictionary gives nullopt.
    if (v.isString() || v.isNumber()) return v.stringValue();
    return std::nullopt;
}

using reply_values::integer;

// Numbers and text are converted; other kinds, such as an array, give 0.
int int32(const ns::Value& v) { return v.isNumber() || v.isString() ? v.intValue() : 0; }

}  // namespace predict_models_detail

std::shared_ptr<TopTime> TopTime::initWithDic(const ns::Value& dic) {
    auto t = TopTime::create();
    t->time = predict_models_detail::text(dic["time"]);
    t->num = predict_models_detail::text(dic["num"]);
    return t;
}

std::shared_ptr<PredictFlightDetailModel> PredictFlightDetailModel::initWithDic(const ns::Value& dic) {
    using namespace predict_models_detail;
    auto m = PredictFlightDetailModel::create();
    // A flag that is neither number nor text becomes 0, for which statusForDetailFlag below has no
    // status.
    m->detailFlag = int32(dic["detailFlag"]);
    // Built only from a dictionary; with another kind of value the member keeps what create() gave
    // it. orderDetail below follows the same rule.
    if (dic["flightInfo"].isDictionary()) m->flightInfo = FlightInfoModel::withObject(dic["flightInfo"]);
    m->nobodyDesc = text(dic["nobodyDesc"]);
    m->nobodyAdvice = text(dic["nobodyAdvice"]);
    // The reply's keys are topTime and topUser, while the members are registered as topTimeArray
    // and topUserArray. Entries keep the reply's order, and a value that is not an array adds
    // nothing.
    if (dic["topTime"].isArray())
        for (const ns::Value& t : dic["topTime"].asArray()) m->topTimeArray.push_back(TopTime::initWithDic(t));
    m->betNoAccount = text(dic["betNoAccount"]);
    m->noAccountDesc = text(dic["noAccountDesc"]);
    if (dic["topUser"].isArray())
        for (const ns::Value& u : dic["topUser"].asArray()) m->topUserArray.push_back(OrderDetailModel::withObject(u));
    if (dic["orderDetail"].isDictionary()) m->orderDetail = OrderDetailModel::withObject(dic["orderDetail"]);
    m->feedBackUrl = text(dic["feedBackUrl"]);
    m->introUrl = text(dic["introUrl"]);
    return m;
}

std::shared_ptr<PredictInitModel> PredictInitModel::initWithDic(const ns::Value& dic) {
    using namespace predict_models_detail;
    auto m = PredictInitModel::create();
    // The limits are stored as sent: nothing here compares a minimum with its maximum.
    m->minTime = int32(dic["minTime"]);
    m->maxTime = int32(dic["maxTime"]);
    m->minPeas = integer(dic["minPeas"]);
    m->userPeas = integer(dic["userPeas"]);
    m->maxPeas = integer(dic["maxPeas"]);
    m->winDesc = text(dic["winDesc"]);
    m->bonusDesc = text(dic["bonusDesc"]);
    return m;
}

std::shared_ptr<PredictionStatusAndRect> PredictionStatusAndRect::initWithPredictionStatus(long long status,
                                                                                           const cg::Rect& bottom,
                                                                                           const cg::Rect& header,
                                                                                           const cg::Rect& footer) {
    auto s = PredictionStatusAndRect::create();
    // Stored as passed, without going through statusForDetailFlag.
    s->predictStatus = status;
    s->updateRectBottom(bottom, header, footer);
    return s;
}

// Replaces the three rectangles together and leaves the status alone. The parameters share one
// type, so swapped arguments would still compile: the order is bottom, header, footer.
void PredictionStatusAndRect::updateRectBottom(const cg::Rect& bottom, const cg::Rect& header, const cg::Rect& footer) {
    predictBottomRect = bottom;
    predictHeaderRect = header;
    predictFooterRect = footer;
}

namespace predictModels {

// Flags 4 and 5 share status 5, and the other listed flags stand for themselves: 3 gives 3, 4
// gives 5. An unlisted flag such as 0 or 8 gives nullopt, so callers must handle having no status.
std::optional<long long> statusForDetailFlag(long long detailFlag) {
    switch (detailFlag) {
        case 1:
        case 2:
        case 3:
        case 6:
        case 7:
            return detailFlag;
        case 4:
        case 5:
            return 5;
        default:
            return std::nullopt;
    }
}

// Takes either a ready model or a dictionary. The ready model is tried first and returned without
// parsing; input of another kind gives null, which the caller has to check.
FlightInfoModelPtr flightFromInput(const ns::Value& input) {
    if (auto f = input.objectAs<FlightInfoModel>()) return f;
    if (input.isDictionary()) return FlightInfoModel::withObject(input);
    return nullptr;
}

}  // namespace predictModels
