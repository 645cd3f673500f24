#pragma once
// ns::Object, the class registry and per-class property tables: the parts of
// the Objective-C runtime the program relies on (class by name, kind tests,
// factories, key-value coding through the accessors).
//
// A class declares itself with ZEL_OBJECT in its body and ZEL_DEFINE_CLASS in
// its source file, where its properties are listed:
//
//   class Flight : public ns::Object {
//       ZEL_OBJECT(Flight, ns::Object)
//   public:
//       const std::string& flightNo() const { return flightNo_; }
//       virtual void setFlightNo(std::string v) { flightNo_ = std::move(v); }
//       int stops = 0;
//   private:
//       std::string flightNo_;
//   };
//
//   ZEL_DEFINE_CLASS(Flight, [](auto& c) {
//       c.property("flightNo", &Flight::flightNo, &Flight::setFlightNo).input();
//       c.field("stops", &Flight::stops);
//   })
//
// Static registration objects are dropped by the linker from static
// libraries, so every library has a registerClasses() that lists its classes.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "ns/Value.h"

namespace ns {

class Class;

class Object : public std::enable_shared_from_this<Object> {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    static const Class& classObject();
    virtual const Class& getClass() const { return classObject(); }

    // The designated initialiser; create() calls it after construction so that
    // it may use shared_from_this() and overridden operations.
    virtual void init() {}

    std::string className() const;
    bool isKindOfClass(const Class& c) const;
    bool isMemberOfClass(const Class& c) const;
    template <class T>
    bool isKindOf() const { return isKindOfClass(T::classObject()); }

    virtual std::string description() const;

    // Key-value coding through the property tables. valueForKey gives absent
    // for an unknown key. setValueForKey coerces as Foundation does (a number
    // or a numeric string into a scalar, a number into a string property) and
    // returns false, changing nothing, for an unknown key or a value of the
    // wrong kind.
    Value valueForKey(std::string_view key) const;
    bool setValueForKey(std::string_view key, const Value& value);

    template <class T>
    std::shared_ptr<T> self() { return std::static_pointer_cast<T>(shared_from_this()); }
    template <class T>
    std::shared_ptr<const T> self() const { return std::static_pointer_cast<const T>(shared_from_this()); }
    template <class T>
    std::weak_ptr<T> weakSelf() { return self<T>(); }
};

using ObjectPtr = std::shared_ptr<Object>;

enum class PropertyKind : std::uint8_t {
    Bool, Int32, Int64, Float, Double, String, Data, Date, Value, Array, Dictionary, Record,
};

struct Property {
    std::string name;
    PropertyKind kind = PropertyKind::Value;
    bool nullable = false;               // may hold nil (optional, pointer, id)
    const Class* elementClass = nullptr; // Array: the record class of its elements, if any
    const Class* recordClass = nullptr;  // Record: the class it holds
    bool isInput = false;                // accepted as screen input (setInputData)
    const Class* owner = nullptr;
    std::function<Value(const Object&)> get;
    // Takes a value already coerced to the property's kind.
    std::function<void(Object&, const Value&)> set;
    bool readOnly() const { return !set; }
};

// Foundation's key-value coercion of value into a property of the given kind:
// the value to store, or nullopt when it must be skipped.
std::optional<Value> coerceForProperty(const Property& p, const Value& value);

class Class {
public:
    using Factory = std::function<std::shared_ptr<Object>()>;

    Class(std::string name, const Class* superclass, Factory factory);
    Class(const Class&) = delete;
    Class& operator=(const Class&) = delete;

    const std::string& name() const { return name_; }
    const Class* superclass() const { return super_; }
    bool isSubclassOfClass(const Class& other) const;  // true for itself too
    // A new instance made with create(), or nullptr for an abstract class.
    std::shared_ptr<Object> createInstance() const;
    bool canCreate() const { return static_cast<bool>(factory_); }

    const std::vector<Property>& ownProperties() const { return properties_; }
    // Every declared property of the chain, base classes first.
    std::vector<const Property*> allProperties() const;
    // Looks in this class, then up the chain.
    const Property* property(std::string_view name) const;

    // Registry: adds this class under its name (the first registration wins).
    void registerClass() const;
    static const Class* named(std::string_view name);
    static std::vector<const Class*> registeredClasses();

    void addProperty(Property p);

private:
    std::string name_;
    const Class* super_;
    Factory factory_;
    std::vector<Property> properties_;
};

namespace detail {

template <class T> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type { using Element = T; };
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type { using Element = T; };
template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type { using Element = T; };

// Describes a C++ property type: its kind, nullability, classes, and the
// conversions to and from Value.
template <class T, class = void>
struct PropertyType;

#define ZEL_SCALAR_PROPERTY(Type, Kind, Read)                                 \
    template <>                                                               \
    struct PropertyType<Type> {                                               \
        static constexpr PropertyKind kind = PropertyKind::Kind;              \
        static constexpr bool nullable = false;                               \
        static const Class* elementClass() { return nullptr; }                \
        static const Class* recordClass() { return nullptr; }                 \
        static Value toValue(const Type& v) { return Value(v); }              \
        static Type fromValue(const Value& v) { return static_cast<Type>(Read); } \
    };
ZEL_SCALAR_PROPERTY(bool, Bool, v.boolValue())
ZEL_SCALAR_PROPERTY(int, Int32, v.intValue())
ZEL_SCALAR_PROPERTY(unsigned, Int32, v.longLongValue())
ZEL_SCALAR_PROPERTY(long, Int64, v.longLongValue())
ZEL_SCALAR_PROPERTY(long long, Int64, v.longLongValue())
ZEL_SCALAR_PROPERTY(unsigned long, Int64, v.longLongValue())
ZEL_SCALAR_PROPERTY(float, Float, v.floatValue())
ZEL_SCALAR_PROPERTY(double, Double, v.doubleValue())
ZEL_SCALAR_PROPERTY(std::string, String, v.asString())
ZEL_SCALAR_PROPERTY(ns::Data, Data, v.asData())
ZEL_SCALAR_PROPERTY(ns::Date, Date, v.asDate())
ZEL_SCALAR_PROPERTY(ns::Dictionary, Dictionary, v.asDictionary())
#undef ZEL_SCALAR_PROPERTY

template <>
struct PropertyType<Value> {
    static constexpr PropertyKind kind = PropertyKind::Value;
    static constexpr bool nullable = true;
    static const Class* elementClass() { return nullptr; }
    static const Class* recordClass() { return nullptr; }
    static Value toValue(const Value& v) { return v; }
    static Value fromValue(const Value& v) { return v; }
};

template <>
struct PropertyType<ns::Array> {
    static constexpr PropertyKind kind = PropertyKind::Array;
    static constexpr bool nullable = false;
    static const Class* elementClass() { return nullptr; }
    static const Class* recordClass() { return nullptr; }
    static Value toValue(const ns::Array& v) { return Value(v); }
    static ns::Array fromValue(const Value& v) { return v.asArray(); }
};

// std::optional<std::string> and the like: nil is absent.
template <class T>
struct PropertyType<std::optional<T>> {
    static constexpr PropertyKind kind = PropertyType<T>::kind;
    static constexpr bool nullable = true;
    static const Class* elementClass() { return PropertyType<T>::elementClass(); }
    static const Class* recordClass() { return PropertyType<T>::recordClass(); }
    static Value toValue(const std::optional<T>& v) { return v ? PropertyType<T>::toValue(*v) : Value(); }
    static std::optional<T> fromValue(const Value& v) {
        if (v.isNil()) return std::nullopt;
        return PropertyType<T>::fromValue(v);
    }
};

// A nested record held by pointer.
template <class T>
struct PropertyType<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Object, T>>> {
    static constexpr PropertyKind kind = PropertyKind::Record;
    static constexpr bool nullable = true;
    static const Class* elementClass() { return nullptr; }
    static const Class* recordClass() { return &T::classObject(); }
    static Value toValue(const std::shared_ptr<T>& v) { return v ? Value(std::static_pointer_cast<Object>(v)) : Value(); }
    static std::shared_ptr<T> fromValue(const Value& v) { return v.template objectAs<T>(); }
};

// A list of records.
template <class T>
struct PropertyType<std::vector<std::shared_ptr<T>>, std::enable_if_t<std::is_base_of_v<Object, T>>> {
    static constexpr PropertyKind kind = PropertyKind::Array;
    static constexpr bool nullable = false;
    static const Class* elementClass() { return &T::classObject(); }
    static const Class* recordClass() { return nullptr; }
    static Value toValue(const std::vector<std::shared_ptr<T>>& v) {
        ns::Array a;
        a.reserve(v.size());
        for (const auto& e : v) a.push_back(e ? Value(std::static_pointer_cast<Object>(e)) : Value::null());
        return Value(std::move(a));
    }
    static std::vector<std::shared_ptr<T>> fromValue(const Value& v) {
        std::vector<std::shared_ptr<T>> out;
        for (const auto& e : v.asArray())
            if (auto o = e.template objectAs<T>()) out.push_back(std::move(o));
        return out;
    }
};

template <class T>
using Bare = std::remove_cv_t<std::remove_reference_t<T>>;

}  // namespace detail

// Lists the properties of class T inside ZEL_DEFINE_CLASS.
template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(Class& c) : class_(c) {}

    // A property read and written through accessors (the setter may be
    // virtual; it then runs as an overridden setter would under key-value coding).
    template <class G, class S>
    ClassBuilder& property(std::string name, G getter, S setter) {
        using R = detail::Bare<std::invoke_result_t<G, const T&>>;
        using PT = detail::PropertyType<R>;
        Property p = make<PT>(std::move(name));
        p.get = [getter](const Object& o) { return PT::toValue(std::invoke(getter, static_cast<const T&>(o))); };
        p.set = [setter](Object& o, const Value& v) { std::invoke(setter, static_cast<T&>(o), PT::fromValue(v)); };
        return add(std::move(p));
    }

    // A read-only property.
    template <class G>
    ClassBuilder& readonly(std::string name, G getter) {
        using R = detail::Bare<std::invoke_result_t<G, const T&>>;
        using PT = detail::PropertyType<R>;
        Property p = make<PT>(std::move(name));
        p.get = [getter](const Object& o) { return PT::toValue(std::invoke(getter, static_cast<const T&>(o))); };
        return add(std::move(p));
    }

    // A plain data member of a record without accessors of its own.
    template <class M>
    ClassBuilder& field(std::string name, M T::*member) {
        using PT = detail::PropertyType<detail::Bare<M>>;
        Property p = make<PT>(std::move(name));
        p.get = [member](const Object& o) { return PT::toValue(static_cast<const T&>(o).*member); };
        p.set = [member](Object& o, const Value& v) { static_cast<T&>(o).*member = PT::fromValue(v); };
        return add(std::move(p));
    }

    // Marks the last property as accepted as screen input.
    ClassBuilder& input() {
        lastInput_ = true;
        return *this;
    }

    void finish() { flush(); }

private:
    template <class PT>
    Property make(std::string name) {
        flush();
        Property p;
        p.name = std::move(name);
        p.kind = PT::kind;
        p.nullable = PT::nullable;
        p.elementClass = PT::elementClass();
        p.recordClass = PT::recordClass();
        p.owner = &class_;
        return p;
    }
    ClassBuilder& add(Property p) {
        pending_ = std::move(p);
        return *this;
    }
    void flush() {
        if (pending_) {
            pending_->isInput = lastInput_;
            class_.addProperty(std::move(*pending_));
            pending_.reset();
        }
        lastInput_ = false;
    }

    Class& class_;
    std::optional<Property> pending_;
    bool lastInput_ = false;
};

namespace detail {
template <class T>
Class::Factory factoryFor() {
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        return [] { return std::static_pointer_cast<Object>(T::create()); };
    else
        return nullptr;
}
}  // namespace detail

}  // namespace ns

// In the class body: class identity, getClass() and create().
#define ZEL_OBJECT(ClassName, SuperName)                                              \
public:                                                                               \
    using Super = SuperName;                                                          \
    static const ::ns::Class& classObject();                                          \
    const ::ns::Class& getClass() const override { return classObject(); }           \
    template <class Self_ = ClassName>                                                \
    static std::shared_ptr<Self_> create() {                                          \
        auto o = std::make_shared<Self_>();                                           \
        o->init();                                                                    \
        return o;                                                                     \
    }                                                                                 \
                                                                                      \
private:

// In the source file: the class object with its property table. The second
// argument is a callable taking ns::ClassBuilder<ClassName>&, or nothing.
#define ZEL_DEFINE_CLASS(ClassName, ...)                                             \
    const ::ns::Class& ClassName::classObject() {                                     \
        static const ::ns::Class& cls = [] () -> const ::ns::Class& {                 \
            static ::ns::Class c(#ClassName, &ClassName::Super::classObject(),       \
                                 ::ns::detail::factoryFor<ClassName>());              \
            ::ns::ClassBuilder<ClassName> builder(c);                                 \
            ::ns::detail::applyBuilder(builder __VA_OPT__(,) __VA_ARGS__);            \
            builder.finish();                                                         \
            c.registerClass();                                                        \
            return c;                                                                 \
        }();                                                                          \
        return cls;                                                                   \
    }

namespace ns::detail {
template <class B>
void applyBuilder(B&) {}
template <class B, class F>
void applyBuilder(B& b, F&& f) { f(b); }
}  // namespace ns::detail
