// A program that installs the crash handler and then dies as its argument
// says: "segv", "abort", "throw" (an uncaught exception), "term", "exit"
// (ends normally), or "first-run-segv" (the install call's device id
// "CUUID-FIRST" arrives after the handler was installed, then SIGSEGV). The
// crash-handler tests run it in a fresh home.

#include <signal.h>

#include <cstring>
#include <stdexcept>

#include "app/services/UncaughtExceptionHandler.h"
#include "app/storage/LocalDataManager.h"

int main(int argc, char** argv) {
    UncaughtExceptionHandler::InstallUncaughtExceptionHandlerWithDelegate(nullptr);
    const char* how = argc > 1 ? argv[1] : "exit";
    if (std::strcmp(how, "segv") == 0) raise(SIGSEGV);
    if (std::strcmp(how, "first-run-segv") == 0) {
        LocalDataManager::saveCUUID(std::string("CUUID-FIRST"));
        raise(SIGSEGV);
    }
    if (std::strcmp(how, "abort") == 0) raise(SIGABRT);
    if (std::strcmp(how, "term") == 0) raise(SIGTERM);
    if (std::strcmp(how, "throw") == 0) throw std::runtime_error("uncaught");
    return 0;
}
