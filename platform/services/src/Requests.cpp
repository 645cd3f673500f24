/*
 * Builds RPC messages and the parameter values that go into them, without touching a connection.
 * Callers nest the small value builders in a dictionary and wrap it with request, which fills in
 * the message fields. Optional inputs that are absent are left out of the dictionary, not sent as
 * null.
 */
#include "sdl/Requests.h"

#include "ns/Device.h"

namespace sdl {

RPCMessage request(std::string name, ns::Value parameters, long long correlationID, ns::Data bulkData) {
    RPCMessage m;
    m.type = RPCType::Request;
    m.name = std::move(name);
    // Anything but a dictionary, null included, becomes an empty dictionary, so parameters can be
    // read by key in every message built here.
    m.parameters = parameters.isDictionary() ? std::move(parameters) : ns::Value::emptyDictionary();
    m.correlationID = correlationID;
    m.bulkData = std::move(bulkData);
    return m;
}

RPCMessage registerAppInterface(const Registration& r) {
    auto device = ns::Device::current();
    ns::Value p = ns::Value::dictionary(
        {{"syncMsgVersion", ns::Value::dictionary({{"majorVersion", 1}, {"minorVersion", 0}})},
         {"deviceInfo", ns::Value::dictionary({{"hardware", device->model()},
                                               {"os", device->systemName()},
                                               {"osVersion", device->systemVersion()},
                                               {"carrier", ""}})},
         {"isMediaApplication", r.isMediaApplication}});
    if (r.appName) p.set("appName", *r.appName);
    // The two list values count as given only when they are arrays; any other kind of value is
    // skipped.
    if (r.ttsName.isArray()) p.set("ttsName", r.ttsName);
    if (r.vrSynonyms.isArray()) p.set("vrSynonyms", r.vrSynonyms);
    if (r.ngnMediaScreenAppName) p.set("ngnMediaScreenAppName", *r.ngnMediaScreenAppName);
    if (r.languageDesired) p.set("languageDesired", *r.languageDesired);
    if (r.hmiDisplayLanguageDesired) p.set("hmiDisplayLanguageDesired", *r.hmiDisplayLanguageDesired);
    if (r.appID) p.set("appID", *r.appID);
    // Registration has the fixed correlation ID 1, so other requests need different numbers for
    // their answers to be told apart.
    return request("RegisterAppInterface", std::move(p), 1);
}

ns::Value ttsChunks(const std::string& text) {
    return ns::Value::array({ns::Value::dictionary({{"text", text}, {"type", "TEXT"}})});
}

ns::Value image(const std::string& value, const std::string& imageType) {
    return ns::Value::dictionary({{"value", value}, {"imageType", imageType}});
}

ns::Value softButton(const std::optional<std::string>& text, const ns::Value& img, long long softButtonID) {
    const bool hasText = text && !text->empty();
    // The type follows what is present: an image with the text "Go" gives BOTH, an image with
    // empty or absent text gives IMAGE, and no image gives TEXT. Empty text is still sent as a
    // field, since only its absence leaves it out.
    ns::Value b = ns::Value::dictionary({{"type", !img.isDictionary() ? "TEXT" : hasText ? "BOTH" : "IMAGE"},
                                         {"softButtonID", softButtonID},
                                         {"isHighlighted", false},
                                         {"systemAction", "DEFAULT_ACTION"}});
    if (text) b.set("text", *text);
    if (img.isDictionary()) b.set("image", img);
    return b;
}

// The menu name is also the only voice command, so changing it changes what the driver can say.
ns::Value choice(const std::string& menuName, long long choiceID) {
    return ns::Value::dictionary(
        {{"choiceID", choiceID}, {"menuName", menuName}, {"vrCommands", ns::Value::array({menuName})}});
}

ns::Value showParameters(const std::string& field1, const std::string& field2, const std::optional<std::string>& field3,
                         const ns::Value& mediaTrack, const ns::Value& graphic, const ns::Value& softButtons) {
    ns::Value p = ns::Value::dictionary({{"mainField1", field1}, {"mainField2", field2}, {"alignment", "LEFT_ALIGNED"}});
    if (field3) p.set("mainField3", *field3);
    if (mediaTrack.isString()) p.set("mediaTrack", mediaTrack);
    if (graphic.isDictionary()) p.set("graphic", graphic);
    if (softButtons.isArray()) p.set("softButtons", softButtons);
    return p;
}

}  // namespace sdl
