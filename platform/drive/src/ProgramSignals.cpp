#include "ProgramSignals.h"

#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include "ns/RunLoop.h"
#include "ui/Application.h"

void endOnSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    const int fd = signalfd(-1, &signals, SFD_NONBLOCK | SFD_CLOEXEC);
    if (fd < 0) return;
    ns::RunLoop::main().addFileDescriptor(fd, ns::RunLoop::kRead, [](int fd, unsigned) {
        signalfd_siginfo info;
        while (read(fd, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
        }
        if (auto* app = ui::Application::live()) app->terminate();
    });
}
