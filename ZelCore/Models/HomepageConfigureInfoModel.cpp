/*
 * Fills the home page configuration from a reply's data and builds the layouts that stand in when
 * there is no usable one. The helpers in homepage_configure_detail put services and sections
 * together as values, and the whole layout is then written out as JSON text. Server text and
 * built-in text thus take one path: initWithData parses either and makes a TemplateLayoutModel for
 * each section, up to a limit. It also sets the trip, the future-trip flag and the trip's item
 * list; the flag depends on the trip, so the trip is built first.
 */
#include "ZelCore/Models/HomepageConfigureInfoModel.h"

#include <optional>
#include <string>
#include <string_view>

#include "ZelCore/Models/ReplyValues.h"
#include "ZelCore/Models/TemplateLayoutModel.h"
#include "ZelCore/Models/TravelInfo.h"
#include "ns/Json.h"
#include "ns/Settings.h"

ZEL_DEFINE_CLASS(HomepageConfigureInfoModel, [](auto& c) {
    c.property("isHaveFutureTrip", &HomepageConfigureInfoModel::isHaveFutureTrip,
               &HomepageConfigureInfoModel::setIsHaveFutureTrip);
    c.property("haveUnreadMsg", &HomepageConfigureInfoModel::haveUnreadMsg,
               &HomepageConfigureInfoModel::setHaveUnreadMsg);
    c.property("travelInfo", &HomepageConfigureInfoModel::travelInfo, &HomepageConfigureInfoModel::setTravelInfo);
    c.property("layoutList", &HomepageConfigureInfoModel::layoutList, &HomepageConfigureInfoModel::setLayoutList);
    c.property("travelFunctionArray", &HomepageConfigureInfoModel::travelFunctionArray,
               &HomepageConfigureInfoModel::setTravelFunctionArray);
})

namespace homepage_configure_detail {

// The host setting is read on each call and joined to the path as it stands, with no separator
// added. The paths given here all start with a slash.
ns::Value image(std::string_view path) {
    return ns::Value(ns::Settings::shared()->string("api.imageHost") + std::string(path));
}

// Same join as image(), but with the web host; the im, in and io pictures of exchangeCentre() use
// it.
ns::Value webImage(std::string_view path) {
    return ns::Value(ns::Settings::shared()->string("api.webHost") + std::string(path));
}

// One entry of a section's serviceList. The texts, pictures and target page go under tdata, whose
// set of keys differs from service to service.
ns::Value service(long serviceId, long templateId, long ranking, ns::Value tdata) {
    return ns::Value::dictionary({{"resultCode", 0},
                                  {"serviceId", serviceId},
                                  {"templateId", templateId},
                                  {"ranking", ranking},
                                  {"tdata", std::move(tdata)}});
}

// size is passed in and not counted, so it has to be kept equal to the number of services by hand:
// the pair sections pass 2 with two services, the others 1 with one.
ns::Value section(long size, long category, long ranking, ns::Array services) {
    return ns::Value::dictionary(
        {{"serviceList", std::move(services)}, {"size", size}, {"category", category}, {"ranking", ranking}});
}

// Gives text and not a value because initWithData expects templateService as a JSON string.
std::string layoutText(ns::Array sections) {
    return ns::json::write(
        ns::Value::dictionary({{"layoutList", std::move(sections)}, {"resultCode", 0}, {"pageId", 101003}}));
}

// The exchange centre closes all three built-in layouts. Its "pm" is a JSON
// object without a value, so the page it opens gets no parameters.
ns::Value exchangeCentre() {
    // Ranking 1 is the lowest among the built-in sections: the defaults run 9, 3, 2, 1 and the
    // replacement 3, 1.
    return section(1, 1, 1,
                   {service(7, 2, 5,
                            ns::Value::dictionary({{"ju", "110202"},
                                                   {"td", "2011旅豆"},
                                                   {"im", webImage("/activity/peas/qiya_164_126.jpg")},
                                                   {"in", webImage("/activity/peas/u1_164_126.png")},
                                                   {"io", webImage("/activity/peas/2011_164_126.png")},
                                                   {"jc", "110203"},
                                                   {"jb", "110203"},
                                                   {"title", "兑换中心"},
                                                   {"ia", image("/v1/tfs/T1tEATB4Eg1RCvBVdK")},
                                                   {"tb", "精美好礼，超值享受"},
                                                   {"tc", "只要旅豆够，不怕没处花"},
                                                   {"bu", "去兑换"},
                                                   {"ta", ""},
                                                   {"ja", "110203"},
                                                   {"pm", "{\"ju\":}"}}))});
}

// A function button of the defaults: title and label are the same text.
ns::Value function(long serviceId, long ranking, const char* title, const char* imagePath, const char* page) {
    return service(
        serviceId, 3, ranking,
        ns::Value::dictionary({{"title", title}, {"ia", image(imagePath)}, {"ju", page}, {"ta", title}, {"pm", "pm"}}));
}

// The first section of a default: an advertising slot.
ns::Value advert(const char* title, const char* page, const char* imagePath) {
    return section(
        1, 1, 9,
        {service(25, 6, 9,
                 ns::Value::dictionary({{"title", title}, {"ju", page}, {"pm", "pm"}, {"im", image(imagePath)}}))});
}

// The home shows about twenty sections; a reply with thousands froze it for minutes.
constexpr std::size_t kMaxSections = 100;
// Limit for the trip's itemList in initWithData.
constexpr std::size_t kMaxTripItems = 20;

// Used both to test for an empty layout and to walk it, so the two look at the same key.
const ns::Array& layoutListOf(const ns::Value& services) {
    const ns::Value& list = services["layoutList"];
    return list.asArray();
}

}  // namespace homepage_configure_detail

// One pair of services, then the exchange centre. Unlike the defaults it has no advert section.
std::string HomepageConfigureInfoModel::replacementTemplateService() {
    namespace d = homepage_configure_detail;
    return d::layoutText({
        d::section(2, 2, 3,
                   {d::service(1, 1, 9,
                               ns::Value::dictionary({{"tb", "快人一步"},
                                                      {"ia", d::image("/v1/tfs/T1LoETBQLv1RCvBVdK")},
                                                      {"ju", "104100"},
                                                      {"ta", "手机选座"},
                                                      {"pm", "pm"}})),
                    d::service(6, 1, 8,
                               ns::Value::dictionary({{"title", "延误猜一猜"},
                                                      {"ia", d::image("/v1/tfs/T1ypbTByCv1RCvBVdK")},
                                                      {"tb", "赚旅豆"},
                                                      {"ju", "110200"},
                                                      {"ta", "猜延误"},
                                                      {"pm", ""}}))}),
        d::exchangeCentre(),
    });
}

std::string HomepageConfigureInfoModel::defaultTemplateService(long type) {
    namespace d = homepage_configure_detail;
    // Type 1 gets an advert with an empty target page; any other value, for example 0 or 2, gets
    // one that names page 110300. The sections after the advert are the same for both.
    ns::Value advert = type == 1 ? d::advert("无行程广告位", "", "/v1/tfs/T1RZbTBTC_1RCvBVdK")
                                 : d::advert("未登录广告位", "110300", "/v3/vdt/H6XFOXA8ZB3SShXOdZ");
    return d::layoutText({
        std::move(advert),
        d::section(2, 2, 3,
                   {d::function(1, 9, "手机选座", "/v1/tfs/T1LoETBQLv1RCvBVdK", "104100"),
                    d::function(9, 8, "航班订阅", "/v1/tfs/T14.hTBbVT1RCvBVdK", "106200")}),
        d::section(2, 2, 2,
                   {d::function(10, 6, "机票搜索", "/v1/tfs/T1qZbTBgVv1RCvBVdK", "111000"),
                    d::function(12, 4, "机场概况", "/v1/tfs/T1ZZLTBXJ_1RCvBVdK", "103000")}),
        d::exchangeCentre(),
    });
}

std::shared_ptr<HomepageConfigureInfoModel> HomepageConfigureInfoModel::createWithData(const ns::Value& data) {
    auto m = create();
    m->initWithData(data);
    return m;
}

std::shared_ptr<HomepageConfigureInfoModel> HomepageConfigureInfoModel::createDefaultConfigureInfoModelWithType(
    long type) {
    auto m = create();
    m->initDefaultConfigureInfoModelWithType(type);
    return m;
}

void HomepageConfigureInfoModel::initWithData(const ns::Value& d) {
    namespace detail = homepage_configure_detail;
    setHaveUnreadMsg(d["haveUnreadMsg"].intValue());
    // Provisional: cleared again below if no trip can be built.
    setIsHaveFutureTrip(d["isHaveFutureTrip"].boolValue());

    // Text that is missing, not JSON or without sections gives the replacement layout.
    std::optional<ns::Value> services;
    // templateService is JSON text inside the data, so it needs a parse of its own. A value of
    // another kind leaves services empty.
    const ns::Value& text = d["templateService"];
    if (text.isString()) services = ns::json::parse(text.asString());
    // The empty optional is tested first, since the second test dereferences it.
    if (!services || detail::layoutListOf(*services).empty()) services = ns::json::parse(replacementTemplateService());
    std::vector<std::shared_ptr<TemplateLayoutModel>> layouts;
    for (const ns::Value& element : detail::layoutListOf(services.value_or(ns::Value()))) {
        // Tested before a model is made: of 250 sections the first 100 are built and the rest are
        // skipped.
        if (layouts.size() == detail::kMaxSections) break;
        layouts.push_back(TemplateLayoutModel::createWithData(element));
    }
    setLayoutList(std::move(layouts));

    setTravelInfo(TravelInfo::createWithData(d["tripFlightInfo"]));
    // Has to come after both setters: data with isHaveFutureTrip true but no usable tripFlightInfo
    // ends with the flag false.
    if (!travelInfo_) setIsHaveFutureTrip(false);
    ns::Value items = reply_values::asItComes(d["tripFlightInfo"]["itemList"]);
    // A value that is not an array passes unchanged, and so does an array of exactly 20. With 25
    // items, indexes 0 to 19 are copied and the last five are dropped.
    if (items.isArray() && items.count() > detail::kMaxTripItems) {
        ns::Value kept = ns::Value::emptyArray();
        for (std::size_t i = 0; i < detail::kMaxTripItems; ++i) kept.append(items[i]);
        items = std::move(kept);
    }
    setTravelFunctionArray(std::move(items));
}

// Feeds a dictionary made here through initWithData, so a default gets the same parsing and limits
// as server data. It carries no tripFlightInfo and no haveUnreadMsg.
void HomepageConfigureInfoModel::initDefaultConfigureInfoModelWithType(long type) {
    initWithData(
        ns::Value::dictionary({{"isHaveFutureTrip", false}, {"templateService", defaultTemplateService(type)}}));
}
