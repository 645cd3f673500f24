#pragma once
// Base of the data sources that keep a list of listeners and tell each of
// them to redraw (the shared city list, the address book). Listeners are
// held weakly; a listener removes itself before it goes away (a vanished one
// is skipped). Main thread only.

#include <memory>
#include <vector>

#include "ns/Object.h"
#include "ns/Value.h"

// What a listener answers.
class IDataSourceListener {
public:
    virtual ~IDataSourceListener() = default;
    // The new data, or none.
    virtual void refreshUI(const ns::Value& data) { (void)data; }
};

class IDataSource : public ns::Object {
    ZEL_OBJECT(IDataSource, ns::Object)
public:
    using Listener = std::weak_ptr<IDataSourceListener>;

    // Appends the entry; the same listener may be added twice.
    void addMessageListener(const Listener& listener);
    // Removes every entry of that listener (the same object, not an equal one).
    void removeMessageListener(const Listener& listener);

    // In the order added.
    const std::vector<Listener>& listenerArray() const { return listenerArray_; }

protected:
    // Sends refreshUI to each listener still alive, in list order. Listeners
    // may add or remove themselves meanwhile.
    void refreshListeners(const ns::Value& data) const;

private:
    std::vector<Listener> listenerArray_;
};
