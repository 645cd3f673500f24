#include "ns/PropertyList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "ValuePrinter.h"
#include "ns/KeyedArchiver.h"
#include "ns/Object.h"

// Records for the keyed-archive round trip.
class PlistTestLeg : public ns::Object {
    ZEL_OBJECT(PlistTestLeg, ns::Object)
public:
    std::string flightNo;
    long stops = 0;
};

class PlistTestTrip : public ns::Object {
    ZEL_OBJECT(PlistTestTrip, ns::Object)
public:
    const std::string& title() const { return title_; }
    void setTitle(std::string v) { title_ = std::move(v); }
    std::shared_ptr<PlistTestLeg> mainLeg;
    std::shared_ptr<PlistTestLeg> spareLeg;  // stays nil
    std::vector<std::shared_ptr<PlistTestLeg>> legs;
    ns::Data contData;
    ns::Date created;
    double price = 0;

private:
    std::string title_;
};

ZEL_DEFINE_CLASS(PlistTestLeg, [](auto& c) {
    c.field("flightNo", &PlistTestLeg::flightNo);
    c.field("stops", &PlistTestLeg::stops);
})

ZEL_DEFINE_CLASS(PlistTestTrip, [](auto& c) {
    c.property("title", &PlistTestTrip::title, &PlistTestTrip::setTitle);
    c.field("mainLeg", &PlistTestTrip::mainLeg);
    c.field("spareLeg", &PlistTestTrip::spareLeg);
    c.field("legs", &PlistTestTrip::legs);
    c.field("contData", &PlistTestTrip::contData);
    c.field("created", &PlistTestTrip::created);
    c.field("price", &PlistTestTrip::price);
})

namespace plist_test {

ns::Value sample() {
    ns::Data bytes{0, 1, 2, 0x7f, 0x80, 0xff};
    return ns::Value::dictionary({
        {"zh", "航旅纵横 ✈ 北京首都 😀"},
        {"empty", ""},
        {"int", 42},
        {"negative", -123456789012LL},
        {"max", std::numeric_limits<std::int64_t>::max()},
        {"min", std::numeric_limits<std::int64_t>::min()},
        {"real", 0.1},
        {"yes", true},
        {"no", false},
        {"date", ns::Date(484563600)},  // XML keeps whole seconds
        {"before2001", ns::Date(-86400)},
        {"data", ns::Value(bytes)},
        {"noData", ns::Value(ns::Data{})},
        {"nested", ns::Value::array({ns::Value::dictionary({{"z", 1}, {"a", ns::Value::array({})}}),
                                     ns::Value::emptyDictionary(), "last"})},
    });
}

TEST(PropertyList, XmlAndBinaryRoundTripEveryKind) {
    for (auto format : {ns::PropertyListFormat::XML, ns::PropertyListFormat::Binary}) {
        SCOPED_TRACE(format == ns::PropertyListFormat::XML ? "XML" : "binary");
        auto data = ns::writePropertyList(sample(), format);
        ASSERT_TRUE(data);
        ns::PropertyListFormat seen{};
        auto back = ns::readPropertyList(*data, nullptr, &seen);
        ASSERT_TRUE(back);
        EXPECT_EQ(seen, format);
        EXPECT_EQ(*back, sample());
        // Order of the keys as written.
        EXPECT_EQ(back->asDictionary().keys(), sample().asDictionary().keys());
        EXPECT_EQ((*back)["nested"][0].asDictionary().keys(), (std::vector<std::string>{"z", "a"}));
    }
    auto binary = ns::writePropertyList(sample(), ns::PropertyListFormat::Binary);
    EXPECT_EQ(ns::stringFromData(*binary).substr(0, 8), "bplist00");
    // Sizes that change the binary layout: long collections, more than 255
    // and 65535 objects, offsets past 64 KiB, integers of every width.
    ns::Value big = ns::Value::emptyDictionary();
    ns::Array many;
    for (int i = 0; i < 70000; ++i) many.push_back(i % 3 ? ns::Value(i) : ns::Value("s" + std::to_string(i)));
    big.set("many", ns::Value(std::move(many)));
    big.set("widths", ns::Value::array({0, 255, 256, 65535, 65536, 4294967295LL, 4294967296LL, -1}));
    big.set("blob", ns::Value(ns::Data(70000, 0xab)));
    auto bigBack = ns::readPropertyList(*ns::writePropertyList(big, ns::PropertyListFormat::Binary));
    ASSERT_TRUE(bigBack);
    EXPECT_EQ(*bigBack, big);
    // The binary form keeps microseconds, also before the reference date.
    for (double t : {484563600.25, -86400.5, 1e-6}) {
        auto d = ns::writePropertyList(ns::Value(ns::Date(t)), ns::PropertyListFormat::Binary);
        ASSERT_TRUE(d);
        EXPECT_NEAR(ns::readPropertyList(*d)->asDate().timeIntervalSinceReferenceDate(), t, 1e-6);
    }
    std::string xml = ns::stringFromData(*ns::writePropertyList(sample(), ns::PropertyListFormat::XML));
    EXPECT_EQ(xml.rfind("<?xml", 0), 0u);
    EXPECT_NE(xml.find("<string>航旅纵横 ✈ 北京首都 😀</string>"), std::string::npos);
}

TEST(PropertyList, ReadsAHandWrittenXmlPlist) {
    const char* text = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>API_SYSTEM_INSTALL</key>
	<dict>
		<key>path</key>
		<string>/install</string>
		<key>version</key>
		<integer>-3</integer>
	</dict>
	<key>when</key>
	<date>2016-05-10T08:00:00Z</date>
	<key>blob</key>
	<data>aGVsbG8=</data>
	<key>rate</key>
	<real>2.5</real>
	<key>on</key>
	<true/>
</dict>
</plist>
)";
    auto v = ns::readPropertyList(ns::dataFromString(text));
    ASSERT_TRUE(v);
    EXPECT_EQ((*v)["API_SYSTEM_INSTALL"]["path"].asString(), "/install");
    EXPECT_EQ((*v)["API_SYSTEM_INSTALL"]["version"], ns::Value(-3));
    EXPECT_EQ((*v)["when"].asDate(), ns::Date::dateWithTimeIntervalSince1970(1462867200));
    EXPECT_EQ((*v)["blob"].asData(), ns::dataFromString("hello"));
    EXPECT_EQ((*v)["rate"], ns::Value(2.5));
    EXPECT_EQ((*v)["on"], ns::Value(true));
}

TEST(PropertyList, WritingRefusesWhatAPlistCannotHold) {
    auto object = PlistTestLeg::create();
    const ns::Value refused[] = {
        ns::Value::null(),
        ns::Value(),
        ns::Value::array({1, ns::Value::null()}),
        ns::Value::dictionary({{"leg", ns::Value(object)}}),
        ns::Value(std::string("a\0b", 3)),
        ns::Value(ns::Date::distantFuture()),
    };
    for (const auto& v : refused) {
        ns::Error error;
        EXPECT_FALSE(ns::writePropertyList(v, ns::PropertyListFormat::Binary, &error)) << v.description();
        EXPECT_EQ(error.code(), ns::kPropertyListWriteInvalidError);
        EXPECT_FALSE(ns::isPropertyList(v));
    }
}

TEST(PropertyList, DamagedDataIsAnErrorNotACrash) {
    auto good = *ns::writePropertyList(sample(), ns::PropertyListFormat::Binary);
    std::vector<ns::Data> damaged = {
        {},
        ns::dataFromString("not a plist"),
        ns::dataFromString("<?xml version=\"1.0\"?><plist><dict><key>a</key>"),
        ns::dataFromString("bplist00"),
    };
    for (std::size_t cut : {9u, 40u, 100u}) damaged.emplace_back(good.begin(), good.begin() + cut);
    ns::Data flipped = good;
    flipped[flipped.size() - 2] ^= 0xff;  // the trailer's offset-table position
    damaged.push_back(flipped);
    for (const auto& d : damaged) {
        ns::Error error;
        EXPECT_FALSE(ns::readPropertyList(d, &error)) << d.size();
        EXPECT_EQ(error.code(), ns::kPropertyListReadCorruptError);
    }
}

TEST(KeyedArchiver, RoundTripsRecordsNestedRecordsAndListsOfRecords) {
    auto trip = PlistTestTrip::create();
    trip->setTitle("北京—上海");
    trip->mainLeg = PlistTestLeg::create();
    trip->mainLeg->flightNo = "CA1501";
    for (int i = 0; i < 3; ++i) {
        auto leg = PlistTestLeg::create();
        leg->flightNo = "MU51" + std::to_string(i);
        leg->stops = i;
        trip->legs.push_back(leg);
    }
    trip->contData = ns::dataFromString("archived");
    trip->created = ns::Date(500000000.5);
    trip->price = 1280.5;

    ns::Value root = ns::Value::dictionary({{"trip", ns::Value(trip)}, {"names", ns::Value::array({"a", "b"})}});
    auto data = ns::KeyedArchiver::archivedDataWithRootObject(root);
    ASSERT_TRUE(data);
    auto back = ns::KeyedUnarchiver::unarchiveObjectWithData(*data);
    ASSERT_TRUE(back);
    EXPECT_EQ((*back)["names"], ns::Value::array({"a", "b"}));
    auto t = (*back)["trip"].objectAs<PlistTestTrip>();
    ASSERT_TRUE(t);
    EXPECT_NE(t, trip);
    EXPECT_EQ(t->title(), "北京—上海");
    ASSERT_TRUE(t->mainLeg);
    EXPECT_EQ(t->mainLeg->flightNo, "CA1501");
    EXPECT_EQ(t->spareLeg, nullptr);
    ASSERT_EQ(t->legs.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(t->legs[i]->flightNo, "MU51" + std::to_string(i));
        EXPECT_EQ(t->legs[i]->stops, i);
    }
    EXPECT_EQ(t->contData, ns::dataFromString("archived"));
    EXPECT_EQ(t->created, ns::Date(500000000.5));
    EXPECT_EQ(t->price, 1280.5);

    // A list of records as the root, and a plain dictionary that has a "$class" key.
    auto list = ns::KeyedUnarchiver::unarchiveObjectWithData(*ns::KeyedArchiver::archivedDataWithRootObject(
        ns::Value(ns::Array{ns::Value(trip->legs[0]), ns::Value::null()})));
    ASSERT_TRUE(list);
    EXPECT_EQ((*list)[0].objectAs<PlistTestLeg>()->flightNo, "MU510");
    EXPECT_TRUE((*list)[1].isNull());
    ns::Value tricky = ns::Value::dictionary({{"$class", "PlistTestLeg"}, {"stops", 9}});
    EXPECT_EQ(ns::KeyedUnarchiver::unarchiveObjectWithData(*ns::KeyedArchiver::archivedDataWithRootObject(tricky)),
              tricky);
}

TEST(KeyedArchiver, UnknownClassesAndMalformedDataGiveNothing) {
    auto archive = [](ns::Value top) {
        return *ns::writePropertyList(
            ns::Value::dictionary({{"$archiver", "ZelKeyedArchiver"}, {"$version", 1}, {"$top", std::move(top)}}),
            ns::PropertyListFormat::Binary);
    };
    PlistTestLeg::classObject();
    EXPECT_TRUE(
        ns::KeyedUnarchiver::unarchiveObjectWithData(archive(ns::Value::dictionary({{"$class", "PlistTestLeg"}}))));
    const ns::Data bad[] = {
        archive(ns::Value::dictionary({{"$class", "NoSuchRecordClass"}})),
        archive(ns::Value::array({ns::Value::dictionary({{"$class", 5}})})),
        archive(ns::Value::dictionary({{"$class", "NSDictionary"}})),
        *ns::writePropertyList(ns::Value::dictionary({{"$top", 1}}), ns::PropertyListFormat::Binary),
        ns::dataFromString("garbage"),
        {},
    };
    for (const auto& d : bad) {
        ns::Error error;
        EXPECT_FALSE(ns::KeyedUnarchiver::unarchiveObjectWithData(d, &error));
        EXPECT_EQ(error.domain(), ns::kCocoaErrorDomain);
    }
}

}  // namespace plist_test
