// The phone program's entry.
#include <cstdio>
#include <memory>

#include "app/AppClasses.h"
#include "app/services/ServiceUI.h"
#include "app/uifoundation/ZelServiceUI.h"
#include "ns/Bundle.h"
#include "ns/Settings.h"

int main(int argc, char** argv) {
    if (!ns::Settings::loadFromCommandLine(argc, argv)) {
        std::fprintf(stderr, "zelvane: --settings needs a readable JSON file\n");
        return 2;
    }
    appRegisterClasses();
    // The request layer reaches the loading view, notices and alerts through it.
    ServiceUI::setShared(std::make_shared<ZelServiceUI>());
    const auto bundle = ns::Bundle::mainBundle();
    std::printf("%s %s\n", bundle->displayName().c_str(), bundle->shortVersionString().c_str());
    return 0;
}
