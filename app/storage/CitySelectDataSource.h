#pragma once
// The one shared city data source behind the city picker. A caller hands it
// a server reply of the older envelope ({"presp": {"perrcode", "pdata":
// {"pairportarray", "patimestamp"}}}); it writes the city list into
// "ZEL_CITY" off the main thread and then, on the main thread, stores the
// list's time stamp (only when both batches committed, so a failed write is
// asked for again with the old stamp) and tells its listeners to redraw.

#include <memory>
#include <optional>
#include <string>

#include "app/uifoundation/IDataSource.h"
#include "ns/Value.h"

// What the city picker answers as a listener.
using ICitySelectDelegate = IDataSourceListener;

class CitySelectDataSource : public IDataSource {
    ZEL_OBJECT(CitySelectDataSource, IDataSource)
public:
    // Made on first use, under a lock.
    static std::shared_ptr<CitySelectDataSource> getSharedInstance();

    // Nothing for a reply that did not succeed (ServerReply: its code there
    // and 0, its data there); otherwise the save starts on a background
    // queue and this returns.
    void saveCityToDB(const ns::Value& reply);
    // Writes the list (new codes inserted, known ones rewritten or deleted
    // by their "isuse"), then on the main thread stores stamp when the
    // writes committed and runs refresh; waits for that. Any thread.
    void saveData(const ns::Value& cities, const std::optional<std::string>& stamp = std::nullopt);
    // refreshUI with no data to every listener, in order. Main thread.
    void refresh();
};
