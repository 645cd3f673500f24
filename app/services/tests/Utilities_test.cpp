/*
 * Checks the small helpers for text, dates, versions, identifiers, digests, coordinates and
 * addresses against fixed inputs and known answers. Most tests call a helper directly and compare
 * its result; the login test first needs the databases, a cached user and a saved client
 * identifier. Settings overrides and the calendar authorization status are shared by the whole
 * process, so the tests that change them put them back before they end. A new test that sets an
 * override has to do the same, or later tests will see it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "StartupBackend.h"
#include "app/services/CLLocation+Sino.h"
#include "app/services/CommonUtil.h"
#include "app/services/EKEventStore+zel.h"
#include "app/services/NSData+NSDataBase64Additions.h"
#include "app/services/NSData+md5hash.h"
#include "app/services/NSString+md5hash.h"
#include "app/services/NSString+qorinString.h"
#include "app/services/NSString+urlFileKey.h"
#include "app/services/NSString+util.h"
#include "app/services/NSURL+util.h"
#include "app/services/UIDevice+systemVersions.h"
#include "app/services/ZelUtil.h"
#include "app/storage/LocalDataManager.h"
#include "app/storage/ZelCache.h"
#include "ek/EventStore.h"
#include "ns/Settings.h"

namespace utilities_test {

// One input with the answers expected from three different emptiness checks. The optional keeps a
// missing text apart from an empty one.
struct TextCase {
    std::optional<std::string> text;
    bool nullOrEmpty;
    bool notValid;
    bool plainEmpty;
};

TEST(UtilitiesText, TableOfTextTests) {
    // The three checks nest: what plainEmpty accepts, nullOrEmpty accepts too, and notValid
    // accepts both plus the placeholders "--" and "待定". Matching is exact, so "NULL" in capitals
    // and a single space count as real text.
    const TextCase cases[] = {
        {std::nullopt, true, true, true}, {"", true, true, true},     {"null", true, true, false},
        {"(null)", true, true, false},    {"--", false, true, false}, {"待定", false, true, false},
        {"NULL", false, false, false},    {" ", false, false, false}, {"CA1234", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.value_or("<none>"));
        EXPECT_EQ(CommonUtil::isNullOrEmptyString(c.text), c.nullOrEmpty);
        EXPECT_EQ(CommonUtil::isNotValidString(c.text), c.notValid);
        EXPECT_EQ(util::isNullOrEmpty(c.text), c.plainEmpty);
    }
}

TEST(UtilitiesText, WeekdaysInChinese) {
    EXPECT_EQ(qorinString::weekFromDate("2016-05-09"), "周一");
    EXPECT_EQ(qorinString::weekFromDate("2016-05-14"), "周六");
    EXPECT_EQ(qorinString::weekFromDate("2016-05-15"), "周日");
    // An English locale must not change the weekday names, which stay Chinese.
    ns::Settings::shared()->setOverride("locale", "en_US");
    EXPECT_EQ(qorinString::weekFromDate("2016-05-11"), "周三");
    ns::Settings::shared()->clearOverrides();
    // Bad input gives no value instead of a guess. The first has the wrong separators; the second
    // has the right shape but names a day that does not exist, and it must not roll over to 1
    // March.
    EXPECT_EQ(qorinString::weekFromDate("2016/05/11"), std::nullopt);
    EXPECT_EQ(qorinString::weekFromDate("2016-02-30"), std::nullopt);
    EXPECT_EQ(qorinString::weekFromDate(""), std::nullopt);
}

TEST(UtilitiesDevice, VersionAndCalendarTests) {
    // 5.1 lies between the thresholds: at least 5.0, but below 6.0 and 7.0.
    ns::Settings::shared()->setOverride("systemVersion", "5.1");
    EXPECT_TRUE(systemVersions::support50LaterSDK());
    EXPECT_FALSE(systemVersions::support60LaterSDK());
    EXPECT_FALSE(ZelUtil::checkIOS7());
    // The store says Denied, yet under system version 5.1 the helper must answer 3 without regard
    // to it.
    ek::EventStore::setAuthorizationStatus(ek::EntityType::Event, ek::AuthorizationStatus::Denied);
    EXPECT_EQ(zel::zelAuthorizationStatusForEntityType(0), 3);  // granted before 6
    // The major version has two digits on purpose: compared as text, "10.3.1" would sort below
    // "7".
    ns::Settings::shared()->setOverride("systemVersion", "10.3.1");
    EXPECT_TRUE(ZelUtil::checkIOS7());
    EXPECT_TRUE(systemVersions::support70LaterSDK());
    // The same Denied status now shows through as 2, since the version is 6 or later.
    EXPECT_EQ(zel::zelAuthorizationStatusForEntityType(0), 2);
    ek::EventStore::setAuthorizationStatus(ek::EntityType::Event, ek::AuthorizationStatus::NotDetermined);
    ns::Settings::shared()->clearOverrides();
}

TEST(UtilitiesIdentifiers, UuidIsCanonicalUpperCase) {
    std::string a = ZelUtil::createUUID(), b = ZelUtil::createUUID();
    // 32 hex digits and 4 dashes make 36. The assertion stops the test here if the length is
    // wrong, before the fixed positions are checked.
    ASSERT_EQ(a.size(), 36u);
    EXPECT_NE(a, b);
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Dashes at these indexes split the text into groups of 8, 4, 4, 4 and 12 digits.
        if (i == 8 || i == 13 || i == 18 || i == 23)
            EXPECT_EQ(a[i], '-');
        else
            EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(a[i])) || (a[i] >= 'A' && a[i] <= 'F')) << a;
    }
}

TEST(UtilitiesIdentifiers, LoginNeedsBothIdentifiersLongerThanOne) {
    ASSERT_TRUE(startup_backend::installDatabases());
    auto user = UserInfo::create();
    user->sid = "SID-1";
    // The cache shares this object with the test: the later changes to user->sid take effect
    // without setting it again.
    ZelCache::sharedCache()->_setUserInfo(user);
    // The session identifier is long enough here, so the one-character client identifier alone
    // makes the login check fail.
    ASSERT_TRUE(LocalDataManager::saveClientID(std::string("C")));
    EXPECT_FALSE(ZelUtil::checkUserLogin());
    ASSERT_TRUE(LocalDataManager::saveClientID(std::string("CID-9")));
    EXPECT_TRUE(ZelUtil::checkUserLogin());
    // Now the client identifier is good and the session identifier fails, first with one character
    // and then with none.
    user->sid = "S";
    EXPECT_FALSE(ZelUtil::checkUserLogin());
    user->sid = std::nullopt;
    EXPECT_FALSE(ZelUtil::checkUserLogin());
}

TEST(UtilitiesImageKeys, SizeAndAddress) {
    EXPECT_EQ(urlFileKey::imageSize("abc_640_480").width, 640);
    // The name is split at underscores: the second part is the width, the third the height, and
    // anything after that is ignored.
    EXPECT_EQ(urlFileKey::imageSize("abc_640_480_x.jpg").height, 480);
    // With only one number there is no size at all: the width is 0 too, not 640.
    EXPECT_EQ(urlFileKey::imageSize("abc_640").width, 0);
    EXPECT_EQ(urlFileKey::imageSize("abc_640").height, 0);
    EXPECT_EQ(urlFileKey::imageSize("abc").width, 0);
    // Leading digits are enough, so "12x" reads as 12.
    EXPECT_EQ(urlFileKey::imageSize("a_12x_7").width, 12);
    ns::Settings::shared()->setOverride("api.imageFrontBaseURL", "http://img.test/front");
    EXPECT_EQ(urlFileKey::imageUrl("k_1_2"), "http://img.test/front/getImage?filekey=k_1_2");
    ns::Settings::shared()->clearOverrides();
    EXPECT_EQ(urlFileKey::imageFileKey("k_1_2"), "k_1_2");
}

TEST(UtilitiesDigests, Md5OfTextAndData) {
    // Empty input still has a digest of its own; it does not give an empty result.
    EXPECT_EQ(md5hash::md5Hash(std::string_view("")), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(md5hash::md5Hash(std::string_view("abc")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(md5hash::md5Hash(ns::dataFromString("abc")), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(UtilitiesDigests, Base64EncodingAndLines) {
    using namespace NSDataBase64Additions;
    // One, two and three bytes cover the possible endings: two padding signs, one, and none.
    EXPECT_EQ(base64Encoding(ns::dataFromString("f")), "Zg==");
    EXPECT_EQ(base64Encoding(ns::dataFromString("fo")), "Zm8=");
    EXPECT_EQ(base64Encoding(ns::dataFromString("foo")), "Zm9v");
    ns::Data long100(100, 0xab);
    // A line length of 0 means no line breaks.
    std::string noBreaks = base64EncodingWithLineLength(long100, 0);
    EXPECT_EQ(noBreaks.find('\n'), std::string::npos);
    std::string lines = base64EncodingWithLineLength(long100, 76);
    ASSERT_GT(lines.size(), 77u);
    // 100 bytes encode to 136 characters, so the first break comes after 76 of them, at index 76.
    EXPECT_EQ(lines.find('\n'), 76u);
    // 10 is not a multiple of 4: a line runs to 12.
    std::string tens = base64EncodingWithLineLength(ns::dataFromString("123456789"), 10);
    // Nine bytes encode to 12 characters, which fill one line exactly. The break is written after
    // a full line even when nothing follows it.
    EXPECT_EQ(tens, "MTIzNDU2Nzg5\n");
}

TEST(UtilitiesDigests, Base64DecodingIsLenientAndStopsAtPadding) {
    using namespace NSDataBase64Additions;
    EXPECT_EQ(ns::stringFromData(dataWithBase64EncodedString("Zm9v")), "foo");
    // Line breaks and spaces are skipped, even inside a group of four.
    EXPECT_EQ(ns::stringFromData(dataWithBase64EncodedString("Zm\n9v YmFy")), "foobar");
    // Decoding ends at the padding, so the valid group after it is dropped.
    EXPECT_EQ(ns::stringFromData(dataWithBase64EncodedString("Zg==Zm9v")), "f");
    EXPECT_EQ(ns::stringFromData(dataWithBase64EncodedString("Zm8=")), "fo");
    // Missing padding is accepted: three characters at the end still give two bytes.
    EXPECT_EQ(ns::stringFromData(dataWithBase64EncodedString("Zm8")), "fo");
    // Bytes outside ASCII are not skipped like white space: they empty the whole result, including
    // the valid "Zm9v" before them.
    EXPECT_TRUE(dataWithBase64EncodedString("Zm9v\xC3\xA9").empty());
    EXPECT_TRUE(dataWithBase64EncodedString(std::nullopt).empty());
}

struct CoordinateCase {
    double lat, lon;          // WGS-84
    double marsLat, marsLon;  // GCJ-02 as this transform gives it
};

TEST(UtilitiesLocation, EarthToMarsAtKnownPoints) {
    // Tian'anmen and the Oriental Pearl Tower; reference offsets of about
    // 0.0013 deg lat and 0.0062 deg lon in Beijing, 0.0020/0.0045 in Shanghai.
    const CoordinateCase cases[] = {
        {39.908722, 116.397499, 39.910126, 116.403741},
        {31.239690, 121.499763, 31.237708, 121.504270},
    };
    for (const auto& c : cases) {
        cl::Location earth(c.lat, c.lon);
        auto mars = Sino::locationMarsFromEarth(earth).coordinate();
        // 2e-4 degrees of latitude is about 22 m, far less than the shift itself, so returning the
        // input unchanged would fail. The Shanghai latitude goes down while the Beijing one goes
        // up, which also checks the sign.
        EXPECT_NEAR(mars.latitude, c.marsLat, 2e-4) << c.lat;
        EXPECT_NEAR(mars.longitude, c.marsLon, 2e-4) << c.lon;
    }
}

TEST(UtilitiesLocation, OutsideChinaOnlyBearPawOffsets) {
    // Each extra field has its own value, so one that is lost or swapped on the way shows up
    // below.
    cl::Location paris(cl::LocationCoordinate2DMake(48.8566, 2.3522), 35, 5, 8, 90, 1.5, ns::Date::now());
    auto mars = Sino::locationMarsFromEarth(paris);
    // Exact comparison is right here, because outside China the coordinate must pass through
    // untouched.
    EXPECT_EQ(mars.coordinate().latitude, 48.8566);
    EXPECT_EQ(mars.coordinate().longitude, 2.3522);
    EXPECT_EQ(mars.altitude(), 35);
    EXPECT_EQ(mars.horizontalAccuracy(), 5);
    EXPECT_EQ(mars.verticalAccuracy(), 8);
    EXPECT_EQ(mars.course(), 90);
    EXPECT_EQ(mars.speed(), 1.5);
    // This conversion has no such region check and moves a point in Paris as well.
    auto bear = Sino::locationBearPawFromMars(paris).coordinate();
    EXPECT_GT(std::fabs(bear.latitude - 48.8566), 1e-3);
    EXPECT_GT(std::fabs(bear.longitude - 2.3522), 1e-3);
    // The way back to earth coordinates returns an optional, empty for this point, so callers have
    // to check it before use.
    EXPECT_FALSE(Sino::locationEarthFromMars(paris).has_value());
}

TEST(UtilitiesLocation, BearPawRoundTripAndKnownOffset) {
    // GCJ-02 of Tian'anmen to BD-09: about +0.0063 lat and +0.0065 lon.
    cl::Location mars(39.910126, 116.403741);
    auto bear = Sino::locationBearPawFromMars(mars).coordinate();
    EXPECT_NEAR(bear.latitude, 39.916, 1e-3);
    EXPECT_NEAR(bear.longitude, 116.4102, 1e-3);
    auto back = Sino::marsFromBearPaw(bear);
    // The round trip need not be exact; 1e-5 degrees is about one metre.
    EXPECT_NEAR(back.latitude, 39.910126, 1e-5);
    EXPECT_NEAR(back.longitude, 116.403741, 1e-5);
}

TEST(UtilitiesUrl, ParameterDictionary) {
    ns::Value q = util::parameterDictonary("zel://open?a=1&b=x=y=z&a=2&c=%20#f=9", "?");
    // The later "a" wins. "b=x=y=z" is cut at every "=" and only the piece after the first is
    // kept, giving "x". By the same rule "c" gives "%20#f": nothing is percent-decoded, the "#"
    // does not end the query, and "=9" is lost.
    EXPECT_EQ(q["a"].asString(), "2");
    EXPECT_EQ(q["b"].asString(), "x");
    EXPECT_EQ(q["c"].asString(), "%20#f");
    ns::Value frag = util::parameterDictonary("http://h/p#t=1&u=&v#w=2", "#");
    EXPECT_EQ(frag["t"].asString(), "1");
    // "u=" keeps its key with an empty text, while "v" has no "=" of its own and gets no key.
    EXPECT_EQ(frag["u"].asString(), "");
    EXPECT_FALSE(frag.contains("v"));
    // A missing separator, an empty address and an empty separator each give an absent value, not
    // an empty dictionary.
    EXPECT_TRUE(util::parameterDictonary("http://h/p", "?").isAbsent());
    EXPECT_TRUE(util::parameterDictonary("", "?").isAbsent());
    EXPECT_TRUE(util::parameterDictonary("http://h/p?a=1", "").isAbsent());
}

}  // namespace utilities_test
