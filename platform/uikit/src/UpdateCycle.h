#pragma once
// The views' update cycle: the layout and drawing that views ask for, done
// once per turn of the main run loop before it waits (ahead of the layer
// tree's commit), or on demand before a picture is taken.

#include <memory>
#include <vector>

#include "ns/RunLoop.h"

namespace ui {

class View;

class UpdateCycle {
public:
    // Before the layer commit, which runs at the default order.
    static constexpr int kObserverOrder = -1000;

    static UpdateCycle& shared();

    UpdateCycle();
    ~UpdateCycle();
    UpdateCycle(const UpdateCycle&) = delete;
    UpdateCycle& operator=(const UpdateCycle&) = delete;

    void layoutNeeded(View& view);
    void displayNeeded(View& view);
    // Lays out, then draws, what waits.
    void run();

private:
    void layoutPass();
    void displayPass();

    ns::RunLoop::ObserverId observer_ = 0;
    std::vector<std::weak_ptr<View>> layout_, display_;
    bool running_ = false;
};

}  // namespace ui
