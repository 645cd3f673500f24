#pragma once
// Keyed archives (NSKeyedArchiver/NSKeyedUnarchiver) of value trees that may
// hold records: a binary plist whose objects are dictionaries
// {"$class": class name, property: value, ...} written from the class's
// property table (settable properties; nil ones are left out). Null is
// {"$class": "NSNull"}. Unarchiving makes each record by its registered class
// name and sets its properties by key-value coding; keys the class no longer
// has, and values of the wrong kind, are skipped.

#include <optional>

#include "ns/Data.h"
#include "ns/Error.h"
#include "ns/Value.h"

namespace ns {

class KeyedArchiver {
public:
    // nullopt when the tree holds something a plist cannot (absent values,
    // dates out of range) or a record cycle deeper than the depth limit.
    static std::optional<Data> archivedDataWithRootObject(const Value& root, Error* error = nullptr);
};

class KeyedUnarchiver {
public:
    // nullopt for data that is not such an archive or names a class that is
    // not registered or cannot be made.
    static std::optional<Value> unarchiveObjectWithData(const Data& data, Error* error = nullptr);
};

}  // namespace ns
