// A program that installs the crash handler and then dies as its argument
// says: "segv", "abort", "throw" (an uncaught exception), "term", or "exit"
// (ends normally). The crash-handler tests run it in a fresh home.

#include <signal.h>

#include <cstring>
#include <stdexcept>

#include "app/services/UncaughtExceptionHandler.h"

int main(int argc, char** argv) {
    UncaughtExceptionHandler::InstallUncaughtExceptionHandlerWithDelegate(nullptr);
    const char* how = argc > 1 ? argv[1] : "exit";
    if (std::strcmp(how, "segv") == 0) raise(SIGSEGV);
    if (std::strcmp(how, "abort") == 0) raise(SIGABRT);
    if (std::strcmp(how, "term") == 0) raise(SIGTERM);
    if (std::strcmp(how, "throw") == 0) throw std::runtime_error("uncaught");
    return 0;
}
