#include "app/ffp/FfpClasses.h"

#include "app/ffp/FfpDataManager.h"
#include "app/ffp/UserFfp.h"

void appFfpRegisterClasses() {
    UserFfp::classObject();
    FfpDataManager::classObject();
}
