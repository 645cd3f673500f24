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
// A class's runtime name is its C++ name; platform classes that the program
// names by their Foundation/UIKit name use ZEL_DEFINE_CLASS_NAMED(View,
// "UIView", ...). The root, ns::Object, is "NSObject".
//
// The property table is built on first use, so classes whose properties name
// each other (a list of children, a parent record) need no ordering.
//
// Static registration objects are dropped by the linker from static
// libraries, so every library has a registerClasses() that lists its classes
// (ns/Registration.h for this one); Class::named finds only those touched.
//
// Optional delegate operations are virtual functions with defaults; one that
// returns something returns std::optional, nullopt meaning "does not answer".

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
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
    static std::shared_ptr<Object> create() {
        auto o = std::make_shared<Object>();
        o->init();
        return o;
    }

    // The designated initialiser; create() calls it after construction so that
    // it may use shared_from_this() and overridden operations.
    virtual void init() {}

    std::string className() const;
    bool isKindOfClass(const Class& c) const;    // c or a subclass of it
    bool isMemberOfClass(const Class& c) const;  // exactly c
    template <class T>
    bool isKindOf() const { return isKindOfClass(T::classObject()); }

    // "<ClassName: 0x...>" unless a class says more.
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
    // Empty while no owner holds the object: before its first owner takes
    // it, and while it is being destroyed (a destructor may ask).
    template <class T>
    std::weak_ptr<T> weakSelf() {
        if (auto me = weak_from_this().lock()) return std::static_pointer_cast<T>(me);
        return {};
    }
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
//   scalars: a number, or a string read as intValue/floatValue/boolValue...
//            ("abc" gives 0); nil or any other kind is skipped
//   String: a string, or a number's stringValue; nil gives absent when
//           nullable, "" when not; other kinds are skipped
//   Data, Date, Dictionary: the same kind; nil gives absent when nullable,
//           an empty one (Date: the reference date) when not
//   Array: an array, keeping only objects of elementClass when it is set;
//           nil as for Data
//   Record: an object of recordClass or a subclass; nil gives absent
//   Value: anything, as it is
std::optional<Value> coerceForProperty(const Property& p, const Value& value);

template <class T>
class ClassBuilder;

class Class {
public:
    using Factory = std::function<std::shared_ptr<Object>()>;
    // Fills the property table on first use (ZEL_DEFINE_CLASS makes it).
    using Builder = std::function<void(Class&)>;

    Class(std::string name, const Class* superclass, Factory factory, Builder build = nullptr);
    Class(const Class&) = delete;
    Class& operator=(const Class&) = delete;

    const std::string& name() const { return name_; }
    const Class* superclass() const { return super_; }
    bool isSubclassOfClass(const Class& other) const;  // true for itself too
    // A new instance made with create(), or nullptr for an abstract class.
    std::shared_ptr<Object> createInstance() const;
    bool canCreate() const { return static_cast<bool>(factory_); }

    // The properties this class declares, in declaration order.
    const std::vector<Property>& ownProperties() const;
    // Every declared property of the chain, base classes first. A subclass
    // that redeclares a name replaces the base's entry in the base's place.
    const std::vector<const Property*>& allProperties() const;
    // The entry allProperties() holds for name, or nullptr.
    const Property* property(std::string_view name) const;

    // Registry: adds this class under its name (the first registration wins).
    // A registered class lives for the process, as ZEL_DEFINE_CLASS's do.
    void registerClass() const;
    static const Class* named(std::string_view name);
    // In registration order.
    static std::vector<const Class*> registeredClasses();

private:
    template <class T>
    friend class ClassBuilder;

    // A second declaration of a name in one class replaces the first in place.
    Property& addProperty(Property p);
    void ensureBuilt() const;

    std::string name_;
    const Class* super_;
    Factory factory_;
    Builder build_;
    // Written once, under built_.
    mutable std::once_flag built_;
    mutable std::vector<Property> properties_;
    mutable std::vector<const Property*> all_;
    mutable std::unordered_map<std::string_view, const Property*> byName_;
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

// Enumerations are integer scalars, as NS_ENUM properties are.
template <class T>
struct PropertyType<T, std::enable_if_t<std::is_enum_v<T>>> {
    static constexpr PropertyKind kind =
        sizeof(std::underlying_type_t<T>) > 4 ? PropertyKind::Int64 : PropertyKind::Int32;
    static constexpr bool nullable = false;
    static const Class* elementClass() { return nullptr; }
    static const Class* recordClass() { return nullptr; }
    static Value toValue(const T& v) { return Value(static_cast<long long>(v)); }
    static T fromValue(const Value& v) { return static_cast<T>(v.longLongValue()); }
};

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

    // A plain data member of a record without accessors of its own (a member
    // of a base class may be listed too).
    template <class M, class C, std::enable_if_t<std::is_base_of_v<C, T>, int> = 0>
    ClassBuilder& field(std::string name, M C::*member) {
        using PT = detail::PropertyType<detail::Bare<M>>;
        Property p = make<PT>(std::move(name));
        p.get = [member](const Object& o) { return PT::toValue(static_cast<const T&>(o).*member); };
        p.set = [member](Object& o, const Value& v) { static_cast<T&>(o).*member = PT::fromValue(v); };
        return add(std::move(p));
    }

    // Marks the last property as accepted as screen input.
    ClassBuilder& input() {
        if (last_) last_->isInput = true;
        return *this;
    }

    void finish() { last_ = nullptr; }

private:
    template <class PT>
    Property make(std::string name) {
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
        last_ = &class_.addProperty(std::move(p));
        return *this;
    }

    Class& class_;
    // The table's entry of the property listed last, for input(); the table
    // only grows when the next property is listed.
    Property* last_ = nullptr;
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
// The first call registers the class; the table is built on first use.
#define ZEL_DEFINE_CLASS(ClassName, ...) ZEL_DEFINE_CLASS_NAMED(ClassName, #ClassName __VA_OPT__(, ) __VA_ARGS__)

// The same, registered under another runtime name ("UIView" for ui::View).
#define ZEL_DEFINE_CLASS_NAMED(ClassName, RuntimeName, ...)                                     \
    const ::ns::Class& ClassName::classObject() {                                              \
        static const ::ns::Class& cls = []() -> const ::ns::Class& {                           \
            static ::ns::Class c(RuntimeName, &ClassName::Super::classObject(),                \
                                 ::ns::detail::factoryFor<ClassName>(), [](::ns::Class& k) {  \
                                     ::ns::ClassBuilder<ClassName> builder(k);                 \
                                     ::ns::detail::applyBuilder(builder __VA_OPT__(, ) __VA_ARGS__); \
                                     builder.finish();                                         \
                                 });                                                           \
            c.registerClass();                                                                 \
            return c;                                                                          \
        }();                                                                                   \
        return cls;                                                                            \
    }

namespace ns::detail {
template <class B>
void applyBuilder(B&) {}
template <class B, class F>
void applyBuilder(B& b, F&& f) { f(b); }
}  // namespace ns::detail
