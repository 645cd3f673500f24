#pragma once
// A reply answered from the --replies-over folder is what another server
// answered: none of the back end's state changes. Its marks and amendments are
// still made as for the sample reply, so that a copy of a sample file answers
// as the sample does, on state put back afterwards.

#include <optional>
#include <tuple>

namespace sample_state {

enum class Effect {
    Change,    // a sample reply: the call does what it says
    LookOnly,  // a reply of the --replies-over folder
};

// Copies the state for LookOnly and puts it back when it goes out of scope.
template <class... State>
class PutBack {
public:
    explicit PutBack(Effect effect, State&... state) : state_(state...) {
        if (effect == Effect::LookOnly) saved_.emplace(state...);
    }
    ~PutBack() {
        if (saved_) state_ = std::move(*saved_);
    }
    PutBack(const PutBack&) = delete;
    PutBack& operator=(const PutBack&) = delete;

private:
    std::tuple<State&...> state_;
    std::optional<std::tuple<State...>> saved_;
};

}  // namespace sample_state
