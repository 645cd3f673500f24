/*
 * Keeps accessibility labels and element lists for views without adding fields to View. Each
 * setter and its getter share one process-wide map keyed by view address. Both maps follow the
 * same rule: an empty value removes the entry, and an entry counts only while its view is alive.
 * Labels are stored as text, while element lists are stored as functions that run when someone
 * asks.
 */
#include "ui/Accessibility.h"

#include <unordered_map>
#include <utility>

namespace ui {
namespace {

// Values kept beside views, keyed by address; the weak pointer tells a live
// view from a new one at a freed address.
template <class T>
class BesideViews {
public:
    void set(View& view, std::optional<T> value) {
        // Apart from find meeting a dead entry, this sweep is what keeps the map from growing as
        // views come and go.
        forgetGone();
        if (!value)
            all_.erase(&view);
        else
            all_[&view] = Entry{view.weak_from_this(), std::move(*value)};
    }

    const T* find(const View& view) {
        auto it = all_.find(&view);
        if (it == all_.end()) return nullptr;
        if (it->second.view.expired()) {
            all_.erase(it);
            return nullptr;
        }
        return &it->second.value;
    }

private:
    struct Entry {
        std::weak_ptr<const ns::Object> view;
        T value;
    };

    void forgetGone() {
        for (auto it = all_.begin(); it != all_.end();) it = it->second.view.expired() ? all_.erase(it) : std::next(it);
    }

    std::unordered_map<const View*, Entry> all_;
};

using Elements = std::function<std::vector<AccessibilityElement>()>;

// Allocated once and not destroyed, so it can still be used while other statics are torn down at
// exit.
BesideViews<std::string>& labels() {
    static auto* all = new BesideViews<std::string>();
    return *all;
}

BesideViews<Elements>& elementLists() {
    static auto* all = new BesideViews<Elements>();
    return *all;
}

}  // namespace

void setAccessibilityLabel(View& view, std::optional<std::string> label) { labels().set(view, std::move(label)); }

std::optional<std::string> accessibilityLabel(const View& view) {
    const std::string* label = labels().find(view);
    return label ? std::optional<std::string>(*label) : std::nullopt;
}

void setAccessibilityElements(View& view, Elements elements) {
    // An empty function becomes nullopt, so a stored function can be called without a further
    // check.
    elementLists().set(view, elements ? std::optional<Elements>(std::move(elements)) : std::nullopt);
}

std::vector<AccessibilityElement> accessibilityElements(const View& view) {
    const Elements* elements = elementLists().find(view);
    return elements ? (*elements)() : std::vector<AccessibilityElement>{};
}

}  // namespace ui
