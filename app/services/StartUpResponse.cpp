/*
 * Makes the model only when the envelope yields a data part; otherwise it stays null.
 */
#include "app/services/StartUpResponse.h"

ZEL_DEFINE_CLASS(StartUpResponse)

void StartUpResponse::initWithData(const ns::Value& reply) {
    if (const ns::Value* pdata = initWithDataPart(reply)) startUpModel = StartUpModel::createWithData(*pdata);
}
