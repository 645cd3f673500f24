/*
 * Runs a single delayed server query about the user's community profile and logs the answer. A
 * screen calls willShowUserInfoFromController, a half-second timer leads to checkFirstUse, and the
 * reply arrives in serviceDidFinishLoad.
 */
#include "app/profile/UserInfoViewController.h"

#include <cstdio>

#include "ZelCore/Models/FirstUse.h"
#include "ZelCore/Network/CommunityService.h"
#include "app/services/ZelRequestHandler.h"
#include "app/storage/LocalDataManager.h"
#include "ns/Log.h"
#include "ns/Singleton.h"

ZEL_DEFINE_CLASS(UserInfoVIewController)

std::shared_ptr<UserInfoVIewController> UserInfoVIewController::sharedUserInfoController() {
    return ns::sharedInstance<UserInfoVIewController>([] { return UserInfoVIewController::create(); });
}

void UserInfoVIewController::willShowUserInfoFromController(const std::shared_ptr<ui::ViewController>& controller) {
    from_ = controller;
    // checked_ is set only once a user is logged in, so a call before login does not use up the
    // one query. The screen above is remembered on every call.
    if (checked_ || !LocalDataManager::getActiveUser()) return;
    checked_ = true;
    // The timer's block holds a weak reference, so a waiting timer does not keep this object
    // alive.
    std::weak_ptr<UserInfoVIewController> weak = self<UserInfoVIewController>();
    timer_ = ns::Timer::scheduledTimerWithTimeInterval(0.5, false, [weak](ns::Timer&) {
        if (auto s = weak.lock()) s->checkFirstUse();
    });
}

void UserInfoVIewController::checkFirstUse() {
    timer_.reset();
    ZelRequestHandler::invoke(ns::Value::dictionary({{"API", 301}, {"APIKey", "API_SNS_FIRST_USE"}}),
                              ns::Value::emptyDictionary(), self<UserInfoVIewController>(), 0);
}

void UserInfoVIewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    // A reply of another type makes one of the casts null, and nothing is logged.
    auto community = std::dynamic_pointer_cast<CommunityService>(service);
    auto response = community ? community->objectResponse() : nullptr;
    auto first = response ? std::dynamic_pointer_cast<FirstUse>(response->object()) : nullptr;
    if (first) ns::logDebug("community profile: exist %ld\n", long(first->exist()));
}
