#include "ProgramSignals.h"

#include <signal.h>
#include <sys/signalfd.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

#include "ProgramStep.h"
#include "ns/RunLoop.h"
#include "ui/Application.h"

namespace program_signals_detail {

pid_t mainThread = 0;
std::atomic<int> ending{0};

// Threads that libraries start before main (the script engine's) do not
// block the signals, so the kernel may hand one to them: it goes on to the
// main thread, where the loop reads it, instead of ending the program there.
void forward(int signal) {
    const int saved = errno;
    syscall(SYS_tgkill, getpid(), mainThread, signal);
    errno = saved;
}

[[noreturn]] void endNow(int signal) {
    std::fflush(stdout);
    std::fflush(stderr);
    ::signal(signal, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal);
    _exit(128 + signal);
}

}  // namespace program_signals_detail

int endingSignal() { return program_signals_detail::ending.load(); }

void endBySignalIfOne() {
    if (const int s = endingSignal()) program_signals_detail::endNow(s);
}

void endOnSignals() {
    namespace d = program_signals_detail;
    d::mainThread = pid_t(syscall(SYS_gettid));
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    const int fd = signalfd(-1, &signals, SFD_NONBLOCK | SFD_CLOEXEC);
    if (fd < 0) return;
    struct sigaction action {};
    action.sa_handler = d::forward;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : {SIGINT, SIGTERM}) {
        // One ignored from the start (a background job's SIGINT) stays ignored.
        struct sigaction old {};
        if (sigaction(s, nullptr, &old) == 0 && old.sa_handler != SIG_IGN) sigaction(s, &action, nullptr);
    }
    ns::RunLoop::main().addFileDescriptor(fd, ns::RunLoop::kRead, [](int fd, unsigned) {
        signalfd_siginfo info;
        int heard = 0;
        while (read(fd, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) heard = int(info.ssi_signo);
        if (!heard) return;
        // The second signal: the person does not want to wait for the first.
        if (d::ending.exchange(heard)) d::endNow(heard);
        if (drive::running()) {
            // The walk ends at once; its host then terminates the application.
            drive::interrupt(heard);
        } else if (auto* app = ui::Application::live()) {
            app->terminate();
        } else {
            // Still starting (a URL handed over before the launch, say):
            // nothing to close yet, and no loop would hear it later.
            d::endNow(heard);
        }
    });
}
