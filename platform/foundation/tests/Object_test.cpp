/*
 * Exercises the runtime class layer: property tables, key-value coding with coercion, and the
 * class registry. Small classes declare themselves with ZEL_OBJECT, and ZEL_DEFINE_CLASS lists
 * their properties; the tests then read and write through string keys and compare the outcome with
 * the C++ members or with the table entries. Class objects are compared by address, so each class
 * must have a single one. The lookups by name in the registry test rely on registerTestClasses()
 * having run first.
 */
#include "ns/Object.h"

#include <gtest/gtest.h>

#include <thread>

#include "ns/Registration.h"

namespace object_test {

class ObjLeg : public ns::Object {
    ZEL_OBJECT(ObjLeg, ns::Object)
};
class ObjTransferLeg : public ObjLeg {
    ZEL_OBJECT(ObjTransferLeg, ObjLeg)
};
class ObjStation : public ns::Object {
    ZEL_OBJECT(ObjStation, ns::Object)
};

enum class ObjCabin { Economy = 1, Business = 2 };

// One field of every kind, each starting away from its zero value so that a
// skipped set is told from a stored default.
class ObjRecord : public ns::Object {
    ZEL_OBJECT(ObjRecord, ns::Object)
public:
    // Gives the record fields a real object to start with, so that a skipped set, which keeps this
    // leg, differs from a stored null.
    void init() override {
        leg = ObjLeg::create();
        legs = {leg};
    }
    bool flag = true;
    int count = -7;
    long long big = -7;
    float ratio = -7;
    double amount = -7;
    ObjCabin cabin = ObjCabin::Economy;
    std::string name = "unset";
    std::optional<std::string> note = "unset";
    ns::Data blob = ns::dataFromString("unset");
    ns::Date when{-7};
    ns::Dictionary extra{{"k", ns::Value("unset")}};
    ns::Value anything = "unset";
    ns::Array list{ns::Value("unset")};
    std::shared_ptr<ObjLeg> leg;
    std::vector<std::shared_ptr<ObjLeg>> legs;
};

class ObjFlight : public ns::Object {
    ZEL_OBJECT(ObjFlight, ns::Object)
public:
    // Takes the weak reference in init() rather than in a constructor, because shared_from_this()
    // needs a shared_ptr that already owns the object.
    void init() override { initialisedSelf = weakSelf<ObjFlight>(); }
    const std::string& flightNo() const { return flightNo_; }
    // Virtual, so that the member pointer in ObjFlight's table reaches an override when the object
    // is of a derived class.
    virtual void setFlightNo(std::string v) { flightNo_ = std::move(v); }
    std::string status() const { return "计划"; }
    int stops = 0;
    std::weak_ptr<ObjFlight> initialisedSelf;

private:
    std::string flightNo_;
};

class ObjCodeshareFlight : public ObjFlight {
    ZEL_OBJECT(ObjCodeshareFlight, ObjFlight)
public:
    // Adds the prefix and leaves storage to the base setter, as flightNo_ is private: "5101" is
    // stored as "MU5101".
    void setFlightNo(std::string v) override { ObjFlight::setFlightNo("MU" + v); }
};

// Three levels; Mid and Leaf redeclare names of Base.
class ObjBase : public ns::Object {
    ZEL_OBJECT(ObjBase, ns::Object)
public:
    int a = 1, b = 2, c = 3;
};
class ObjMid : public ObjBase {
    ZEL_OBJECT(ObjMid, ObjBase)
public:
    // Published under the key "b", where it hides the int b of ObjBase from key-value access; the
    // C++ member itself stays.
    std::string midB() const { return "mid-b"; }
    int d = 4;
};
class ObjLeaf : public ObjMid {
    ZEL_OBJECT(ObjLeaf, ObjMid)
public:
    std::string leafA() const { return "leaf-a"; }
    int e = 5;
};

// The pure virtual area() makes this class impossible to construct, so its class object must
// report that it cannot create instances. ObjSquare is the concrete counterpart.
class ObjShape : public ns::Object {
    ZEL_OBJECT(ObjShape, ns::Object)
public:
    virtual double area() const = 0;
};
class ObjSquare : public ObjShape {
    ZEL_OBJECT(ObjSquare, ObjShape)
public:
    double area() const override { return 4; }
};

// Tables that name each other.
class ObjSegment;
class ObjTrip : public ns::Object {
    ZEL_OBJECT(ObjTrip, ns::Object)
public:
    // The forward declaration is enough here, because a vector of shared_ptr can be declared while
    // ObjSegment is still incomplete.
    std::vector<std::shared_ptr<ObjSegment>> segments;
};
class ObjSegment : public ns::Object {
    ZEL_OBJECT(ObjSegment, ns::Object)
public:
    std::shared_ptr<ObjTrip> trip;
};

// Used by the thread test alone and left out of registerTestClasses(), so that no other test in
// these files touches its table before the threads do.
class ObjRace : public ns::Object {
    ZEL_OBJECT(ObjRace, ns::Object)
public:
    int x = 0, y = 0;
};

// The tables come after the classes they describe, since taking a member pointer needs the
// complete class.
ZEL_DEFINE_CLASS(ObjLeg)
ZEL_DEFINE_CLASS(ObjTransferLeg)
ZEL_DEFINE_CLASS(ObjStation)
ZEL_DEFINE_CLASS(ObjRecord, [](auto& c) {
    c.field("flag", &ObjRecord::flag);
    c.field("count", &ObjRecord::count);
    c.field("big", &ObjRecord::big);
    c.field("ratio", &ObjRecord::ratio);
    c.field("amount", &ObjRecord::amount);
    c.field("cabin", &ObjRecord::cabin);
    c.field("name", &ObjRecord::name);
    c.field("note", &ObjRecord::note);
    c.field("blob", &ObjRecord::blob);
    c.field("when", &ObjRecord::when);
    c.field("extra", &ObjRecord::extra);
    c.field("anything", &ObjRecord::anything);
    c.field("list", &ObjRecord::list);
    c.field("leg", &ObjRecord::leg);
    c.field("legs", &ObjRecord::legs);
})
ZEL_DEFINE_CLASS(ObjFlight, [](auto& c) {
    // A pointer to a virtual member function dispatches on the object, so this entry also serves
    // ObjCodeshareFlight, which adds no entries of its own.
    c.property("flightNo", &ObjFlight::flightNo, &ObjFlight::setFlightNo).input();
    c.readonly("status", &ObjFlight::status);
    c.field("stops", &ObjFlight::stops);
})
ZEL_DEFINE_CLASS(ObjCodeshareFlight)
ZEL_DEFINE_CLASS(ObjBase, [](auto& c) {
    // Here a and c are inputs and b is not; the shadowing test depends on this pattern to tell
    // whose flag survives a redeclaration.
    c.field("a", &ObjBase::a).input();
    c.field("b", &ObjBase::b);
    c.field("c", &ObjBase::c).input();
})
ZEL_DEFINE_CLASS(ObjMid, [](auto& c) {
    c.field("d", &ObjMid::d).input();
    c.readonly("b", &ObjMid::midB);
})
ZEL_DEFINE_CLASS(ObjLeaf, [](auto& c) {
    // The new name is listed before the redeclared one on purpose: ownProperties() must give "e",
    // "a", while allProperties() puts "a" first.
    c.field("e", &ObjLeaf::e);
    c.readonly("a", &ObjLeaf::leafA);
})
ZEL_DEFINE_CLASS(ObjShape)
ZEL_DEFINE_CLASS(ObjSquare)
ZEL_DEFINE_CLASS(ObjTrip, [](auto& c) { c.field("segments", &ObjTrip::segments); })
ZEL_DEFINE_CLASS(ObjSegment, [](auto& c) { c.field("trip", &ObjSegment::trip); })
ZEL_DEFINE_CLASS(ObjRace, [](auto& c) {
    c.field("x", &ObjRace::x);
    c.field("y", &ObjRace::y);
})

void registerTestClasses() {
    // Library classes first, then the test classes that are looked up by name. A class added to
    // those lookups should be added to this list too.
    ns::registerClasses();
    for (const ns::Class* c : {&ObjLeg::classObject(), &ObjTransferLeg::classObject(), &ObjFlight::classObject(),
                               &ObjCodeshareFlight::classObject(), &ObjShape::classObject(), &ObjSquare::classObject()})
        c->registerClass();
}

// Keeps the order of the input, which the chain test compares as well as the names.
std::vector<std::string> names(const std::vector<const ns::Property*>& props) {
    std::vector<std::string> out;
    for (const auto* p : props) out.push_back(p->name);
    return out;
}

}  // namespace object_test

TEST(ObjectCoercion, SetValueForKeyCoercesOrSkipsByKind) {
    using ns::Value;
    using object_test::ObjRecord;
    auto leg = object_test::ObjLeg::create();
    auto transfer = object_test::ObjTransferLeg::create();
    auto station = object_test::ObjStation::create();
    const Value dict = Value::dictionary({{"a", 1}});
    const Value array = Value::array({1, "two"});
    const Value data(ns::dataFromString("ab"));
    const Value date(ns::Date(5));
    const std::optional<Value> skip;

    struct Row {
        const char* key;
        Value input;
        std::optional<Value> stored;  // nullopt: skipped, the field keeps its value
    };
    // Unreadable input and unsuitable input differ. "abc" is a string, so count stores 0, while an
    // array, an object or null is skipped and count stays -7. Null empties strings, data,
    // dictionaries and lists instead, and clears the optional note. Numbers lose their fraction on
    // the way to an int, so 3.9 gives 3 and "0.5" gives 0. The ratio row expects 1234.56005859375
    // because that is the nearest float to 1234.56.
    const Row rows[] = {
        {"count", 5, 5},
        {"count", "12", 12},
        {"count", "0.5", 0},
        {"count", "abc", 0},
        {"count", 3.9, 3},
        {"count", Value::null(), skip},
        {"count", Value(), skip},
        {"count", array, skip},
        {"count", Value(leg), skip},
        {"big", "9000000000", 9000000000LL},
        {"ratio", "1234.56", 1234.56005859375},
        {"ratio", 2, 2.0},
        {"amount", "1234.56", 1234.56},
        {"cabin", "2", 2},
        {"flag", "YES", true},
        {"flag", "no", false},
        {"flag", "1", true},
        {"flag", 2, true},
        {"flag", dict, skip},
        {"name", 42, "42"},
        {"name", 3.5, "3.5"},
        {"name", "航班", "航班"},
        {"name", Value::null(), ""},
        {"name", Value(), ""},
        {"name", array, skip},
        {"name", Value(leg), skip},
        {"note", Value::null(), Value()},
        {"note", 7, "7"},
        {"blob", data, data},
        {"blob", "ab", skip},
        {"blob", Value::null(), Value(ns::Data())},
        {"when", date, date},
        {"when", "2015-01-01", skip},
        {"extra", dict, dict},
        {"extra", array, skip},
        {"extra", Value::null(), Value::emptyDictionary()},
        {"anything", array, array},
        {"anything", Value::null(), Value::null()},
        {"list", array, array},
        {"list", "x", skip},
        {"list", Value::null(), Value::emptyArray()},
        {"leg", Value(leg), Value(leg)},
        {"leg", Value(transfer), Value(transfer)},
        {"leg", Value(station), skip},
        {"leg", dict, skip},
        {"leg", Value::null(), Value()},
        {"legs", Value::array({Value(leg), "x", Value(station), Value(transfer), Value::null()}),
         Value::array({Value(leg), Value(transfer)})},
        {"legs", Value(leg), skip},
    };
    for (const Row& row : rows) {
        // Names the row in a failure message, as the assertions in the loop share the same source
        // lines.
        SCOPED_TRACE(std::string(row.key) + " from " + row.input.description());
        // A new record for each row, so that no row sees a value stored by an earlier one.
        auto record = ObjRecord::create();
        const Value before = record->valueForKey(row.key);
        ASSERT_TRUE(before.exists());
        // The return value says whether the input was stored, not whether the value changed.
        EXPECT_EQ(record->setValueForKey(row.key, row.input), row.stored.has_value());
        const Value after = record->valueForKey(row.key);
        // A skipped row must read back exactly what was there before, which is why the fields
        // start away from zero.
        const Value& expected = row.stored ? *row.stored : before;
        // The type is compared on its own, so that a flag set from 2 has to come back with the
        // type of true, however operator== treats numbers and booleans.
        EXPECT_EQ(after.type(), expected.type());
        EXPECT_EQ(after, expected) << after.description();
    }
    // The filter belongs to the coercion itself, not only to the typed setter.
    const auto* legs = ObjRecord::classObject().property("legs");
    // Of a station, a transfer leg and the number 1, the transfer leg alone remains, because
    // ObjTransferLeg derives from the element class ObjLeg.
    EXPECT_EQ(ns::coerceForProperty(*legs, Value::array({Value(station), Value(transfer), 1})),
              Value::array({Value(transfer)}));
}

TEST(ObjectKvc, OverriddenSetterRunsThroughKeyValueCoding) {
    // Held as the root type, so the set below can go through the property table only. The int 5101
    // is coerced to "5101" and the override then stores "MU5101".
    std::shared_ptr<ns::Object> flight = object_test::ObjCodeshareFlight::create();
    EXPECT_TRUE(flight->setValueForKey("flightNo", 5101));
    EXPECT_EQ(flight->self<object_test::ObjFlight>()->flightNo(), "MU5101");
    EXPECT_EQ(flight->valueForKey("flightNo"), ns::Value("MU5101"));
}

TEST(ObjectKvc, UnknownKeyAndReadOnlyPropertyChangeNothing) {
    auto flight = object_test::ObjFlight::create();
    EXPECT_TRUE(flight->valueForKey("gate").isAbsent());
    // An unknown key is reported by the false result and creates nothing; a read-only property
    // answers in the same way but can still be read.
    EXPECT_FALSE(flight->setValueForKey("gate", "A1"));
    EXPECT_EQ(flight->valueForKey("status"), ns::Value("计划"));
    EXPECT_FALSE(flight->setValueForKey("status", "取消"));
    EXPECT_EQ(flight->valueForKey("status"), ns::Value("计划"));
    EXPECT_TRUE(flight->getClass().property("status")->readOnly());
}

TEST(ObjectProperties, ChainIsBaseFirstAndRedeclarationsShadowInPlace) {
    using object_test::ObjBase;
    using object_test::ObjLeaf;
    using object_test::ObjMid;
    const ns::Class& leaf = ObjLeaf::classObject();
    const auto& all = leaf.allProperties();
    EXPECT_EQ(object_test::names(all), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    std::vector<const ns::Class*> owners;
    for (const auto* p : all) owners.push_back(p->owner);
    // A redeclared property keeps the position of its first declaration but takes the entry of the
    // most derived class: "a" stays first yet belongs to ObjLeaf, and "b" stays second yet belongs
    // to ObjMid.
    EXPECT_EQ(owners, (std::vector<const ns::Class*>{&leaf, &ObjMid::classObject(), &ObjBase::classObject(),
                                                     &ObjMid::classObject(), &leaf}));
    // Input flags belong to the entry that wins.
    std::vector<bool> inputs;
    for (const auto* p : all) inputs.push_back(p->isInput);
    // ObjBase marks "a" as an input, but the ObjLeaf entry that replaces it does not, so the first
    // flag is false. The flags of "c" and "d" are true because nothing replaces them.
    EXPECT_EQ(inputs, (std::vector<bool>{false, false, true, true, false}));

    std::vector<std::string> own;
    for (const auto& p : leaf.ownProperties()) own.push_back(p.name);
    EXPECT_EQ(own, (std::vector<std::string>{"e", "a"}));

    auto l = ObjLeaf::create();
    EXPECT_EQ(l->valueForKey("a"), ns::Value("leaf-a"));
    EXPECT_EQ(l->valueForKey("b"), ns::Value("mid-b"));
    EXPECT_EQ(l->valueForKey("c"), ns::Value(3));
    // The set is refused because the read-only entry of ObjLeaf wins; it must not fall through to
    // the writable int of ObjBase. The key "c" is not redeclared and still reaches the base
    // member.
    EXPECT_FALSE(l->setValueForKey("a", 9));
    EXPECT_TRUE(l->setValueForKey("c", 9));
    EXPECT_EQ(l->c, 9);

    // Shadowing in a subclass must leave the table of ObjBase as it was, with "a" a writable
    // Int32.
    auto b = ObjBase::create();
    EXPECT_EQ(b->valueForKey("b"), ns::Value(2));
    EXPECT_TRUE(b->setValueForKey("a", 9));
    EXPECT_EQ(b->a, 9);
    EXPECT_EQ(ObjBase::classObject().property("a")->kind, ns::PropertyKind::Int32);
    EXPECT_EQ(leaf.property("a")->kind, ns::PropertyKind::String);
}

TEST(ObjectProperties, DeclaredTypesGiveKindNullabilityAndClasses) {
    const ns::Class& record = object_test::ObjRecord::classObject();
    EXPECT_FALSE(record.property("name")->nullable);
    EXPECT_TRUE(record.property("note")->nullable);
    EXPECT_EQ(record.property("note")->kind, ns::PropertyKind::String);
    EXPECT_EQ(record.property("ratio")->kind, ns::PropertyKind::Float);
    EXPECT_EQ(record.property("big")->kind, ns::PropertyKind::Int64);
    EXPECT_EQ(record.property("leg")->kind, ns::PropertyKind::Record);
    EXPECT_EQ(record.property("leg")->recordClass, &object_test::ObjLeg::classObject());
    EXPECT_EQ(record.property("legs")->kind, ns::PropertyKind::Array);
    EXPECT_EQ(record.property("legs")->elementClass, &object_test::ObjLeg::classObject());
    // A plain ns::Array says nothing about its elements, so there is no class to filter by and a
    // list keeps mixed values.
    EXPECT_EQ(record.property("list")->elementClass, nullptr);

    // Classes whose tables name each other resolve without an ordering.
    EXPECT_EQ(object_test::ObjTrip::classObject().property("segments")->elementClass,
              &object_test::ObjSegment::classObject());
    EXPECT_EQ(object_test::ObjSegment::classObject().property("trip")->recordClass,
              &object_test::ObjTrip::classObject());

    const ns::Class& flight = object_test::ObjFlight::classObject();
    EXPECT_TRUE(flight.property("flightNo")->isInput);
    EXPECT_FALSE(flight.property("stops")->isInput);
    EXPECT_TRUE(object_test::ObjCodeshareFlight::classObject().property("flightNo")->isInput);
}

TEST(ObjectRegistry, ClassesByNameAndFactories) {
    // Has to come before the lookups by name below.
    object_test::registerTestClasses();
    const ns::Class* root = ns::Class::named("NSObject");
    ASSERT_EQ(root, &ns::Object::classObject());
    EXPECT_EQ(root->superclass(), nullptr);
    EXPECT_EQ(object_test::ObjFlight::classObject().superclass(), root);

    const ns::Class* codeshare = ns::Class::named("ObjCodeshareFlight");
    ASSERT_EQ(codeshare, &object_test::ObjCodeshareFlight::classObject());
    EXPECT_EQ(codeshare->name(), "ObjCodeshareFlight");
    auto made = codeshare->createInstance();
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->isMemberOfClass(*codeshare));
    EXPECT_EQ(made->className(), "ObjCodeshareFlight");
    // init() ran after construction, with shared_from_this available.
    EXPECT_EQ(made->self<object_test::ObjFlight>()->initialisedSelf.lock(), made);
    EXPECT_EQ(ns::Class::named("NoSuchClass"), nullptr);
    // The start of a registered name must not match; the lookup needs the whole name.
    EXPECT_EQ(ns::Class::named("ObjCodeshare"), nullptr);

    auto plain = root->createInstance();
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->isMemberOfClass(*root));
    const std::string d = plain->description();
    // rfind() with position 0 matches at the start only, so this is a prefix test; the address
    // after it varies from run to run.
    EXPECT_EQ(d.rfind("<NSObject: 0x", 0), 0u) << d;
    EXPECT_EQ(d.back(), '>');
    // Both objects are alive during the comparison, so their addresses, and with them the
    // descriptions, must differ.
    EXPECT_NE(d, ns::Object::create()->description());

    const ns::Class* shape = ns::Class::named("ObjShape");
    ASSERT_NE(shape, nullptr);
    EXPECT_FALSE(shape->canCreate());
    // An abstract class is registered and can be found, but creating an instance gives null
    // instead of an object.
    EXPECT_EQ(shape->createInstance(), nullptr);
    auto square = ns::Class::named("ObjSquare")->createInstance();
    ASSERT_TRUE(square);
    EXPECT_TRUE(square->isKindOfClass(*shape));

    const auto all = ns::Class::registeredClasses();
    EXPECT_NE(std::find(all.begin(), all.end(), root), all.end());
    // Registering a class whose class object is already in use must not list it twice.
    EXPECT_EQ(std::count(all.begin(), all.end(), codeshare), 1);
}

TEST(ObjectRegistry, KindAndMembershipFollowTheChain) {
    using object_test::ObjLeg;
    using object_test::ObjTransferLeg;
    auto transfer = ObjTransferLeg::create();
    auto leg = ObjLeg::create();
    EXPECT_TRUE(transfer->isKindOfClass(ObjLeg::classObject()));
    EXPECT_TRUE(transfer->isKindOfClass(ns::Object::classObject()));
    EXPECT_TRUE(transfer->isKindOf<ObjTransferLeg>());
    EXPECT_FALSE(transfer->isKindOfClass(object_test::ObjStation::classObject()));
    // Membership asks for the exact class, while kind also accepts the base classes: a transfer
    // leg is a kind of ObjLeg but not a member of it.
    EXPECT_TRUE(transfer->isMemberOfClass(ObjTransferLeg::classObject()));
    EXPECT_FALSE(transfer->isMemberOfClass(ObjLeg::classObject()));
    EXPECT_FALSE(leg->isKindOfClass(ObjTransferLeg::classObject()));
    EXPECT_TRUE(leg->isKindOf<ObjLeg>());
}

TEST(ObjectRegistry, FirstUseFromManyThreadsBuildsOneTable) {
    std::vector<std::thread> threads;
    // Sized before the threads start and not resized afterwards, so each thread can write its own
    // element without a lock.
    std::vector<std::size_t> counts(8);
    std::vector<const ns::Property*> found(8);
    for (std::size_t i = 0; i < counts.size(); ++i)
        threads.emplace_back([&, i] {
            // The first use of the class happens here, with up to eight threads racing to build
            // the table.
            const ns::Class& c = object_test::ObjRace::classObject();
            counts[i] = c.allProperties().size();
            found[i] = c.property("y");
            // The result is not needed; the call makes lookups by name run alongside the building
            // of the table.
            ns::Class::named("ObjRace");
        });
    // The results may be read only after the joins, which order the threads' writes before the
    // checks.
    for (auto& t : threads) t.join();
    for (std::size_t i = 0; i < counts.size(); ++i) {
        EXPECT_EQ(counts[i], 2u);
        // Equal addresses show that the threads saw the same table and not equal copies of it.
        EXPECT_EQ(found[i], found[0]);
    }
    EXPECT_EQ(ns::Class::named("ObjRace"), &object_test::ObjRace::classObject());
}
