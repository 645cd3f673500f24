// The phone program's entry.
#include <cstdio>

#include "ns/Bundle.h"
#include "ns/Settings.h"

int main(int argc, char** argv) {
    if (!ns::Settings::loadFromCommandLine(argc, argv)) {
        std::fprintf(stderr, "zelvane: --settings needs a readable JSON file\n");
        return 2;
    }
    const auto bundle = ns::Bundle::mainBundle();
    std::printf("%s %s\n", bundle->displayName().c_str(), bundle->shortVersionString().c_str());
    return 0;
}
