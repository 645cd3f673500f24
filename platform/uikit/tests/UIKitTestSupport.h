#pragma once
// Small helpers shared by the UIKit tests.

#include <string>
#include <vector>

#include "ui/Touch.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace uikit_test {

// A key, visible window of the screen's size.
inline ui::WindowPtr keyWindow() {
    auto w = ui::Window::create();
    w->makeKeyAndVisible();
    return w;
}

inline ui::ViewPtr viewAt(double x, double y, double w, double h) { return ui::View::createWithFrame({x, y, w, h}); }

// A view that records the touches that reach it ("name began", ...); one
// that does not handle them passes them on as a plain view does.
class RecordingView : public ui::View {
public:
    std::vector<std::string>* log = nullptr;
    std::string name;
    bool handles = true;
    unsigned lastTapCount = 0;

    void touchesBegan(const ui::TouchSet& t, const ui::EventPtr& e) override {
        if (record("began", t)) return;
        View::touchesBegan(t, e);
    }
    void touchesMoved(const ui::TouchSet& t, const ui::EventPtr& e) override {
        if (record("moved", t)) return;
        View::touchesMoved(t, e);
    }
    void touchesEnded(const ui::TouchSet& t, const ui::EventPtr& e) override {
        if (record("ended", t)) return;
        View::touchesEnded(t, e);
    }
    void touchesCancelled(const ui::TouchSet& t, const ui::EventPtr& e) override {
        if (record("cancelled", t)) return;
        View::touchesCancelled(t, e);
    }

private:
    bool record(const char* what, const ui::TouchSet& t) {
        if (!handles) return false;
        if (log) log->push_back(name + " " + what);
        if (!t.empty()) lastTapCount = t.front()->tapCount();
        return true;
    }
};

inline std::shared_ptr<RecordingView> recordingView(const cg::Rect& frame, std::string name,
                                                    std::vector<std::string>* log) {
    auto v = ui::View::createWithFrame<RecordingView>(frame);
    v->name = std::move(name);
    v->log = log;
    return v;
}

}  // namespace uikit_test
