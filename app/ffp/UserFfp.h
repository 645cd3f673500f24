#pragma once
// One frequent-flyer card, built from a card dictionary of the server. The
// screens hand the same object on (not a copy), so a screen that refreshes
// the card changes what its opener shows.
//
// Texts are "" when the dictionary lacks them, except the miles, which read
// "(null)" then, as the emptiness test of CommonUtil expects; integers,
// reals and flags read 0 or false.

#include <cstdint>
#include <memory>
#include <string>

#include "ns/Object.h"
#include "ns/Value.h"

class UserFfp : public ns::Object {
    ZEL_OBJECT(UserFfp, ns::Object)
public:
    static std::shared_ptr<UserFfp> createWithDict(const ns::Value& dict);
    virtual void initWithDict(const ns::Value& dict);

    // The card id written in decimal, as requests and the store name it.
    std::string fidText() const { return std::to_string(fid); }
    // isNewVersion read as an integer is 1: the newer card page.
    bool opensNewerPage() const;

    std::int64_t fid = 0;               // "ffpId"
    std::string ffpNum;                 // "ffpNo"
    std::string ffpAirline;             // "ffpAirlineCode"
    std::string ffpAirlineName;         // "ffpAirlineName"
    std::string ffpDesc;                // "ffpDesc"
    std::string ffpUserName;            // "ffpUserName"
    std::string ffpMileage = "(null)";  // "ffpMileage", a number in decimal
    std::string upStageMileage;         // "upStageMileage"
    std::string keepStageMileage;       // "keepStageMileage"
    std::string upDate;                 // "upDate"
    std::string expireDate;             // "expireDate"
    std::string ffpIOSPicUrl;           // "ffpIOSPicUrl"
    std::string ffpTextColor;           // "ffpTextColor", six hex digits
    long supportUpdate = 0;             // "supportUpdate"
    std::int32_t updateStatus = 0;      // not from the dictionary
    float ffpToUpStageMileage = 0;      // "ffpToUpStageMileage"
    float keepToUpStageMileage = 0;     // "keepToUpStageMileage"
    std::string processStep;            // "processStep"
    std::string errorCode;              // "errorCode"
    std::string errorMsg;               // "errorMsg"
    long status = 0;                    // "status" (FfpStatus.h)
    bool ifNeedVeriCode = false;        // "ifNeedVeriCode"
    std::string displayMsg;             // "displayMsg"
    long clazz = 0;                     // "clazz": 1 silver, 2 gold, 3 platinum
    long needEncryptFfpNum = 0;         // "needEnFfpNo": 1 hidden
    long needEncryptMileage = 0;        // "needEnMileage": 1 hidden
    std::string cardType;               // "cardType"
    std::string ffpAirlineCode;         // "ffpAirlineCode" again
    std::string isNewVersion;           // "isNewVersion"
    std::string isNewRefreshFFP;        // "isNewRefreshFFP"
};

using UserFfpPtr = std::shared_ptr<UserFfp>;

// A new screen of the class (one with setUserFfp), given the card.
template <class Screen>
std::shared_ptr<Screen> screenForCard(const UserFfpPtr& card) {
    auto screen = Screen::create();
    screen->setUserFfp(card);
    return screen;
}
