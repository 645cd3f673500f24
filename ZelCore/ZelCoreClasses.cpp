#include "ZelCore/ZelCoreClasses.h"

#include "ZelCore/Models/BaseModel.h"
#include "ZelCore/Models/BaseObject.h"
#include "ZelCore/Models/BaseRequest.h"
#include "ZelCore/Models/BaseResponse.h"
#include "ZelCore/Network/ServiceQuence.h"
#include "ZelCore/Network/ServiceQueue.h"
#include "ZelCore/Network/ZelService.h"
#include "ZelCore/Network/ZelURLRequest.h"
#include "ZelCore/Network/qorinReq.h"
#include "ZelCore/ZelCore.h"
#include "ns/Registration.h"

void zelCoreRegisterClasses() {
    ns::registerClasses();
    ZelCore::classObject();
    qorinReq::classObject();
    ZelURLRequest::classObject();
    ZelService::classObject();
    ServiceQuence::classObject();
    ServiceQueue::classObject();
    BaseRequest::classObject();
    BaseResponse::classObject();
    BaseModel::classObject();
    BaseObject::classObject();
}
