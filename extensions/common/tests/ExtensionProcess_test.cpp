// An extension program's start: its own identity and container, the app
// group shared with the phone program, and no hand-over to the watch session.

#include <gtest/gtest.h>

#include "ZelCore/Utils/ExtensionDataManager.h"
#include "extensions/common/ExtensionProcess.h"
#include "ns/Bundle.h"
#include "ns/Sandbox.h"

TEST(ExtensionProcess, EachExtensionHasItsOwnIdentityAndContainerAndLeavesTheWatchSessionAlone) {
    for (const auto& [info, identifier] : {std::pair{"Info-widget.json", "com.zelvane.pro.widget"},
                                           std::pair{"Info-watch.json", "com.zelvane.pro.watchkitextension"}}) {
        ExtensionDataManager::setHandsOverToWatchSession(true);
        extension_process::becomeExtension(info);
        EXPECT_EQ(ns::Bundle::mainBundle()->bundleIdentifier(), identifier);
        EXPECT_EQ(ns::homeDirectory(), ns::pathByAppending(ns::sharedHomeDirectory(), std::string("PlugIns/") + identifier));
        EXPECT_EQ(ns::appGroupDirectory("group.ZelvanePro").rfind(ns::sharedHomeDirectory(), 0), 0u);
        EXPECT_FALSE(ExtensionDataManager::handsOverToWatchSession());
    }
    ExtensionDataManager::setHandsOverToWatchSession(true);
}
