#include "app/uifoundation/IDataSource.h"

#include <algorithm>

ZEL_DEFINE_CLASS(IDataSource)

namespace idatasource_detail {

// Identity by owning object, which also holds for a listener that is being
// destroyed (its entry has expired).
bool sameListener(const IDataSource::Listener& a, const IDataSource::Listener& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace idatasource_detail

void IDataSource::addMessageListener(const Listener& listener) { listenerArray_.push_back(listener); }

void IDataSource::removeMessageListener(const Listener& listener) {
    std::erase_if(listenerArray_,
                  [&](const Listener& entry) { return idatasource_detail::sameListener(entry, listener); });
}

void IDataSource::refreshListeners(const ns::Value& data) const {
    const std::vector<Listener> entries = listenerArray_;
    for (const auto& entry : entries)
        if (auto listener = entry.lock()) listener->refreshUI(data);
}
