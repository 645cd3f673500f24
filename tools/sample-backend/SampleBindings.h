#pragma once
// The sample back end's social-account bindings: per session (the request's
// "rsid"; none when it is empty), the accounts a release (API_RELIEVEBOUND)
// or a binding (API_TWITTERBIND) changed, once the reply file granted it
// ("status" 1). It works on the reply the reply file chose: the bound list
// (API_BOUNDLISTINIT "boundedStatus") drops a released type and adds a bound
// one. Safe across the server's worker threads.

#include <map>
#include <mutex>
#include <string>

#include "SampleState.h"
#include "ns/Value.h"

class SampleBindings {
public:
    void adjust(const std::string& apiName, const ns::Value& envelope, ns::Value& reply,
                sample_state::Effect effect = sample_state::Effect::Change);

private:
    std::mutex mutex_;
    std::map<std::string, std::map<long long, bool>> sessions_;  // session -> type -> bound
};
