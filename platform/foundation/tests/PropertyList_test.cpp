/*
 * Checks the property list reader and writer in XML and binary form, and the keyed archiver that
 * stores records as property lists. Values are written, read back and compared; malformed input is
 * built by hand and must yield an empty result with an error code. The binary cases assemble files
 * byte by byte through binaryPlist(), and the archiver cases wrap hand-made contents in an archive
 * envelope. The two record classes at the top serve the archiver tests, while sample() supplies
 * the value that the format tests share.
 */
#include "ns/PropertyList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "ValuePrinter.h"
#include "ns/Base64.h"
#include "ns/KeyedArchiver.h"
#include "ns/Object.h"

// Records for the keyed-archive round trip.
class PlistTestLeg : public ns::Object {
    ZEL_OBJECT(PlistTestLeg, ns::Object)
public:
    std::string flightNo;
    long stops = 0;
};

// Mixes plain fields with a title that is private and goes through its getter and setter, so a
// round trip has to use both kinds of table entry.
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

// Built afresh on each call, so no test can alter another's copy. The keys are deliberately
// unsorted, with "z" before "a" in the nested dictionary, so a writer that sorts them is noticed.
// The integers include both ends of the 64-bit range, and the bytes run across 0x7f and 0x80.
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
        // Filled in by the reader, which has to recognise the format from the data, as nothing in
        // the call tells it.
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
    // Every third entry is a string: 23334 strings and 46666 integers, with no two alike. Merging
    // equal objects therefore cannot bring the count back under 65536, and references need more
    // than two bytes.
    ns::Array many;
    for (int i = 0; i < 70000; ++i) many.push_back(i % 3 ? ns::Value(i) : ns::Value("s" + std::to_string(i)));
    big.set("many", ns::Value(std::move(many)));
    // The pairs sit on both sides of the one, two and four byte limits, for example 255 and 256.
    // The -1 checks that a negative number is not read back as a large positive one.
    big.set("widths", ns::Value::array({0, 255, 256, 65535, 65536, 4294967295LL, 4294967296LL, -1}));
    // The 70000 bytes alone push the offsets of whatever follows them past 65535.
    big.set("blob", ns::Value(ns::Data(70000, 0xab)));
    auto bigBack = ns::readPropertyList(*ns::writePropertyList(big, ns::PropertyListFormat::Binary));
    ASSERT_TRUE(bigBack);
    EXPECT_EQ(*bigBack, big);
    // The binary form keeps dates exactly, also before the reference date and
    // far from it; XML keeps the whole seconds toward the past.
    for (double t : {484563600.25, -86400.5, 1e-6, 787654321.123457, -1e-7, 1e10 + 0.5,
                     ns::Date::distantFuture().timeIntervalSinceReferenceDate(),
                     ns::Date::distantPast().timeIntervalSinceReferenceDate()}) {
        auto d = ns::writePropertyList(ns::Value(ns::Date(t)), ns::PropertyListFormat::Binary);
        ASSERT_TRUE(d);
        // Compared for exact equality, so not even the last bit of the double may change in the
        // binary form.
        EXPECT_EQ(ns::readPropertyList(*d)->asDate().timeIntervalSinceReferenceDate(), t);
        auto x = ns::writePropertyList(ns::Value(ns::Date(t)), ns::PropertyListFormat::XML);
        ASSERT_TRUE(x) << t;
        // floor() and truncation part ways before the reference date: -86400.5 must become -86401,
        // not -86400, and -1e-7 must become -1.
        EXPECT_EQ(ns::readPropertyList(*x)->asDate().timeIntervalSinceReferenceDate(), std::floor(t)) << t;
    }
    // XML holds only years 0000-9999.
    EXPECT_FALSE(ns::writePropertyList(ns::Value(ns::Date(1e12)), ns::PropertyListFormat::XML));
    std::string xml = ns::stringFromData(*ns::writePropertyList(sample(), ns::PropertyListFormat::XML));
    EXPECT_EQ(xml.rfind("<?xml", 0), 0u);
    // The text must appear as plain UTF-8, not as numeric character references.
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
    // The expected number is 16931 days of 86400 seconds plus 28800 seconds for eight o'clock,
    // which holds only if the trailing Z is taken as UTC.
    EXPECT_EQ((*v)["when"].asDate(), ns::Date::dateWithTimeIntervalSince1970(1462867200));
    EXPECT_EQ((*v)["blob"].asData(), ns::dataFromString("hello"));
    EXPECT_EQ((*v)["rate"], ns::Value(2.5));
    EXPECT_EQ((*v)["on"], ns::Value(true));
}

TEST(PropertyList, WritingRefusesWhatAPlistCannotHold) {
    auto object = PlistTestLeg::create();
    // Strings holding a NUL are built with an explicit length, since a plain literal would end at
    // the NUL and turn into a valid string. A refusal has to reach inside containers and apply to
    // keys as well as values.
    const ns::Value refused[] = {
        ns::Value::null(),
        ns::Value(),
        ns::Value::array({1, ns::Value::null()}),
        ns::Value::dictionary({{"leg", ns::Value(object)}}),
        ns::Value(std::string("a\0b", 3)),
        ns::Value::dictionary({{std::string("k\0", 2), 1}}),
        ns::Value("bad \xff UTF-8"),
        ns::Value::dictionary({{"\xc3", 1}}),
        ns::Value(ns::Date(std::nan(""))),
        ns::Value(ns::Date(INFINITY)),
    };
    for (const auto& v : refused) {
        ns::Error error;
        EXPECT_FALSE(ns::writePropertyList(v, ns::PropertyListFormat::Binary, &error)) << v.description();
        EXPECT_EQ(error.code(), ns::kPropertyListWriteInvalidError);
        // The check without writing has to agree with the writer about the same value.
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
    // The trailer sits at the end of a binary file, so each of these prefixes has lost it even
    // though the header is intact.
    for (std::size_t cut : {9u, 40u, 100u}) damaged.emplace_back(good.begin(), good.begin() + cut);
    ns::Data flipped = good;
    // The position is stored with its highest byte first, so this is the second lowest byte.
    // Flipping its bits always changes it and moves the position by a multiple of 256.
    flipped[flipped.size() - 2] ^= 0xff;  // the trailer's offset-table position
    damaged.push_back(flipped);
    for (const auto& d : damaged) {
        ns::Error error;
        EXPECT_FALSE(ns::readPropertyList(d, &error)) << d.size();
        EXPECT_EQ(error.code(), ns::kPropertyListReadCorruptError);
    }
}

// Copies by length, so NUL bytes inside a std::string are kept, which the binary trailer needs.
ns::Data bytes(std::string_view s) { return ns::Data(s.begin(), s.end()); }

// A binary plist with the given objects (offsets computed), 1-byte offsets
// and references, top object 0.
ns::Data binaryPlist(const std::vector<std::string>& objects) {
    std::string out = "bplist00";
    std::string table;
    // The offset is taken before the object is appended, so it points at the object's first byte.
    for (const auto& o : objects) table += char(out.size()), out += o;
    const std::size_t tableAt = out.size();
    out += table;
    std::string trailer(32, '\0');
    // Bytes 6 and 7 are the sizes of an offset and of a reference. Bytes 15 and 31 are the lowest
    // bytes of the object count and the table position. The index of the top object stays zero.
    trailer[6] = 1, trailer[7] = 1;
    trailer[15] = char(objects.size());
    trailer[31] = char(tableAt);
    return bytes(out + trailer);
}

TEST(PropertyList, HostileBinaryFilesAreDamagedNotFatal) {
    // Python's plistlib.dumps({'k': '\u00e9\x00'}, fmt=FMT_BINARY): U+0000 in a UTF-16 string.
    const ns::Data nulInUtf16 =
        *ns::base64Decode("YnBsaXN0MDDRAQJRa2IA6QAACAsNAAAAAAAAAQEAAAAAAAAAAwAAAAAAAAAAAAAAAAAAABI=");
    // The high half of a marker byte is the type and the low half a count: "\xd1\x01\x02" is a
    // dictionary of one pair, with its key in object 1 and its value in object 2. The literal
    // before "abc" is split because a, b and c are hex digits and would otherwise be read as part
    // of the escape.
    const ns::Data damaged[] = {
        nulInUtf16,
        binaryPlist({"\xd1\x01\x02", std::string("\x52k\0", 3), "\x10\x01"}),  // NUL in a key
        binaryPlist({"\x51\xe9"}),                                             // non-ASCII in an ASCII string
        binaryPlist({"\x61\xd8\x3d"}),                                         // a lone surrogate
        binaryPlist({"\x71\xff"}),                                             // invalid UTF-8
        binaryPlist({"\xa1\x00"}),                                             // an array holding itself
        binaryPlist({"\xa1\x01", "\xa1\x00"}),                                 // a longer cycle
        binaryPlist({"\xa1\x05"}),                                             // a reference past the table
        binaryPlist({"\xd2\x01\x01\x02\x02", "\x51k", "\x10\x01"}),            // one key object twice
        binaryPlist({"\xd1\x01\x01", "\x10\x01"}),                             // a key that is not a string
        binaryPlist({"\x5f\x10\xff"
                     "abc"}),                                       // a length past the end
        binaryPlist({"\x4f\x13\x7f\xff\xff\xff\xff\xff\xff\xff"}),  // a huge length
        binaryPlist({"\x33\x7f\xf0\x00\x00\x00\x00\x00\x00"}),      // an infinite date
        binaryPlist({"\x00"}),                                      // null
        binaryPlist({"\xc1\x00"}),                                  // a set
        binaryPlist({"\x19"}),                                      // an unknown marker
    };
    for (const auto& d : damaged) {
        ns::Error error;
        EXPECT_FALSE(ns::readPropertyList(d, &error)) << ns::base64Encode(d);
        EXPECT_EQ(error.code(), ns::kPropertyListReadCorruptError);
    }
    // One object referenced from many places is decoded once: 40 levels of
    // two references to the level below would be 2^40 values otherwise.
    std::vector<std::string> levels;
    // Object i is an array that refers twice to object i + 1, so object 0 is the bytes a2 01 01.
    // The string appended afterwards is object 40 and ends the chain.
    for (int i = 0; i < 40; ++i) levels.push_back(std::string("\xa2") + char(i + 1) + char(i + 1));
    levels.push_back("\x51x");
    auto wide = ns::readPropertyList(binaryPlist(levels));
    ASSERT_TRUE(wide);
    // Four steps down the value is still an array, and asking an array for a string key gives the
    // absent value.
    EXPECT_EQ((*wide)[0][1][0][1]["nope"], ns::Value());
    // A foreign file: plistlib's dictionary with a 16-byte integer (2^64-1
    // keeps its bits), a date, data, UTF-16 text and a real.
    auto foreign = ns::readPropertyList(
        *ns::base64Decode("YnBsaXN0MDDVAQIDBAUGDA0OD1FhU2JpZ1FkUXJRdaMHCAkQARAC0QoLUWJCeHkUAAAAAAAAAAD//////////"
                          "zNBwd7KkoAAACM/+AAAAAAAAGoA3ABuAO8"
                          "AYwBvAGQAZQAg2D3eAAgTFRkbHR8jJScqLC9ASVIAAAAAAAABAQAAAAAAAAAQAAAAAAAAAAAAAAAAAAAAZw=="));
    ASSERT_TRUE(foreign);
    // The 16-byte integer comes back as -1 because its low 64 bits are all ones, which is -1 as a
    // signed number.
    EXPECT_EQ(*foreign, ns::Value::dictionary({
                            {"a", ns::Value::array({1, 2, ns::Value::dictionary({{"b", ns::Value(bytes("xy"))}})})},
                            {"big", -1},
                            {"d", ns::Value(ns::Date::dateWithTimeIntervalSince1970(1577934245))},
                            {"r", 1.5},
                            {"u", "Ünïcode 😀"},
                        }));
}

TEST(PropertyList, HostileXmlIsDamagedNotFatal) {
    // Adds the header and the root element, so that a refusal comes from the body under test.
    auto doc = [](std::string body) {
        return bytes("<?xml version=\"1.0\"?><plist version=\"1.0\">" + body + "</plist>");
    };
    // The dates have the right shape but impossible parts, such as month 13 or hour 24, or lack
    // the time. The long integer exceeds 64 bits and 1e999 exceeds a double; both must be refused
    // rather than clamped. The structural cases break the pairing of keys and values, or give no
    // root value or two.
    const std::string refused[] = {
        "<date>2000-13-01T00:00:00Z</date>",
        "<date>2001-02-29T00:00:00Z</date>",
        "<date>2000-01-01T24:00:00Z</date>",
        "<date>2000-01-01</date>",
        "<date>yesterday</date>",
        "<string>a&#0;b</string>",
        "<string>\xff</string>",
        "<integer>12x</integer>",
        "<integer>99999999999999999999</integer>",
        "<real>1e999</real>",
        "<dict><key>a</key></dict>",
        "<dict><string>a</string></dict>",
        "<array><key>a</key></array>",
        "<dict><key>a</key><key>b</key><true/></dict>",
        "<string>a<b/></string>",
        "<array>text</array>",
        "<unknown/>",
        "<true/><true/>",
        "",
    };
    for (const auto& body : refused) {
        ns::Error error;
        EXPECT_FALSE(ns::readPropertyList(doc(body), &error)) << body;
        EXPECT_EQ(error.code(), ns::kPropertyListReadCorruptError);
    }
    // Entities declared by the document are refused (no expansion bombs).
    EXPECT_FALSE(
        ns::readPropertyList(bytes("<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY a \"aaaa\">]>"
                                   "<plist><string>&a;&a;</string></plist>")));
    // What XML can and cannot carry of a string.
    auto text = ns::readPropertyList(doc("<string>&lt;&amp;&#x4e2d;\r\n</string>"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->asString(), "<&中\n");
    // The carriage return survives only if the writer escapes it, because a raw one would be read
    // back as a line feed.
    auto roundTrip = ns::readPropertyList(*ns::writePropertyList(ns::Value("a\r\tb<>&"), ns::PropertyListFormat::XML));
    EXPECT_EQ(roundTrip, ns::Value("a\r\tb<>&"));
    // XML 1.0 has no way to write this control character, not even as a reference, while the
    // binary form stores it like any other.
    EXPECT_FALSE(ns::writePropertyList(ns::Value("bell \x07"), ns::PropertyListFormat::XML));
    EXPECT_TRUE(ns::writePropertyList(ns::Value("bell \x07"), ns::PropertyListFormat::Binary));
    // Reals that XML spells out.
    for (double d : {0.1, -2.5e-300, 1e300, double(INFINITY), -double(INFINITY)}) {
        auto back = ns::readPropertyList(*ns::writePropertyList(ns::Value(d), ns::PropertyListFormat::XML));
        EXPECT_EQ(back, ns::Value(d));
    }
    // NaN is unequal to itself, so it cannot go through the equality check in the loop above.
    EXPECT_TRUE(std::isnan(
        ns::readPropertyList(*ns::writePropertyList(ns::Value(NAN), ns::PropertyListFormat::XML))->doubleValue()));
    EXPECT_EQ(ns::readPropertyList(doc("<integer>0x10</integer>")), ns::Value(16));
    // The smallest 64-bit integer has a magnitude one above the largest, so reading the digits as
    // a positive signed number and negating afterwards would overflow.
    EXPECT_EQ(ns::readPropertyList(doc("<integer>-9223372036854775808</integer>")),
              ns::Value(std::numeric_limits<std::int64_t>::min()));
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
    // The half second shows that the archive keeps fractions, which the XML date format would
    // drop.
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
    // Unarchiving has to build a new record; getting the original pointer back would make the
    // field checks below meaningless.
    EXPECT_NE(t, trip);
    EXPECT_EQ(t->title(), "北京—上海");
    ASSERT_TRUE(t->mainLeg);
    EXPECT_EQ(t->mainLeg->flightNo, "CA1501");
    // A null record field must come back as null, not as an empty leg.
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
    // The key "$class" also marks records in an archive, so the archiver has to keep this
    // dictionary distinguishable. It must come back as a dictionary and not as a leg with nine
    // stops.
    ns::Value tricky = ns::Value::dictionary({{"$class", "PlistTestLeg"}, {"stops", 9}});
    EXPECT_EQ(ns::KeyedUnarchiver::unarchiveObjectWithData(*ns::KeyedArchiver::archivedDataWithRootObject(tricky)),
              tricky);
}

TEST(KeyedArchiver, UnknownClassesAndMalformedDataGiveNothing) {
    // Builds the envelope by hand around any top value, which allows contents that the archiver
    // itself would not produce.
    auto archive = [](ns::Value top) {
        return *ns::writePropertyList(
            ns::Value::dictionary({{"$archiver", "ZelKeyedArchiver"}, {"$version", 1}, {"$top", std::move(top)}}),
            ns::PropertyListFormat::Binary);
    };
    // Touches the class first, so that its name can be resolved while the archive is read.
    PlistTestLeg::classObject();
    // The accepted case shows that the envelope is valid, so the first three failures below are
    // due to their contents. It also shows that a record may leave out its fields.
    EXPECT_TRUE(
        ns::KeyedUnarchiver::unarchiveObjectWithData(archive(ns::Value::dictionary({{"$class", "PlistTestLeg"}}))));
    // In turn: a name no class has, a class entry that is not a string and sits inside a list, a
    // name that is not a record class, an envelope without its archiver and version keys, and two
    // inputs that are no property list.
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
        // The domain alone is compared, so these cases do not pin down which code each failure
        // reports.
        EXPECT_EQ(error.domain(), ns::kCocoaErrorDomain);
    }
}

}  // namespace plist_test
