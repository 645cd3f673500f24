#include "extensions/common/ExtensionProcess.h"

#include "ZelCore/Utils/ExtensionDataManager.h"
#include "ZelCore/ZelCore.h"
#include "ns/Bundle.h"
#include "ns/Sandbox.h"

namespace extension_process {

void becomeExtension(const std::string& infoFileName) {
    ns::Bundle::setMainInfoFileName(infoFileName);
    ns::usePlugInContainer(ns::Bundle::mainBundle()->bundleIdentifier());
    ExtensionDataManager::setHandsOverToWatchSession(false);
}

void setCoreValues() {
    auto core = ZelCore::sharedInstance();
    core->setRpVer("1.0");
    core->setRcVer("IOS_i03_04.04.108");
    core->setRcChannel("00000000");
}

}  // namespace extension_process
