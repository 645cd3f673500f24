#include "ns/Object.h"

#include <cstdio>
#include <shared_mutex>

namespace ns {
namespace object_detail {

struct Registry {
    std::shared_mutex mutex;
    std::unordered_map<std::string_view, const Class*> byName;  // views into Class::name()
    std::vector<const Class*> inOrder;
};

// Never destroyed, so that a lookup during static destruction stays safe.
Registry& registry() {
    static Registry* r = new Registry;
    return *r;
}

bool isNilObject(const Value& v) { return v.isNil() || (v.isObject() && !v.asObject()); }

// Nil into a property that cannot say nil: the empty value of its kind.
Value emptyOfKind(PropertyKind kind) {
    switch (kind) {
        case PropertyKind::String:
            return Value(std::string());
        case PropertyKind::Data:
            return Value(ns::Data());
        case PropertyKind::Date:
            return Value(ns::Date());
        case PropertyKind::Array:
            return Value::emptyArray();
        case PropertyKind::Dictionary:
            return Value::emptyDictionary();
        default:
            return Value();
    }
}

std::optional<Value> coerceScalar(PropertyKind kind, const Value& v) {
    // KVC would raise setNilValueForKey for nil; a collection or object would
    // not answer the number message at all.
    if (!v.isNumber() && !v.isString()) return std::nullopt;
    switch (kind) {
        case PropertyKind::Bool:
            return Value(v.boolValue());
        case PropertyKind::Int32:
            return Value(v.intValue());
        case PropertyKind::Int64:
            return Value(v.longLongValue());
        case PropertyKind::Float:
            return Value(v.floatValue());
        case PropertyKind::Double:
            return Value(v.doubleValue());
        default:
            return std::nullopt;
    }
}

std::optional<Value> coerceArray(const Property& p, const Value& v) {
    if (!p.elementClass) return v;
    const Array& items = v.asArray();
    auto fits = [&](const Value& e) {
        auto o = e.asObject();
        return o && o->isKindOfClass(*p.elementClass);
    };
    bool allFit = true;
    for (const auto& e : items) allFit = allFit && fits(e);
    if (allFit) return v;
    Array kept;
    for (const auto& e : items)
        if (fits(e)) kept.push_back(e);
    return Value(std::move(kept));
}

}  // namespace object_detail

// Object

const Class& Object::classObject() {
    static const Class& cls = []() -> const Class& {
        static Class c("NSObject", nullptr, [] { return Object::create(); });
        c.registerClass();
        return c;
    }();
    return cls;
}

std::string Object::className() const { return getClass().name(); }

bool Object::isKindOfClass(const Class& c) const { return getClass().isSubclassOfClass(c); }

bool Object::isMemberOfClass(const Class& c) const { return &getClass() == &c; }

std::string Object::description() const {
    char address[2 + 2 * sizeof(void*) + 1];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
    std::string d = "<";
    d += className();
    d += ": ";
    d += address;
    d += '>';
    return d;
}

Value Object::valueForKey(std::string_view key) const {
    const Property* p = getClass().property(key);
    if (!p || !p->get) return Value();
    return p->get(*this);
}

bool Object::setValueForKey(std::string_view key, const Value& value) {
    const Property* p = getClass().property(key);
    if (!p || p->readOnly()) return false;
    auto coerced = coerceForProperty(*p, value);
    if (!coerced) return false;
    p->set(*this, *coerced);
    return true;
}

// Coercion

std::optional<Value> coerceForProperty(const Property& p, const Value& v) {
    using object_detail::emptyOfKind;
    switch (p.kind) {
        case PropertyKind::Bool:
        case PropertyKind::Int32:
        case PropertyKind::Int64:
        case PropertyKind::Float:
        case PropertyKind::Double:
            return object_detail::coerceScalar(p.kind, v);
        case PropertyKind::Value:
            return v;
        case PropertyKind::Record: {
            if (object_detail::isNilObject(v)) return Value();
            if (!v.isObject()) return std::nullopt;
            if (p.recordClass && !v.asObject()->isKindOfClass(*p.recordClass)) return std::nullopt;
            return v;
        }
        default:
            break;
    }
    if (v.isNil()) return p.nullable ? Value() : emptyOfKind(p.kind);
    switch (p.kind) {
        case PropertyKind::String:
            if (v.isString()) return v;
            if (v.isNumber()) return Value(v.stringValue());
            return std::nullopt;
        case PropertyKind::Data:
            if (v.isData()) return v;
            return std::nullopt;
        case PropertyKind::Date:
            if (v.isDate()) return v;
            return std::nullopt;
        case PropertyKind::Dictionary:
            if (v.isDictionary()) return v;
            return std::nullopt;
        case PropertyKind::Array:
            if (v.isArray()) return object_detail::coerceArray(p, v);
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

// Class

Class::Class(std::string name, const Class* superclass, Factory factory, Builder build)
    : name_(std::move(name)), super_(superclass), factory_(std::move(factory)), build_(std::move(build)) {}

bool Class::isSubclassOfClass(const Class& other) const {
    for (const Class* c = this; c; c = c->super_)
        if (c == &other) return true;
    return false;
}

std::shared_ptr<Object> Class::createInstance() const { return factory_ ? factory_() : nullptr; }

const std::vector<Property>& Class::ownProperties() const {
    ensureBuilt();
    return properties_;
}

const std::vector<const Property*>& Class::allProperties() const {
    ensureBuilt();
    return all_;
}

const Property* Class::property(std::string_view name) const {
    ensureBuilt();
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

Property& Class::addProperty(Property p) {
    for (auto& existing : properties_) {
        if (existing.name == p.name) {
            existing = std::move(p);
            return existing;
        }
    }
    return properties_.emplace_back(std::move(p));
}

void Class::ensureBuilt() const {
    std::call_once(built_, [this] {
        // properties_ is mutable and the builder touches nothing else.
        if (build_) build_(const_cast<Class&>(*this));
        if (super_) all_ = super_->allProperties();
        std::unordered_map<std::string_view, std::size_t> index;
        for (std::size_t i = 0; i < all_.size(); ++i) index.emplace(all_[i]->name, i);
        for (const Property& p : properties_) {
            auto it = index.find(p.name);
            if (it != index.end()) {
                all_[it->second] = &p;
            } else {
                index.emplace(p.name, all_.size());
                all_.push_back(&p);
            }
        }
        byName_.reserve(all_.size());
        for (const Property* p : all_) byName_.emplace(p->name, p);
    });
}

void Class::registerClass() const {
    auto& r = object_detail::registry();
    std::unique_lock lock(r.mutex);
    if (r.byName.emplace(name_, this).second) r.inOrder.push_back(this);
}

const Class* Class::named(std::string_view name) {
    auto& r = object_detail::registry();
    std::shared_lock lock(r.mutex);
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

std::vector<const Class*> Class::registeredClasses() {
    auto& r = object_detail::registry();
    std::shared_lock lock(r.mutex);
    return r.inOrder;
}

}  // namespace ns
