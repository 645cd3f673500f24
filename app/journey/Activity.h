#pragma once
// One trip (activity) as the activity table keeps it: for a flight, one
// coupon of a ticket, with the server's whole trip record archived in
// contData. A new record has every text and the bytes empty, every number 0.

#include <string>

#include "ns/Data.h"
#include "ns/Object.h"

class Activity : public ns::Object {
    ZEL_OBJECT(Activity, ns::Object)
public:
    long long ID = 0;       // the server's trip id
    long long actType = 0;  // flight, hotel, train, meeting, other
    std::string flightDate;
    std::string depTime;
    std::string arrTime;
    long long startTime = 0;
    long long endTime = 0;
    long long createTime = 0;
    long long modifyTime = 0;
    ns::Data contData;  // the archived server trip record
    std::string unifyUUID;
    std::string tktNum;  // ticket number
    std::string status;  // coupon status, such as "OPEN FOR USE"
    long long couponID = 0;
    long long infoType = 0;
    long long idType = 0;
    std::string flightNo;
    std::string startPlace;
    std::string endPlace;
    std::string statInfo;
    long long location = 0;  // 1: the calendar export takes the trip
    std::string airline;
    long long calEvent = 0;  // 1 once a calendar event exists
};
