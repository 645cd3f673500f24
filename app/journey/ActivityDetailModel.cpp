#include "app/journey/ActivityDetailModel.h"
#include "ZelCore/Models/ServerReply.h"
#include "ns/Log.h"

#include <cstdio>

ZEL_DEFINE_CLASS(ActivityDetailModel)

ns::Value ActivityDetailModel::api() {
    return ns::Value::dictionary({{"API", ns::Value(180)}, {"APIKey", ns::Value("API_MYJOURNEYNEW_GETDETAIL")}});
}

void ActivityDetailModel::activityDetaiRequest() {
    const ns::Value params = ns::Value::dictionary({{"activityId", ns::Value("")},
                                                    {"flightDate", ns::Value("")},
                                                    {"flightNo", ns::Value("")},
                                                    {"deptCityCode", ns::Value("")},
                                                    {"destCityCode", ns::Value("")},
                                                    {"Cabin", ns::Value("")},
                                                    {"surName", ns::Value("")},
                                                    {"tktNo", ns::Value("999-2153456789")},
                                                    {"coupon", ns::Value("1")}});
    // The reply holds a passenger's ticket: only its error code is logged.
    auto logged = [](const ns::Value& reply) {
        ns::logDebug("API_MYJOURNEYNEW_GETDETAIL perrcode %ld\n", ServerReply(reply).code());
    };
    postWithAPI(api(), params, logged, logged, [] { ns::logDebug("网络异常\n"); });
}
