/*
 * Pins down how ns::Value and ns::Dictionary behave, through their public calls. The first tests
 * feed literals to the read accessors and compare the conversions; later ones cover missing
 * entries, copying, in-place mutation, key order, equality, printed form and key lookup across
 * arrays. Two rules run through them: a failed read yields an absent value or an empty result
 * instead of an error, and a copy never sees later changes to its source. Each test builds its own
 * values, so they share no state and can run in any order. ValuePrinter.h makes failure messages
 * show a value's description.
 */
#include "ns/Value.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <thread>

#include "ValuePrinter.h"
#include "ns/Object.h"

namespace value_test {

// One input with the result expected from each accessor. longLongValue serves for integerValue()
// as well, so the two must agree on every row.
struct ConversionRow {
    ns::Value value;
    int intValue;
    long long longLongValue;
    float floatValue;
    double doubleValue;
    bool boolValue;
    std::string stringValue;
};

// Expected where a magnitude exceeds the type. The limits differ by type: -1e300 reads as minus
// infinity in single precision but stays finite as a double.
const float kInf = std::numeric_limits<float>::infinity();
const double kInfD = std::numeric_limits<double>::infinity();

}  // namespace value_test

// Runs one table through all the scalar reads. Strings, integers and reals follow different rules,
// so a change to one parser or narrowing step can break rows that look unrelated.
TEST(Value, FoundationConversions) {
    using value_test::kInf;
    using value_test::kInfD;
    // Integer reads of a string stop at the first non-digit while real reads take the exponent, so
    // "1e3" is 1 and 1000. Going to int, a stored integer keeps its low 32 bits (4294967297 is
    // 2^32 + 1, giving 1), but strings and reals clamp, so 1e20 gives INT_MAX. Truth differs too:
    // the string "0.5" is false because its scan stops at the point, whereas the number 0.1 is
    // true because it is not zero.
    const std::vector<value_test::ConversionRow> rows = {
        // strings: leading space, sign, leading digits; Y/y/T/t or 1-9 after zeros
        {"0.5", 0, 0, 0.5f, 0.5, false, "0.5"},
        {"abc", 0, 0, 0, 0, false, "abc"},
        {" 12", 12, 12, 12, 12, true, " 12"},
        {" 42abc", 42, 42, 42, 42, true, " 42abc"},
        {"-3x", -3, -3, -3, -3, true, "-3x"},
        {"+7", 7, 7, 7, 7, true, "+7"},
        {"1234.56", 1234, 1234, 1234.56f, 1234.56, true, "1234.56"},
        {"YES", 0, 0, 0, 0, true, "YES"},
        {"  yes", 0, 0, 0, 0, true, "  yes"},
        {"true", 0, 0, 0, 0, true, "true"},
        {"no", 0, 0, 0, 0, false, "no"},
        {"0", 0, 0, 0, 0, false, "0"},
        {"-0", 0, 0, -0.0f, -0.0, false, "-0"},
        {"01", 1, 1, 1, 1, true, "01"},
        {"0009", 9, 9, 9, 9, true, "0009"},
        {"", 0, 0, 0, 0, false, ""},
        {".5", 0, 0, 0.5f, 0.5, false, ".5"},
        {"1e3", 1, 1, 1000, 1000, true, "1e3"},
        {"2.5e", 2, 2, 2.5f, 2.5, true, "2.5e"},
        {"inf", 0, 0, 0, 0, false, "inf"},
        {"0x10", 0, 0, 0, 0, false, "0x10"},
        {"99999999999", INT_MAX, 99999999999LL, 99999999999.0f, 99999999999.0, true, "99999999999"},
        {"-99999999999999999999", INT_MIN, LLONG_MIN, -1e20f, -1e20, true, "-99999999999999999999"},
        {"1e400", 1, 1, kInf, kInfD, true, "1e400"},
        {"-1e-400", -1, -1, -0.0f, -0.0, true, "-1e-400"},
        // numbers
        {42, 42, 42, 42, 42, true, "42"},
        {0, 0, 0, 0, 0, false, "0"},
        {INT64_MIN, 0, INT64_MIN, -9.223372e18f, -9223372036854775808.0, true, "-9223372036854775808"},
        {4294967297LL, 1, 4294967297LL, 4294967297.0f, 4294967297.0, true, "4294967297"},
        {2.9, 2, 2, 2.9f, 2.9, true, "2.9"},
        {-2.9, -2, -2, -2.9f, -2.9, true, "-2.9"},
        {1e20, INT_MAX, LLONG_MAX, 1e20f, 1e20, true, "1e+20"},
        {-1e300, INT_MIN, LLONG_MIN, -kInf, -1e300, true, "-1e+300"},
        {0.1, 0, 0, 0.1f, 0.1, true, "0.1"},
        {3.0, 3, 3, 3, 3, true, "3"},
        {1e21, INT_MAX, LLONG_MAX, 1e21f, 1e21, true, "1e+21"},
        {1e16, INT_MAX, 10000000000000000LL, 1e16f, 1e16, true, "10000000000000000"},
        {18446744073709552.0, INT_MAX, 18446744073709552LL, 18446744073709552.0f, 18446744073709552.0, true,
         "18446744073709552"},
        {1000000.0, 1000000, 1000000, 1e6f, 1e6, true, "1000000"},
        {0.0001, 0, 0, 0.0001f, 0.0001, true, "0.0001"},
        {0.00001, 0, 0, 0.00001f, 0.00001, true, "1e-05"},
        {0.1 + 0.2, 0, 0, 0.3f, 0.1 + 0.2, true, "0.30000000000000004"},
        {-0.0, 0, 0, -0.0f, -0.0, false, "-0"},
        {1234.56f, 1234, 1234, 1234.56f, 1234.56005859375, true, "1234.56005859375"},
        {true, 1, 1, 1, 1, true, "1"},
        {false, 0, 0, 0, 0, false, "0"},
        // everything else
        {ns::Value::null(), 0, 0, 0, 0, false, ""},
        {ns::Value(), 0, 0, 0, 0, false, ""},
        {ns::Value::array({1}), 0, 0, 0, 0, false, ""},
        {ns::Value::dictionary({{"a", 1}}), 0, 0, 0, 0, false, ""},
        {ns::Value(ns::dataFromString("12")), 0, 0, 0, 0, false, ""},
        {ns::Value(ns::Date(12)), 0, 0, 0, 0, false, ""},
    };
    for (const auto& r : rows) {
        // Names the row in a failure; without it the shared assertions below would not tell which
        // input was wrong.
        SCOPED_TRACE("value: " + r.value.description());
        EXPECT_EQ(r.value.intValue(), r.intValue);
        EXPECT_EQ(r.value.longLongValue(), r.longLongValue);
        EXPECT_EQ(r.value.integerValue(), r.longLongValue);
        EXPECT_EQ(r.value.floatValue(), r.floatValue);
        // -0.0f == 0.0f holds, so the comparison above cannot notice a lost sign. This check is
        // what gives the "-0", "-1e-400" and -0.0 rows their meaning.
        EXPECT_EQ(std::signbit(r.value.floatValue()), std::signbit(r.floatValue));
        EXPECT_EQ(r.value.doubleValue(), r.doubleValue);
        EXPECT_EQ(r.value.boolValue(), r.boolValue);
        EXPECT_EQ(r.value.stringValue(), r.stringValue);
    }
}

// 1234.56 has no exact binary form. The nearest float is 1234.56005859375, and widening it to
// double is exact, so the rounding stays visible; doubleValue() must parse the text at full
// precision and not pass through float.
TEST(Value, SinglePrecisionReadWidensToTheFloatsValue) {
    EXPECT_EQ(static_cast<double>(ns::Value("1234.56").floatValue()), 1234.56005859375);
    EXPECT_EQ(ns::Value("1234.56").doubleValue(), 1234.56);
}

// NaN fits no integer and converting it directly is undefined in C++, so the integer reads must
// test for it first and give 0. It also compares unequal to itself, hence isnan instead of
// EXPECT_EQ.
TEST(Value, NotANumberConvertsWithoutOverflow) {
    const ns::Value nan(std::nan(""));
    EXPECT_EQ(nan.intValue(), 0);
    EXPECT_EQ(nan.longLongValue(), 0);
    EXPECT_TRUE(std::isnan(nan.floatValue()));
    EXPECT_EQ(nan.stringValue(), "nan");
    EXPECT_EQ(ns::Value(-std::numeric_limits<double>::infinity()).stringValue(), "-inf");
}

TEST(Value, IntegerKinds) {
    EXPECT_TRUE(ns::Value(std::uint64_t(INT64_MAX)).isInteger());
    // 2^63 is one more than INT64_MAX, so it cannot be held as a signed 64-bit integer and becomes
    // a real. As a power of two it loses nothing in a double.
    const ns::Value big(std::uint64_t(1) << 63);
    EXPECT_TRUE(big.isReal());
    EXPECT_EQ(big.doubleValue(), 9223372036854775808.0);
    EXPECT_TRUE(ns::Value(short(-3)).isInteger());
    EXPECT_TRUE(ns::Value(true).isBool());
    EXPECT_TRUE(ns::Value(1.5f).isReal());
}

// Null is a stored value and absent means there is no entry. isNil() is true for both, so code
// that must tell them apart needs isNull(), isAbsent() or contains().
TEST(Value, NullIsNotAbsent) {
    const ns::Value v = ns::Value::dictionary({{"n", ns::Value::null()}, {"s", "x"}});
    EXPECT_TRUE(v["n"].isNull());
    EXPECT_TRUE(v["n"].exists());
    EXPECT_TRUE(v["n"].isNil());
    EXPECT_TRUE(v.contains("n"));
    EXPECT_TRUE(v["m"].isAbsent());
    EXPECT_TRUE(v["m"].isNil());
    EXPECT_FALSE(v["m"]);
    // The truth test is not boolValue(): "x" passes here although it starts with neither a yes
    // letter nor a digit.
    EXPECT_TRUE(v["s"]);
    EXPECT_FALSE(ns::Value::null() == ns::Value());
    // A null C string and an empty shared_ptr both become absent, not null, so storing one under a
    // key leaves no entry.
    const char* none = nullptr;
    EXPECT_TRUE(ns::Value(none).isAbsent());
    EXPECT_TRUE(ns::Value(std::shared_ptr<ns::Object>()).isAbsent());
}

TEST(Value, ChainedReadsAreSafe) {
    const ns::Value v = ns::Value::dictionary({
        {"a", ns::Value::dictionary({{"b", ns::Value::array({1, ns::Value::dictionary({{"c", "7"}})})}})},
        {"s", "text"},
    });
    EXPECT_EQ(v["a"]["b"][1]["c"].intValue(), 7);
    EXPECT_EQ(v["a"]["b"][0].intValue(), 1);
    // Long and unsigned subscripts must pick the same array indexing as int.
    EXPECT_EQ(v["a"]["b"][1L]["c"].intValue(), 7);
    EXPECT_EQ(v["a"]["b"][1u]["c"].intValue(), 7);
    // Every miss is the one absent value, returned by reference.
    const ns::Value* misses[] = {
        &v["x"]["y"][3]["z"], &v["a"]["b"][2], &v["a"]["b"][-1],  &v["a"]["b"][-1L], &v["a"]["b"][2u], &v["s"]["k"],
        &v["s"][0],           &v[0],           &v["a"]["b"]["c"],
    };
    // Addresses are compared, not values, so returning a fresh absent value would fail. The list
    // covers missing keys, indexes past the end or negative, and subscripts of the wrong kind,
    // such as a key on an array or an index on a dictionary.
    for (const ns::Value* m : misses) EXPECT_EQ(m, &ns::absentValue());
    EXPECT_EQ(v["x"]["y"].intValue(), 0);
    EXPECT_EQ(v["x"].asString(), "");
    // Asking for the wrong kind gives an empty container or a null pointer, with no conversion.
    // count() is likewise 0 for a string; it is not the text's length.
    EXPECT_TRUE(v["s"].asArray().empty());
    EXPECT_TRUE(v["s"].asDictionary().empty());
    EXPECT_EQ(v["s"].asObject(), nullptr);
    EXPECT_EQ(v["a"]["b"].count(), 2u);
    EXPECT_EQ(v["s"].count(), 0u);
}

TEST(Value, CopiesAreUnchangedWhenTheOriginalMutates) {
    ns::Value original = ns::Value::dictionary({
        {"name", "北京"},
        {"list", ns::Value::array({1, 2})},
        {"inner", ns::Value::dictionary({{"k", "v"}})},
    });
    const ns::Value copy = original;
    // Taken from inside the original, so a nested array must also be independent once copied out.
    const ns::Value list = original["list"];

    original.set("name", "上海");
    // The mutable accessors give references into the value itself, so these edits reach nested
    // contents in place. If storage is shared between copies, it has to be separated at each level
    // touched, or copy and list would change as well.
    original.mutableDictionary()["list"].append(3);
    original.mutableDictionary()["inner"].set("k", "changed").set("new", true);
    original.mutableDictionary()["name"].mutableString() += "市";

    EXPECT_EQ(original["name"].asString(), "上海市");
    EXPECT_EQ(original["list"].count(), 3u);
    EXPECT_EQ(original["inner"]["k"].asString(), "changed");
    EXPECT_EQ(copy["name"].asString(), "北京");
    EXPECT_EQ(copy["list"].count(), 2u);
    EXPECT_EQ(copy["inner"]["k"].asString(), "v");
    EXPECT_FALSE(copy["inner"].contains("new"));
    EXPECT_EQ(list.count(), 2u);

    // And the other way round: changing the copy leaves the original alone.
    ns::Value array = ns::Value::array({"a"});
    ns::Value second = array;
    second.append("b");
    // Edits an element that second received from array, not just the element appended afterwards.
    second.mutableArray()[0].mutableString() = "z";
    EXPECT_EQ(array, ns::Value::array({"a"}));
    EXPECT_EQ(second, ns::Value::array({"z", "b"}));
}

TEST(Value, AssignmentFromItsOwnContents) {
    ns::Value v = ns::Value::dictionary({{"a", ns::Value::dictionary({{"b", "deep text that is not short"}})}});
    // The source lives inside the destination. Assignment has to secure the source before it
    // releases the old contents, or it would read freed memory. The long texts exceed the usual
    // in-place buffer of std::string, so they live on the heap.
    v = v["a"];
    EXPECT_EQ(v["b"].asString(), "deep text that is not short");
    v = ns::Value::array({ns::Value::array({"inner text that is not short"})});
    // The same hazard with a move: the moved-from element belongs to the array being replaced.
    v = std::move(v.mutableArray()[0]);
    EXPECT_EQ(v[0].asString(), "inner text that is not short");
    ns::Value& self = v;
    v = self;
    EXPECT_EQ(v.count(), 1u);
    // The argument is the array that grows. The copy must hold the state before the append, which
    // is why v[1] has one element while v has two.
    v.append(v);  // a copy goes in: no cycle
    EXPECT_EQ(v.count(), 2u);
    EXPECT_EQ(v[1].count(), 1u);
}

// Writing converts the value to the container the call needs and drops what it held: "text"
// becomes (2), not ("text", 2). remove() has nothing to take out and leaves the kind alone.
// mutableString() on 5 starts empty instead of from "5".
TEST(Value, MutationTurnsOtherKindsIntoTheContainer) {
    ns::Value v;
    v.set("a", 1);
    EXPECT_TRUE(v.isDictionary());
    ns::Value n = ns::Value::null();
    n.append(1).append("x");
    EXPECT_EQ(n, ns::Value::array({1, "x"}));
    ns::Value s = "text";
    EXPECT_FALSE(s.remove("a"));
    EXPECT_TRUE(s.isString());
    s.append(2);
    EXPECT_EQ(s, ns::Value::array({2}));
    EXPECT_TRUE(ns::Value(5).mutableString().empty());
}

TEST(ValueDictionary, KeepsInsertionOrder) {
    ns::Dictionary d;
    d.set("c", 1);
    d.set("a", 2);
    d.set("b", 3);
    d.set("a", 20);  // keeps its place
    EXPECT_EQ(d.keys(), (std::vector<std::string>{"c", "a", "b"}));
    EXPECT_EQ(d.get("a").intValue(), 20);
    d.set("c", ns::Value());  // setting absent removes
    EXPECT_EQ(d.keys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(d.remove("a"));
    EXPECT_FALSE(d.remove("a"));
    // A removed key has lost its place, so setting it again puts it last, unlike the overwrite
    // above.
    d.set("a", 5);
    EXPECT_EQ(d.keys(), (std::vector<std::string>{"b", "a"}));
    d.clear();
    EXPECT_TRUE(d.empty());
}

TEST(ValueDictionary, RepeatedKeysInConstruction) {
    // Entries act as successive set() calls: a ends as 3, the later absent value removes b, and c
    // never gets in.
    const ns::Dictionary d{{"a", 1}, {"b", 2}, {"a", 3}, {"c", ns::Value()}, {"b", ns::Value()}};
    EXPECT_EQ(d.keys(), (std::vector<std::string>{"a"}));
    EXPECT_EQ(d.get("a").intValue(), 3);

    // Larger lists: repeated keys found linearly, then through an index.
    for (const int distinct : {10, 20}) {
        std::vector<ns::Dictionary::Entry> many;
        // Each key occurs twice, at i = k and i = k + distinct, and the later value wins. With 10
        // keys, k3 is first 3 and then 13, which is distinct + k. The first key staying k0 shows
        // that repeats do not move entries.
        for (int i = 0; i < 2 * distinct; ++i) many.emplace_back("k" + std::to_string(i % distinct), i);
        const ns::Dictionary big(std::move(many));
        ASSERT_EQ(big.size(), std::size_t(distinct));
        EXPECT_EQ(big.begin()->first, "k0");
        for (int k = 0; k < distinct; ++k) EXPECT_EQ(big.get("k" + std::to_string(k)).intValue(), distinct + k);
        EXPECT_FALSE(big.contains("k" + std::to_string(distinct)));
    }
}

// Past the linear-search size the lookups go through the hash index; it must
// follow insertions, removals and copies.
TEST(ValueDictionary, LargeDictionaryLookups) {
    ns::Value v;
    for (int i = 0; i < 1000; ++i) v.set("key" + std::to_string(i), i);
    for (int i = 0; i < 1000; i += 37) EXPECT_EQ(v["key" + std::to_string(i)].intValue(), i);
    EXPECT_TRUE(v["key1000"].isAbsent());

    // Copied after look-ups have been made, so the copy must answer correctly whatever index state
    // v has by then.
    ns::Value copy = v;
    // Removing a key from the middle shifts the positions of those after it. key11 and key999
    // would return a neighbour's value, or miss, if the index kept old positions.
    EXPECT_TRUE(v.remove("key10"));
    EXPECT_TRUE(v["key10"].isAbsent());
    EXPECT_EQ(v["key11"].intValue(), 11);
    EXPECT_EQ(v["key999"].intValue(), 999);
    EXPECT_EQ(v.count(), 999u);
    v.set("key10", -10);
    EXPECT_EQ(v.asDictionary().keys().back(), "key10");
    EXPECT_EQ(v["key10"].intValue(), -10);
    EXPECT_EQ(copy["key10"].intValue(), 10);
    EXPECT_EQ(copy.count(), 1000u);

    ns::Dictionary d = copy.asDictionary();
    // The non-const subscript creates the entry and then the assignment fills it, so this
    // insertion path has to keep the index right just as set() does.
    d["fresh"] = 1;
    EXPECT_EQ(d.get("fresh").intValue(), 1);
    ns::Dictionary moved = std::move(d);
    EXPECT_EQ(moved.get("key500").intValue(), 500);
    EXPECT_EQ(moved.get("fresh").intValue(), 1);
}

// Const reads may build the index on first use, so that step needs synchronisation inside the
// dictionary; callers take no lock here.
TEST(ValueDictionary, SharedDictionaryReadFromTwoThreads) {
    ns::Value v;
    for (int i = 0; i < 200; ++i) v.set(std::to_string(i), i);
    const ns::Value shared = v;  // no look-up yet: the index is built by the readers
    // Each thread writes only its own element, and the sums are read after both joins, so the test
    // adds no race of its own. 0 + 1 + ... + 199 is 199 * 200 / 2 = 19900; a missed look-up adds 0
    // and shows as a smaller sum, except for key 0.
    int sums[2] = {0, 0};
    auto read = [&shared](int* sum) {
        for (int i = 0; i < 200; ++i) *sum += shared[std::to_string(i)].intValue();
    };
    std::thread a(read, &sums[0]), b(read, &sums[1]);
    a.join();
    b.join();
    EXPECT_EQ(sums[0], 199 * 100);
    EXPECT_EQ(sums[1], 199 * 100);
}

TEST(Value, Equality) {
    // Shared by both sides of one case, which must be equal; two separately made plain objects
    // must not be.
    const auto object = std::make_shared<ns::Object>();
    struct Case {
        ns::Value a, b;
        bool equal;
    };
    // Numbers and booleans compare by numeric value across kinds, but never equal a string or a
    // date. INT64_MAX against 2^63 needs care: converting the integer to double rounds it up to
    // 2^63 and would wrongly report equality. Dictionary order is ignored, array order is not.
    const std::vector<Case> cases = {
        {1, 1.0, true},
        {1, true, true},
        {1.0, true, true},
        {0, false, true},
        {2, true, false},
        {1.5, 1, false},
        {INT64_MAX, 9223372036854775807.0, false},  // the real is 2^63
        {"1", 1, false},
        {"a", "a", true},
        {ns::Value::null(), ns::Value::null(), true},
        {ns::Value::null(), ns::Value(), false},
        {ns::Value(), ns::Value(), true},
        {ns::Value::array({1, "x"}), ns::Value::array({1.0, "x"}), true},
        {ns::Value::array({1, "x"}), ns::Value::array({"x", 1}), false},
        {ns::Value::dictionary({{"a", 1}, {"b", 2}}), ns::Value::dictionary({{"b", 2}, {"a", 1}}), true},
        {ns::Value::dictionary({{"a", 1}}), ns::Value::dictionary({{"a", 1}, {"b", 2}}), false},
        {ns::Value::dictionary({{"a", 1}}), ns::Value::dictionary({{"a", 2}}), false},
        {ns::Value(ns::Date(5)), ns::Value(ns::Date(5)), true},
        {ns::Value(ns::Date(5)), 5, false},
        {ns::Value(ns::dataFromString("ab")), ns::Value(ns::dataFromString("ab")), true},
        {ns::Value(ns::dataFromString("ab")), "ab", false},
        {ns::Value(object), ns::Value(object), true},
        {ns::Value(object), ns::Value(std::make_shared<ns::Object>()), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a.description() + " vs " + c.b.description());
        EXPECT_EQ(c.a == c.b, c.equal);
        // Mixed kinds may take different branches depending on which side comes first, so both
        // directions are checked.
        EXPECT_EQ(c.b == c.a, c.equal);
    }
    // An entry left absent by operator[] does not count.
    ns::Dictionary withHole{{"a", 1}};
    withHole["hole"];
    EXPECT_EQ(ns::Value(withHole), ns::Value::dictionary({{"a", 1}}));
}

TEST(Value, Description) {
    const ns::Value v = ns::Value::dictionary({
        {"code", 0},
        {"msg", "成功"},
        {"plain", "abc_1.2"},
        {"list", ns::Value::array({1.5, "two words", ns::Value::null()})},
        {"empty", ns::Value::emptyArray()},
        {"inner", ns::Value::dictionary({{"ok", true}})},
    });
    // Inside a container, text is quoted unless it is plain like abc_1.2; a space or non-ASCII
    // characters bring quotes. The same "two words" on its own, below, has none. Entries follow
    // insertion order, and true prints as 1.
    EXPECT_EQ(v.description(),
              "{\n"
              "    code = 0;\n"
              "    msg = \"成功\";\n"
              "    plain = abc_1.2;\n"
              "    list = (\n"
              "        1.5,\n"
              "        \"two words\",\n"
              "        <null>\n"
              "    );\n"
              "    empty = (\n"
              "    );\n"
              "    inner = {\n"
              "        ok = 1;\n"
              "    };\n"
              "}");
    EXPECT_EQ(ns::Value("two words").description(), "two words");
    EXPECT_EQ(ns::Value(0.1).description(), "0.1");
    EXPECT_EQ(ns::Value::null().description(), "<null>");
    // Bytes print in hex in groups of four, so five bytes give one full group and a remainder.
    EXPECT_EQ(ns::Value(ns::Data{0x0a, 0x1b, 0x2c, 0x3d, 0x4e}).description(), "<0a1b2c3d 4e>");
    EXPECT_EQ(ns::Value(ns::Date::dateWithTimeIntervalSince1970(1462867200)).description(),
              "2016-05-10 08:00:00 +0000");
    // Fractions round down, not towards zero: -0.5 belongs to the second that starts at -1.
    // Truncating would print 1970-01-01 00:00:00.
    EXPECT_EQ(ns::Value(ns::Date::dateWithTimeIntervalSince1970(-0.5)).description(), "1969-12-31 23:59:59 +0000");
    // The Date constructor counts seconds from the start of 2001, unlike
    // dateWithTimeIntervalSince1970.
    EXPECT_EQ(ns::Value(ns::Date(0)).description(), "2001-01-01 00:00:00 +0000");
}

TEST(Value, ValueForKey) {
    const ns::Value list = ns::Value::array({
        ns::Value::dictionary({{"no", "MU5101"}}),
        ns::Value::dictionary({{"other", 1}}),
        ns::Value::dictionary({{"no", "CA1501"}}),
        "not a record",
    });
    // On an array the key is looked up in each element, and null stands in for a miss. The result
    // therefore keeps the array's length and positions, so index 2 still matches the third record.
    // A direct miss on a dictionary or a number gives absent instead.
    EXPECT_EQ(list.valueForKey("no"), ns::Value::array({"MU5101", ns::Value::null(), "CA1501", ns::Value::null()}));
    EXPECT_EQ(list[0].valueForKey("no"), ns::Value("MU5101"));
    EXPECT_TRUE(list[0].valueForKey("missing").isAbsent());
    EXPECT_TRUE(ns::Value(3).valueForKey("no").isAbsent());
    // Nested arrays are searched recursively and keep their shape: the result is ((1)), not a
    // flattened (1).
    EXPECT_EQ(ns::Value::array({ns::Value::array({ns::Value::dictionary({{"a", 1}})})}).valueForKey("a"),
              ns::Value::array({ns::Value::array({1})}));
}
