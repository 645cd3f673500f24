#pragma once
// The sample back end for these tests (the test program's one, shared),
// on a free loopback port, and the settings and header values that point the
// request road at it.

#include <memory>
#include <string>
#include <vector>

#include "ZelCore/Network/ZelService.h"
#include "ns/Value.h"

namespace startup_backend {

// "http://127.0.0.1:PORT", or "" when the back end could not start.
std::string origin();
// Points the API bases at the back end, sets the header values and a client
// identifier, so calls go out at once.
bool useBackend();

// A program of this build tree ("app/zel_crasher").
std::string buildTreeProgram(const std::string& relative);
// Runs it with extra environment entries; the raw wait status, -1 when it
// could not start or was still running after two minutes (and was killed).
int runProgram(const std::string& path, const std::vector<std::string>& args, const std::vector<std::string>& env);

// Copies the shipped configuration and primary databases (identifiers,
// user, airline and city tables) into this test's home.
bool installDatabases();

// Runs the main run loop until the predicate holds or 20 s passed.
bool runUntil(const std::function<bool()>& done);

// A delegate that records what it hears.
class RecordingDelegate : public ZelServiceDelegate {
public:
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;

    std::vector<std::shared_ptr<ZelService>> finished;
    int failed = 0;
    int cancelled = 0;
    std::function<void(const std::shared_ptr<ZelService>&)> onFinish;
    bool ended() const { return !finished.empty() || failed > 0 || cancelled > 0; }
};

}  // namespace startup_backend
