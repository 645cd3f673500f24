#pragma once
// The in-process notification centre, as NSNotificationCenter. Delivery is
// synchronous on the posting thread, in registration order. Observers added
// during a post are not called for it; observers removed during a post are
// not called after their removal. Thread-safe.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "ns/Object.h"
#include "ns/Value.h"

namespace ns {

struct Notification {
    std::string name;
    ObjectPtr object;  // the sender, or null
    Value userInfo;
};

class NotificationCenter : public Object {
    ZEL_OBJECT(NotificationCenter, Object)
public:
    using Block = std::function<void(const Notification&)>;

    struct ObserverToken {
        std::uint64_t id = 0;
        explicit operator bool() const { return id != 0; }
    };

    static std::shared_ptr<NotificationCenter> defaultCenter();

    // addObserverForName:object:queue:usingBlock:. An empty name matches every
    // name; a non-null object only that sender (and nothing once it is gone).
    // The block stays registered until removeObserver(token).
    ObserverToken addObserverForName(std::string name, const ObjectPtr& object, Block block);

    // addObserver:selector:name:object:. The observer is held weakly: once it
    // is gone the block is never called again.
    void addObserver(const std::weak_ptr<Object>& observer, std::string name, Block block,
                     const ObjectPtr& object = nullptr);
    template <class T>
    void addObserver(const std::shared_ptr<T>& observer, void (T::*selector)(const Notification&), std::string name,
                     const ObjectPtr& object = nullptr) {
        std::weak_ptr<T> weak = observer;
        addObserver(
            std::weak_ptr<Object>(observer), std::move(name),
            [weak, selector](const Notification& n) {
                if (auto o = weak.lock()) ((*o).*selector)(n);
            },
            object);
    }

    void removeObserver(ObserverToken token);
    // Every registration of observer; plain pointer so a destructor can call it.
    void removeObserver(const Object* observer);
    // Those for name (empty: any) and sender (null: any).
    void removeObserver(const Object* observer, std::string_view name, const Object* object = nullptr);

    void postNotification(const Notification& notification);
    void postNotificationName(std::string name, ObjectPtr object = nullptr, Value userInfo = Value());

    NotificationCenter();
    ~NotificationCenter() override;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace ns
