#pragma once
// Base of the community records: built from reply dictionaries and turned
// back into them by property name (the property "uid" is the member "id"),
// and described as indented text. Archiving comes from the property table
// (ns::KeyedArchiver), so a record needs nothing more for it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ns/Object.h"
#include "ns/Value.h"

class BaseObject : public ns::Object {
    ZEL_OBJECT(BaseObject, ns::Object)
public:
    // A record class is made with createWithDictionaryRepresentation<Topic>(dict).
    template <class Self_>
    static std::shared_ptr<Self_> createWithDictionaryRepresentation(const ns::Value& dictionary) {
        auto o = std::make_shared<Self_>();
        o->initWithDictionaryRepresentation(dictionary);
        return o;
    }
    // Sets every property of the class and its bases from the member of the
    // same name; absent or null members leave the property alone. Dictionary
    // members of record properties become records of the declared class;
    // list and dictionary elements that carry a "classname" naming a
    // registered BaseObject class become records of that class.
    virtual void initWithDictionaryRepresentation(const ns::Value& dictionary);
    // One member per property that is not nil (records as their dictionaries),
    // "uid" as "id", "debug..." properties left out, and "classname".
    virtual ns::Value dictionaryRepresentation() const;

    // Every property of the class and its bases, base-most first.
    std::vector<std::string> propertyNames() const;

    std::string description() const override;
    // Four blanks per level; "" for 0 or less.
    static std::string indent(long count);
    // The lines of one list property at this record's debugLoglevel.
    std::string arrayDescription(const ns::Array& list, std::string_view key) const;

    // Hooks for record classes: no match, nothing to update.
    virtual bool compareWithModel(const std::shared_ptr<BaseObject>& other) const;
    virtual void updateWithModel(const std::shared_ptr<BaseObject>& other);

    // Nesting depth while a description is being built; 0 outside it.
    int debugLoglevel() const { return debugLoglevel_; }
    void setDebugLoglevel(int level) { debugLoglevel_ = level; }

private:
    // description() is const but resets the level when done, as the nesting needs.
    mutable int debugLoglevel_ = 0;
};
