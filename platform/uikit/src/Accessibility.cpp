#include "ui/Accessibility.h"

#include <unordered_map>
#include <utility>

namespace ui {
namespace {

struct Labelled {
    std::weak_ptr<const ns::Object> view;
    std::string label;
};

// Keyed by address; the weak pointer tells a live view from a new one at a freed address.
std::unordered_map<const View*, Labelled>& labels() {
    static auto* all = new std::unordered_map<const View*, Labelled>();
    return *all;
}

void forgetGone() {
    auto& all = labels();
    for (auto it = all.begin(); it != all.end();) it = it->second.view.expired() ? all.erase(it) : std::next(it);
}

}  // namespace

void setAccessibilityLabel(View& view, std::optional<std::string> label) {
    forgetGone();
    if (!label) {
        labels().erase(&view);
        return;
    }
    labels()[&view] = Labelled{view.weak_from_this(), std::move(*label)};
}

std::optional<std::string> accessibilityLabel(const View& view) {
    auto& all = labels();
    auto it = all.find(&view);
    if (it == all.end()) return std::nullopt;
    if (it->second.view.expired()) {
        all.erase(it);
        return std::nullopt;
    }
    return it->second.label;
}

}  // namespace ui
