/*
 * Interprets the server's replies to follow and cancel requests and keeps the local table of
 * followed flights in step. A row is built with recordFor before the request, and
 * recordFollowReply completes it with the server's id and inserts it. The cancel functions delete
 * rows by that same id. The local table is touched only after the reply has been accepted.
 */
#include "app/flightsearch/FlightFollowHelper.h"

#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "ZelCore/Models/ReplyValues.h"
#include "ZelCore/Models/ServerReply.h"
#include "app/storage/SubFlightStatusHelper.h"
#include "ns/Date.h"
#include "ns/DateFormatter.h"

// Any code not listed counts as a failure, including the 0 that recordFollowReply puts in when the
// reply has no usable code.
FlightFollowHelper::Result FlightFollowHelper::resultOfCode(long code) {
    switch (code) {
        case 1:
            return Result::Followed;
        case -2:
            return Result::Duplicate;
        case -3:
            return Result::DailyLimit;
        default:
            return Result::Failed;
    }
}

// Failed leaves the switch and shares the last return, so the function always yields a text.
std::string FlightFollowHelper::messageFor(Result result) {
    switch (result) {
        case Result::Followed:
            return "关注成功";
        case Result::Duplicate:
            return "对不起，航班动态重复订阅!";
        case Result::DailyLimit:
            return "您今天订阅的数量已经超过上限，请明天再试";
        case Result::Failed:
            break;
    }
    return "对不起，航班动态关注保存失败!";
}

// No value means there was no row or the reply itself did not succeed, and failureText can then
// supply the message. Otherwise the result tells what the server decided, and only Followed means
// that a row was stored.
std::optional<FlightFollowHelper::Result> FlightFollowHelper::recordFollowReply(
    const std::shared_ptr<SubFlightStatus>& row, const ns::Value& reply) {
    const ServerReply r(reply);
    if (!row || !r.succeeded()) return std::nullopt;
    const auto& pdata = r.success();
    auto result = resultOfCode(reply_values::code(pdata["result"]).value_or(0));
    if (result != Result::Followed) return result;
    long long subId = pdata["subId"].longLongValue();
    // The id may come under either key, and psubid is read only when subId gives 0. With no id at
    // all the follow counts as failed, because a later cancel could not find the row.
    if (subId == 0) subId = pdata["psubid"].longLongValue();
    if (subId == 0) return Result::Failed;
    // The caller's row is changed in place, and before the insert, so it carries the new id even
    // when the insert fails.
    row->subId = subId;
    row->subType = "1";
    const ns::DateFormatter formatter("yyyy-MM-dd HH:mm:ss");
    row->createTime = formatter.stringFromDate(ns::Date::now());
    SubFlightStatusHelper helper;
    if (!helper.insert(*row)) return Result::Failed;
    return Result::Followed;
}

std::string FlightFollowHelper::failureText(const ns::Value& reply) {
    return ServerReply(reply).message(messageFor(Result::Failed));
}

bool FlightFollowHelper::cancelSucceeded(const ns::Value& reply) {
    const ServerReply r(reply);
    if (!r.succeeded()) return false;
    // Only a result of 0 says yes: null, true or a code that is no number is no answer.
    return reply_values::code(r.success()["result"]) == 0;
}

bool FlightFollowHelper::recordCancelReply(long long subId, const ns::Value& reply) {
    return recordCancelReply(std::vector<long long>{subId}, reply);
}

// One reply covers the whole list: if it is refused, no row is deleted. An id of 0 means none was
// assigned and is skipped. True reports the server's consent, even for an empty list.
bool FlightFollowHelper::recordCancelReply(const std::vector<long long>& subIds, const ns::Value& reply) {
    if (!cancelSucceeded(reply)) return false;
    SubFlightStatusHelper helper;
    for (long long id : subIds)
        if (id != 0) helper.deleteBySubId(id);
    return true;
}

// Fills in everything known before the server answers, while subId and createTime wait for
// recordFollowReply. The airline is the first two characters of the number, so "MU5101" gives
// "MU", and a shorter number leaves it empty.
std::shared_ptr<SubFlightStatus> FlightFollowHelper::recordFor(const std::string& flightNo,
                                                               const std::string& flightDate,
                                                               const std::string& depTime, const std::string& arrTime,
                                                               const std::string& depCity, const std::string& arrCity,
                                                               const std::string& depTerm, const std::string& arrTerm,
                                                               const std::string& status) {
    auto r = SubFlightStatus::create();
    r->airline = flightNo.size() >= 2 ? flightNo.substr(0, 2) : std::string();
    r->flightNo = flightNo;
    r->flightDate = flightDate;
    r->depTime = depTime;
    r->arrTime = arrTime;
    r->depCity = depCity;
    r->arrCity = arrCity;
    r->depTerm = depTerm;
    r->arrTerm = arrTerm;
    r->flightStatus = status;
    r->subType = "1";
    r->entrance = "1";
    r->recvrole = "0";
    return r;
}

// All the arguments are strings, so a swapped pair would still compile. Keep the order the same as
// in the overload above.
std::shared_ptr<SubFlightStatus> FlightFollowHelper::recordFor(const FlightStatusInfoModel& f) {
    return recordFor(f.flightNo().stringValue(), f.deptFlightDate().stringValue(), f.std().stringValue(),
                     f.sta().stringValue(), f.deptCityCode().stringValue(), f.destCityCode().stringValue(),
                     f.deptTerminal().stringValue(), f.destTerminal().stringValue(), f.flightStatus().stringValue());
}
