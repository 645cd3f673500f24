/*
 * Reads the success flag from a reply and folds every failure the base class reports into one
 * error. The base class looks at the reply first, and the flag is read only if it found no error.
 */
#include "ZelCore/Models/NotRemindAbnormalMonitorResponse.h"

#include "ZelCore/Models/ReplyValues.h"

ZEL_DEFINE_CLASS(NotRemindAbnormalMonitorResponse, [](auto& c) {
    c.property("isSuccess", &NotRemindAbnormalMonitorResponse::isSuccess,
               &NotRemindAbnormalMonitorResponse::setIsSuccess);
})

std::shared_ptr<NotRemindAbnormalMonitorResponse> NotRemindAbnormalMonitorResponse::createWithData(
    const ns::Value& reply) {
    auto r = create();
    r->initWithData(reply);
    return r;
}

void NotRemindAbnormalMonitorResponse::initWithData(const ns::Value& reply) {
    BaseResponse::initWithData(reply);
    if (error()) {
        // The screen shows no server text here: any failure is the plain -999.
        setError(reply_values::missingDataError());
        // Leaving here keeps isSuccess at its initial false.
        return;
    }
    setIsSuccess(reply["presp"]["pdata"]["success"].boolValue());
}
