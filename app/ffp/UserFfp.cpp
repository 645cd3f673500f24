#include "app/ffp/UserFfp.h"

#include "app/services/CommonUtil.h"

ZEL_DEFINE_CLASS(UserFfp, [](auto& c) {
    using U = UserFfp;
    c.field("fid", &U::fid);
    c.field("ffpNum", &U::ffpNum);
    c.field("ffpAirline", &U::ffpAirline);
    c.field("ffpAirlineName", &U::ffpAirlineName);
    c.field("ffpDesc", &U::ffpDesc);
    c.field("ffpUserName", &U::ffpUserName);
    c.field("ffpMileage", &U::ffpMileage);
    c.field("upStageMileage", &U::upStageMileage);
    c.field("keepStageMileage", &U::keepStageMileage);
    c.field("upDate", &U::upDate);
    c.field("expireDate", &U::expireDate);
    c.field("ffpIOSPicUrl", &U::ffpIOSPicUrl);
    c.field("ffpTextColor", &U::ffpTextColor);
    c.field("supportUpdate", &U::supportUpdate);
    c.field("updateStatus", &U::updateStatus);
    c.field("ffpToUpStageMileage", &U::ffpToUpStageMileage);
    c.field("keepToUpStageMileage", &U::keepToUpStageMileage);
    c.field("processStep", &U::processStep);
    c.field("errorCode", &U::errorCode);
    c.field("errorMsg", &U::errorMsg);
    c.field("status", &U::status);
    c.field("ifNeedVeriCode", &U::ifNeedVeriCode);
    c.field("displayMsg", &U::displayMsg);
    c.field("clazz", &U::clazz);
    c.field("needEncryptFfpNum", &U::needEncryptFfpNum);
    c.field("needEncryptMileage", &U::needEncryptMileage);
    c.field("cardType", &U::cardType);
    c.field("ffpAirlineCode", &U::ffpAirlineCode);
    c.field("isNewVersion", &U::isNewVersion);
    c.field("isNewRefreshFFP", &U::isNewRefreshFFP);
})

UserFfpPtr UserFfp::createWithDict(const ns::Value& dict) {
    auto card = std::make_shared<UserFfp>();
    card->initWithDict(dict);
    return card;
}

void UserFfp::initWithDict(const ns::Value& d) {
    auto text = [&d](const char* key) { return d[key].isNil() ? std::string() : d[key].stringValue(); };
    fid = d["ffpId"].longLongValue();
    ffpNum = text("ffpNo");
    ffpAirline = text("ffpAirlineCode");
    ffpAirlineName = text("ffpAirlineName");
    ffpDesc = text("ffpDesc");
    ffpUserName = text("ffpUserName");
    // The printed form of the value: a missing one prints as "(null)".
    ffpMileage = d["ffpMileage"].isNil() ? std::string("(null)") : d["ffpMileage"].stringValue();
    if (!CommonUtil::isNullOrEmptyString(text("upStageMileage"))) upStageMileage = text("upStageMileage");
    if (!CommonUtil::isNullOrEmptyString(text("keepStageMileage"))) keepStageMileage = text("keepStageMileage");
    upDate = text("upDate");
    expireDate = text("expireDate");
    ffpIOSPicUrl = text("ffpIOSPicUrl");
    ffpTextColor = text("ffpTextColor");
    supportUpdate = d["supportUpdate"].integerValue();
    ffpToUpStageMileage = d["ffpToUpStageMileage"].floatValue();
    keepToUpStageMileage = d["keepToUpStageMileage"].floatValue();
    processStep = text("processStep");
    errorCode = text("errorCode");
    errorMsg = text("errorMsg");
    status = d["status"].integerValue();
    ifNeedVeriCode = d["ifNeedVeriCode"].boolValue();
    displayMsg = text("displayMsg");
    clazz = d["clazz"].integerValue();
    needEncryptFfpNum = d["needEnFfpNo"].integerValue();
    needEncryptMileage = d["needEnMileage"].integerValue();
    cardType = text("cardType");
    ffpAirlineCode = ffpAirline;
    isNewVersion = text("isNewVersion");
    isNewRefreshFFP = text("isNewRefreshFFP");
}

bool UserFfp::opensNewerPage() const { return ns::Value(isNewVersion).intValue() == 1; }
