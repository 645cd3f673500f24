#include "ns/NotificationCenter.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "ns/Singleton.h"

namespace ns {

ZEL_DEFINE_CLASS_NAMED(NotificationCenter, "NSNotificationCenter")

namespace notification_detail {

struct Entry {
    std::uint64_t id = 0;
    std::string name;  // empty: every name
    // Sender filter: compared by address, and dead once the sender is gone.
    const Object* object = nullptr;
    std::weak_ptr<Object> objectRef;
    // Target-style registrations: the observer, held weakly.
    const Object* observer = nullptr;
    std::weak_ptr<Object> observerRef;
    NotificationCenter::Block block;
    std::atomic<bool> removed{false};

    bool matches(const Notification& n) const {
        if (!name.empty() && name != n.name) return false;
        if (object && (n.object.get() != object || objectRef.expired())) return false;
        return true;
    }
};

}  // namespace notification_detail

struct NotificationCenter::State {
    std::mutex mutex;
    std::vector<std::shared_ptr<notification_detail::Entry>> entries;
    std::uint64_t nextId = 1;

    void add(std::shared_ptr<notification_detail::Entry> e) {
        std::lock_guard lock(mutex);
        e->id = nextId++;
        entries.push_back(std::move(e));
    }

    template <class Pred>
    void removeIf(Pred pred) {
        std::vector<std::shared_ptr<notification_detail::Entry>> removed;
        {
            std::lock_guard lock(mutex);
            auto it = std::stable_partition(entries.begin(), entries.end(), [&](const auto& e) { return !pred(*e); });
            for (auto r = it; r != entries.end(); ++r) {
                (*r)->removed = true;
                removed.push_back(std::move(*r));
            }
            entries.erase(it, entries.end());
        }
        // Blocks are released here, outside the lock: their captures may post or remove.
    }
};

NotificationCenter::NotificationCenter() : state_(std::make_unique<State>()) {}

NotificationCenter::~NotificationCenter() = default;

std::shared_ptr<NotificationCenter> NotificationCenter::defaultCenter() {
    return sharedInstance<NotificationCenter>([] { return NotificationCenter::create(); });
}

NotificationCenter::ObserverToken NotificationCenter::addObserverForName(std::string name, const ObjectPtr& object,
                                                                         Block block) {
    auto e = std::make_shared<notification_detail::Entry>();
    e->name = std::move(name);
    e->object = object.get();
    e->objectRef = object;
    e->block = std::move(block);
    auto* raw = e.get();
    state_->add(std::move(e));
    return ObserverToken{raw->id};
}

void NotificationCenter::addObserver(const std::weak_ptr<Object>& observer, std::string name, Block block,
                                     const ObjectPtr& object) {
    auto strong = observer.lock();
    if (!strong) return;
    auto e = std::make_shared<notification_detail::Entry>();
    e->name = std::move(name);
    e->object = object.get();
    e->objectRef = object;
    e->observer = strong.get();
    e->observerRef = observer;
    e->block = std::move(block);
    state_->add(std::move(e));
}

void NotificationCenter::removeObserver(ObserverToken token) {
    if (!token) return;
    state_->removeIf([&](const notification_detail::Entry& e) { return e.id == token.id; });
}

void NotificationCenter::removeObserver(const Object* observer) {
    if (!observer) return;
    state_->removeIf([&](const notification_detail::Entry& e) { return e.observer == observer; });
}

void NotificationCenter::removeObserver(const Object* observer, std::string_view name, const Object* object) {
    if (!observer) return;
    state_->removeIf([&](const notification_detail::Entry& e) {
        return e.observer == observer && (name.empty() || e.name == name) && (!object || e.object == object);
    });
}

void NotificationCenter::postNotification(const Notification& notification) {
    std::vector<std::shared_ptr<notification_detail::Entry>> due;
    bool stale = false;
    {
        std::lock_guard lock(state_->mutex);
        for (const auto& e : state_->entries)
            if (e->matches(notification)) due.push_back(e);
    }
    for (const auto& e : due) {
        if (e->removed) continue;
        if (e->observer) {
            // Held for the call, so the observer cannot go away inside it.
            auto alive = e->observerRef.lock();
            if (!alive) {
                stale = true;
                continue;
            }
            e->block(notification);
        } else {
            e->block(notification);
        }
    }
    if (stale)
        state_->removeIf([](const notification_detail::Entry& e) { return e.observer && e.observerRef.expired(); });
}

void NotificationCenter::postNotificationName(std::string name, ObjectPtr object, Value userInfo) {
    postNotification(Notification{std::move(name), std::move(object), std::move(userInfo)});
}

}  // namespace ns
