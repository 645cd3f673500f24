/*
 * Loads the questions page content and turns the reply into a fresh model for the delegate. The
 * requesting model only carries the call and is not filled itself.
 */
#include "app/checkin/CheckInHomeModel.h"

#include <cstdio>

#include "ZelCore/Models/ServerReply.h"
#include "app/checkin/CheckinCalls.h"
#include "app/checkin/PassengerInfo.h"
#include "ns/Log.h"

ZEL_DEFINE_CLASS(CheckInHomeModel)

std::shared_ptr<CheckInHomeModel> CheckInHomeModel::createWithDic(const ns::Value& dic) {
    auto m = create();
    // Pairs each text member with its reply key, so a further text needs one row here and no other
    // parsing code.
    const std::pair<std::optional<std::string> CheckInHomeModel::*, const char*> texts[] = {
        {&CheckInHomeModel::question1, "question1"},     {&CheckInHomeModel::question2, "question2"},
        {&CheckInHomeModel::question3, "question3"},     {&CheckInHomeModel::answer1, "answer1"},
        {&CheckInHomeModel::answer2, "answer2"},         {&CheckInHomeModel::answer3, "answer3"},
        {&CheckInHomeModel::noticelink1, "noticelink1"}, {&CheckInHomeModel::noticelink2, "noticelink2"}};
    for (const auto& [field, key] : texts) (*m).*field = PassengerInfo::text(dic[key]);
    if (dic["imgs"].isArray())
        for (const auto& url : dic["imgs"].asArray())
            if (url.isString()) m->imgs.push_back(url.stringValue());
    m->showOverLay = dic["showOverLay"].boolValue() ? "1" : "0";
    return m;
}

// The callback holds the model weakly: the caller must keep it alive, or the reply is dropped. A
// failed reply or network error never reaches the delegate.
void CheckInHomeModel::checkInModelRequest() {
    std::weak_ptr<CheckInHomeModel> weak = self<CheckInHomeModel>();
    postWithAPI(
        checkinCalls::api(checkinCalls::kQuestionHome), ns::Value::emptyDictionary(),
        [weak](const ns::Value& reply) {
            auto s = weak.lock();
            const ServerReply r(reply);
            if (!s || !r.succeeded()) return;
            if (auto d = s->delegate()) d->checkInHomeModelRequestSuccess(createWithDic(r.success()));
        },
        nullptr, [] { ns::logDebug("行程统计--网络异常\n"); });
}
