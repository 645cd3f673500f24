#include "app/profile/UserTwitterInfo.h"

ZEL_DEFINE_CLASS(UserTwitterInfo, [](auto& c) {
    c.field("twitterType", &UserTwitterInfo::twitterType);
    c.field("twitterKey", &UserTwitterInfo::twitterKey);
    c.field("twitterPwd", &UserTwitterInfo::twitterPwd);
    c.field("twitterPeriod", &UserTwitterInfo::twitterPeriod);
    c.field("twitterID", &UserTwitterInfo::twitterID);
})

void UserTwitterInfo::initWithDict(const ns::Value& dict) {
    twitterID = dict["ptwitterid"].stringValue();
    twitterType = dict["ptype"].longLongValue();
    twitterKey = dict["pkey"].stringValue();
    twitterPwd = dict["ppwd"].stringValue();
    twitterPeriod = dict["period"].stringValue();
}

ns::Value UserTwitterInfo::dictionary() const {
    return ns::Value::dictionary({{"ptwitterid", twitterID},
                                  {"ptype", twitterType},
                                  {"pkey", twitterKey},
                                  {"ppwd", twitterPwd},
                                  {"period", twitterPeriod}});
}
