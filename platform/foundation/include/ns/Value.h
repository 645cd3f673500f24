#pragma once
// ns::Value: the one dynamic value, shaped like Foundation's objects.
//
// null (NSNull), bool, integer, real, string, data, date, array, dictionary
// (keeps insertion order) and object (a record or delegate held by a
// collection). A missing key or index reads as an absent value, distinct from
// null, so chained reads like v["a"]["b"].intValue() are always safe.
// Values copy cheaply: containers and strings are shared until changed.
//
// The conversions follow Foundation: intValue of a string reads its leading
// digits, floatValue parses in single precision, boolValue reads Y/y/T/t or a
// digit 1-9, stringValue prints numbers as NSNumber does. They never throw.

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "ns/Data.h"
#include "ns/Date.h"

namespace ns {

class Object;
class Value;

// The absent value, for returning by reference.
const Value& absentValue();

// An ordered dictionary: iteration follows insertion; setting an existing key
// keeps its place.
class Dictionary {
public:
    using Entry = std::pair<std::string, Value>;
    using const_iterator = std::vector<Entry>::const_iterator;
    using iterator = std::vector<Entry>::iterator;

    Dictionary();
    Dictionary(std::initializer_list<Entry> entries);
    // A repeated key keeps its first place and takes its last value; a key
    // whose last value is absent is left out.
    explicit Dictionary(std::vector<Entry> entries);
    Dictionary(const Dictionary&);
    Dictionary(Dictionary&&) noexcept;
    Dictionary& operator=(const Dictionary&);
    Dictionary& operator=(Dictionary&&) noexcept;
    ~Dictionary();

    // Defined below Value: an Entry needs Value complete.
    std::size_t size() const;
    bool empty() const;
    // Values may be changed through the iterators; keys must not be.
    const_iterator begin() const;
    const_iterator end() const;
    iterator begin();
    iterator end();

    // nullptr when the key is missing.
    const Value* find(std::string_view key) const;
    Value* find(std::string_view key);
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    // Absent value when missing.
    const Value& get(std::string_view key) const;
    // Sets or replaces; an absent value removes the key (as setting nil does).
    void set(std::string_view key, Value value);
    // The value under key, inserted as absent-then-filled by the caller.
    Value& operator[](std::string_view key);
    bool remove(std::string_view key);
    void clear();
    std::vector<std::string> keys() const;

    bool operator==(const Dictionary& o) const;

private:
    struct Index;
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    std::size_t indexOf(std::string_view key) const;
    const Index* index() const;
    void indexAppended() const;
    void dropIndex() noexcept;

    std::vector<Entry> entries_;
    // Key to position in entries_, built on the first look-up of a larger
    // dictionary. Atomic so that concurrent readers of a shared dictionary
    // may build it without a race.
    mutable std::atomic<Index*> index_{nullptr};
};

using Array = std::vector<Value>;

class Value {
public:
    enum class Type : std::uint8_t { Absent, Null, Bool, Integer, Real, String, Data, Date, Array, Dictionary, Object };

    constexpr Value() noexcept : type_(Type::Absent), u_{} {}
    Value(bool b) noexcept : type_(Type::Bool) { u_.b = b; }
    // Unsigned 64-bit values past INT64_MAX become reals, as JSON numbers do.
    template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>, int> = 0>
    Value(T i) noexcept : type_(Type::Integer) {
        if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(std::int64_t)) {
            if (i > static_cast<T>(INT64_MAX)) {
                type_ = Type::Real;
                u_.d = static_cast<double>(i);
                return;
            }
        }
        u_.i = static_cast<std::int64_t>(i);
    }
    Value(double d) noexcept : type_(Type::Real) { u_.d = d; }
    Value(float f) noexcept : type_(Type::Real) { u_.d = static_cast<double>(f); }
    Value(const char* s);  // nullptr gives absent
    Value(std::string_view s);
    Value(std::string s);
    Value(ns::Data d);
    Value(ns::Date d) noexcept : type_(Type::Date) { u_.d = d.timeIntervalSinceReferenceDate(); }
    Value(ns::Array a);
    Value(ns::Dictionary d);
    Value(std::shared_ptr<Object> o);  // nullptr gives absent
    template <class T, std::enable_if_t<std::is_base_of_v<Object, T> && !std::is_same_v<T, Object>, int> = 0>
    Value(std::shared_ptr<T> o) : Value(std::static_pointer_cast<Object>(std::move(o))) {}
    Value(std::nullptr_t) = delete;  // say Value::null() or Value() explicitly

    static Value null() noexcept { Value v; v.type_ = Type::Null; return v; }
    static Value array(std::initializer_list<Value> items);
    static Value dictionary(std::initializer_list<Dictionary::Entry> entries);
    static Value emptyArray() { return Value(ns::Array{}); }
    static Value emptyDictionary() { return Value(ns::Dictionary{}); }

    Value(const Value& o) noexcept : type_(o.type_), u_(o.u_) {
        if (isBoxed()) u_.box->refs.fetch_add(1, std::memory_order_relaxed);
    }
    Value(Value&& o) noexcept : type_(o.type_), u_(o.u_) { o.type_ = Type::Absent; }
    Value& operator=(const Value& o) noexcept {
        Value copy(o);
        return *this = std::move(copy);
    }
    Value& operator=(Value&& o) noexcept {
        // Take o first: it may live inside the storage released below.
        const Type t = o.type_;
        const auto u = o.u_;
        o.type_ = Type::Absent;
        if (isBoxed()) release();
        type_ = t;
        u_ = u;
        return *this;
    }
    ~Value() {
        if (isBoxed()) release();
    }

    Type type() const noexcept { return type_; }
    bool isAbsent() const noexcept { return type_ == Type::Absent; }
    bool isNull() const noexcept { return type_ == Type::Null; }
    // Absent or null: "no value" in the caller's sense.
    bool isNil() const noexcept { return type_ == Type::Absent || type_ == Type::Null; }
    bool exists() const noexcept { return type_ != Type::Absent; }
    explicit operator bool() const noexcept { return exists(); }
    bool isBool() const noexcept { return type_ == Type::Bool; }
    bool isInteger() const noexcept { return type_ == Type::Integer; }
    bool isReal() const noexcept { return type_ == Type::Real; }
    // Bool, integer or real: an NSNumber.
    bool isNumber() const noexcept { return type_ == Type::Bool || type_ == Type::Integer || type_ == Type::Real; }
    bool isString() const noexcept { return type_ == Type::String; }
    bool isData() const noexcept { return type_ == Type::Data; }
    bool isDate() const noexcept { return type_ == Type::Date; }
    bool isArray() const noexcept { return type_ == Type::Array; }
    bool isDictionary() const noexcept { return type_ == Type::Dictionary; }
    bool isObject() const noexcept { return type_ == Type::Object; }

    // Foundation conversions; strings and numbers answer, everything else gives 0/NO/"".
    int intValue() const;
    long integerValue() const;
    long long longLongValue() const;
    float floatValue() const;
    double doubleValue() const;
    bool boolValue() const;
    // A string as it is; a number as NSNumber's description; otherwise "".
    std::string stringValue() const;
    // Like -description: strings as they are, collections in property-list style.
    std::string description() const;

    // The held value, or an empty one of that kind when the type differs.
    const std::string& asString() const;
    const ns::Data& asData() const;
    ns::Date asDate() const;
    const ns::Array& asArray() const;
    const ns::Dictionary& asDictionary() const;
    std::shared_ptr<Object> asObject() const;
    template <class T>
    std::shared_ptr<T> objectAs() const { return std::dynamic_pointer_cast<T>(asObject()); }

    // Safe reads: absent when not a dictionary/array or out of range.
    const Value& operator[](std::string_view key) const;
    const Value& operator[](const char* key) const { return (*this)[std::string_view(key)]; }
    const Value& operator[](const std::string& key) const { return (*this)[std::string_view(key)]; }
    const Value& operator[](std::size_t index) const;
    const Value& operator[](int index) const;
    // Other integer types (long, unsigned, ...) would be ambiguous between the two above.
    template <class I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool> && !std::is_same_v<I, int> &&
                                            !std::is_same_v<I, std::size_t>,
                                        int> = 0>
    const Value& operator[](I index) const {
        if constexpr (std::is_signed_v<I>)
            if (index < 0) return absentValue();
        return (*this)[static_cast<std::size_t>(index)];
    }
    // Number of elements of an array or dictionary; 0 for anything else.
    std::size_t count() const;
    bool contains(std::string_view key) const { return asDictionary().contains(key); }
    // Lenient key-value read: a dictionary's member; for an array, the array of
    // each element's value for the key; otherwise absent.
    Value valueForKey(std::string_view key) const;

    // Mutation, detaching shared storage first. A value that is absent or null
    // becomes an empty dictionary/array on first use; another kind is replaced.
    ns::Dictionary& mutableDictionary();
    ns::Array& mutableArray();
    std::string& mutableString();
    // set and append return *this, for chaining.
    Value& set(std::string_view key, Value v);
    bool remove(std::string_view key);
    Value& append(Value v);

    bool operator==(const Value& o) const;
    bool operator!=(const Value& o) const { return !(*this == o); }

private:
    // Shared storage of strings, data, collections and objects; the payload
    // types derive from it in Value.cpp.
    struct Boxed {
        std::atomic<std::uint32_t> refs{1};
    };
    template <class T>
    struct Box;

    bool isBoxed() const noexcept {
        constexpr unsigned kBoxed = 1u << unsigned(Type::String) | 1u << unsigned(Type::Data) |
                                    1u << unsigned(Type::Array) | 1u << unsigned(Type::Dictionary) |
                                    1u << unsigned(Type::Object);
        return (kBoxed >> unsigned(type_)) & 1u;
    }
    void release() noexcept;
    template <class T>
    const T& boxed() const noexcept;
    // The payload of type t, made unshared first; replaces another kind.
    template <class T>
    T& detached(Type t);

    Type type_;
    union {
        std::int64_t i;
        bool b;
        double d;
        Boxed* box;  // String, Data, Array, Dictionary, Object: shared, copy-on-write
    } u_;
};

inline std::size_t Dictionary::size() const { return entries_.size(); }
inline bool Dictionary::empty() const { return entries_.empty(); }
inline Dictionary::const_iterator Dictionary::begin() const { return entries_.begin(); }
inline Dictionary::const_iterator Dictionary::end() const { return entries_.end(); }
inline Dictionary::iterator Dictionary::begin() { return entries_.begin(); }
inline Dictionary::iterator Dictionary::end() { return entries_.end(); }

}  // namespace ns
