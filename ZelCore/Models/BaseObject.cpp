/*
 * Fills records from dictionaries, writes them back and prints them, all driven by the property
 * table of the record's run-time class, so a subclass only has to register its properties. Reading
 * turns nested dictionaries into records through recordOf, which calls
 * initWithDictionaryRepresentation again for the next level. Writing recurses the same way through
 * representationOf, and the "classname" it adds is what elementOf looks for when a list is read
 * back. Printing hands the nesting depth to each child record in its debugLoglevel before the
 * child is formatted.
 */
#include "ZelCore/Models/BaseObject.h"

#include "ns/String.h"
#include "ns/StringFormat.h"

ZEL_DEFINE_CLASS(BaseObject, [](auto& c) {
    c.property("debugLoglevel", &BaseObject::debugLoglevel, &BaseObject::setDebugLoglevel);
})

namespace base_object_detail {

// The reply member that feeds a property: the record id travels as "id".
std::string_view memberName(std::string_view property) { return property == "uid" ? "id" : property; }

// Creates the instance from run-time class information; when that yields no BaseObject the result
// is a nil value, which elementOf answers by keeping the raw dictionary.
ns::Value recordOf(const ns::Class& cls, const ns::Value& dictionary) {
    auto record = std::dynamic_pointer_cast<BaseObject>(cls.createInstance());
    if (!record) return ns::Value();
    record->initWithDictionaryRepresentation(dictionary);
    return ns::Value(std::move(record));
}

// A list or dictionary element: a dictionary naming a record class by
// "classname" becomes that record; anything else is kept as it is.
ns::Value elementOf(const ns::Value& element) {
    // Only the element itself is examined: a list inside a list comes back unchanged, with no
    // search for records in it.
    if (!element.isDictionary()) return element;
    const ns::Value& name = element["classname"];
    if (!name.isString()) return element;
    const ns::Class* cls = ns::Class::named(name.asString());
    // The name comes from the data, so it must be registered, belong to a BaseObject subclass and
    // be creatable before an instance is made. Otherwise the dictionary stays as it was.
    if (!cls || !cls->isSubclassOfClass(BaseObject::classObject()) || !cls->canCreate()) return element;
    ns::Value record = recordOf(*cls, element);
    return record.exists() ? record : element;
}

// The reverse for dictionaryRepresentation: records become their dictionaries.
ns::Value representationOf(const ns::Value& v) {
    // An object that is not a BaseObject passes through unchanged. Lists and dictionaries are
    // rebuilt at every depth, so records nested inside them are converted too.
    if (v.isObject()) {
        if (auto record = v.objectAs<BaseObject>()) return record->dictionaryRepresentation();
        return v;
    }
    if (v.isArray()) {
        ns::Array out;
        out.reserve(v.count());
        for (const ns::Value& e : v.asArray()) out.push_back(representationOf(e));
        return ns::Value(std::move(out));
    }
    if (v.isDictionary()) {
        ns::Dictionary out;
        for (const auto& [k, e] : v.asDictionary()) out.set(k, representationOf(e));
        return ns::Value(std::move(out));
    }
    return v;
}

}  // namespace base_object_detail

void BaseObject::initWithDictionaryRepresentation(const ns::Value& dictionary) {
    using namespace base_object_detail;
    for (const ns::Property* p : getClass().allProperties()) {
        if (p->readOnly()) continue;
        const ns::Value& member = dictionary[memberName(p->name)];
        if (member.isNil()) continue;
        ns::Value value;
        // A record property takes its class from the declaration, not from a "classname" in the
        // member. If the declared class is missing or not a BaseObject, the property is skipped.
        if (p->kind == ns::PropertyKind::Record && member.isDictionary()) {
            if (!p->recordClass || !p->recordClass->isSubclassOfClass(BaseObject::classObject())) continue;
            value = recordOf(*p->recordClass, member);
        } else if (member.isArray()) {
            ns::Array list;
            list.reserve(member.count());
            for (const ns::Value& e : member.asArray()) list.push_back(elementOf(e));
            value = ns::Value(std::move(list));
        } else if (member.isDictionary()) {
            ns::Dictionary copy;
            for (const auto& [k, e] : member.asDictionary()) copy.set(k, elementOf(e));
            value = ns::Value(std::move(copy));
        } else {
            value = member;
        }
        // Coerced as key-value coding does; a value of the wrong kind is skipped.
        setValueForKey(p->name, value);
    }
}

ns::Value BaseObject::dictionaryRepresentation() const {
    using namespace base_object_detail;
    ns::Value out = ns::Value::emptyDictionary();
    for (const ns::Property* p : getClass().allProperties()) {
        // The prefix test keeps printing state such as debugLoglevel out of the written data.
        if (!p->get || ns::hasPrefix(p->name, "debug")) continue;
        ns::Value v = p->get(*this);
        if (!v.exists()) continue;
        out.set(memberName(p->name), representationOf(v));
    }
    out.set("classname", className());
    return out;
}

std::vector<std::string> BaseObject::propertyNames() const {
    std::vector<std::string> names;
    for (const ns::Property* p : getClass().allProperties()) names.push_back(p->name);
    return names;
}

std::string BaseObject::indent(long count) {
    // The test also protects the cast: a negative count would turn into a huge unsigned length. A
    // count of 2 gives eight blanks.
    return count > 0 ? std::string(static_cast<std::size_t>(count) * 4, ' ') : std::string();
}

std::string BaseObject::arrayDescription(const ns::Array& list, std::string_view key) const {
    const long level = debugLoglevel_;
    std::string out;
    long position = 0;
    for (const ns::Value& element : list) {
        // Must come before the formatting below, which prints the child at this level. Positions
        // start at 1, so at level 0 the first line for a key tags starts with four blanks and
        // tags[1].
        if (auto record = element.objectAs<BaseObject>()) record->setDebugLoglevel(static_cast<int>(level + 1));
        out += ns::stringWithFormat("%@%@[%li] = %@\n", indent(level + 1), key, ++position, element);
    }
    return out;
}

std::string BaseObject::description() const {
    const long level = debugLoglevel_;
    std::string out = ns::stringWithFormat("\n%@{\n", indent(level));
    // debugLoglevel is a registered property as well, so it shows up in the printed text with the
    // record's current level.
    for (const std::string& name : propertyNames()) {
        const ns::Value value = valueForKey(name);
        if (value.isArray()) {
            out += arrayDescription(value.asArray(), name);
        } else if (auto record = value.objectAs<BaseObject>()) {
            record->setDebugLoglevel(static_cast<int>(level + 1));
            // The nested description ends with its own line break.
            out += ns::stringWithFormat("%@%@ = %@", indent(level + 1), name, value);
        } else {
            out += ns::stringWithFormat("%@%@ = %@\n", indent(level + 1), name, value);
        }
    }
    out += ns::stringWithFormat("%@}\n", indent(level));
    // Back to 0 so that printing this record on its own later starts at the margin; a parent sets
    // the level anew each time.
    debugLoglevel_ = 0;
    return out;
}

bool BaseObject::compareWithModel(const std::shared_ptr<BaseObject>&) const { return false; }

void BaseObject::updateWithModel(const std::shared_ptr<BaseObject>&) {}
