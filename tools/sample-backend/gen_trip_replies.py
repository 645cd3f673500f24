#!/usr/bin/env python3
"""Writes the sample replies that list a traveller's trips from the sample world
(tools/sample-backend/world.json) into resources/sample-replies/: my journeys'
sync (177) and trip detail (180), the older trip sync the watch and the car read
(176), the check-in journey list (206) and the check-in history (208). Each trip
is one record per reply, its facts named by placeholders ({{trip:xiaozhou.HU7601.seat}},
{{flight:HU7601.std|HH:mm}}) that the back end fills for the session asking, so a
check-in shows in every list. Run after changing the world's trips:
    python3 tools/sample-backend/gen_trip_replies.py
"""

import json

from sample_replies import FLIGHTS, OTHERS, SAMPLE, detail_of, envelope, number, pic, stat, traveller_cases, trips_of, write_replies

WEB = "{{base}}/web"


def layout(page, *blocks):
    return json.dumps({"pageId": page, "resultCode": 0, "layoutList": list(blocks)}, ensure_ascii=False)


def tile(sid, template, ranking, tdata):
    return {"resultCode": 0, "serviceId": sid, "templateId": template, "ranking": ranking, "tdata": tdata}


def block(category, ranking, *services):
    return {"size": len(services), "category": category, "ranking": ranking, "serviceList": list(services)}


# ---- my journeys (177) ----

def journey_services(trip):
    """The services under a trip of the list: check-in names the trip's own flight."""
    return layout("101101", block(2, 5,
        tile(31, 4, 9, {"title": "在线值机", "ia": pic("icon_checkin_66_66.png"), "ju": "104100",
                        "pm": json.dumps({"flightNo": trip.number}, ensure_ascii=False)}),
        tile(32, 4, 8, {"title": "行李额度", "ia": pic("icon_baggage_66_66.png"), "ju": "200200",
                        "pm": json.dumps({"url": WEB + "/baggage.html"}, ensure_ascii=False)}),
        tile(33, 4, 7, {"title": "机场概况", "ia": pic("icon_airport_66_66.png"), "ju": "103000", "pm": "pm"})))


def activity(trip):
    f = trip.f
    return {
        "activityInfo": {
            "activityId": trip.n("journey"), "isVisible": trip.n("visible"), "flightNo": trip.number,
            "deptCityCode": f["from"], "destCityCode": f["to"],
            "deptTerminal": trip.fl("fromTerminal"), "destTerminal": trip.fl("toTerminal"),
            "airlineCode": f["airline"], "deptCityName": f["fromCity"], "destCityName": f["toCity"],
            "std": trip.fl("std", "HH:mm"), "sta": trip.fl("sta", "HH:mm"),
            "deptFlightDate": trip.fl("date", "yyyy-MM-dd"), "coupon": trip.t("coupon"),
            "tktNo": trip.trip["ticket"], "tktStatus": trip.t("ticketStatus"), "tktStatusDesc": trip.t("ticketStatusText"),
            "flyKilo": trip.fl("distance"), "DI": "I" if trip.international else "D", "makeupFlag": "0",
        },
        "isFuture": trip.t("future"),
        "templateService": journey_services(trip),
    }


def changed_since(trip, record, param):
    """The record, only while the trip changed after the time stamp the request names."""
    return dict(record, _if="%s > {{param:%s}}" % (trip.t("changed", "ms"), param))


def journeys_data(who, listed):
    airlines = sorted({FLIGHTS[t["flight"]]["airline"] for t in who["trips"]})
    past = [FLIGHTS[t["flight"]] for t in who["trips"] if FLIGHTS[t["flight"]]["day"] < 0]
    count = lambda key: {v: sum(1 for f in past if f[key] == v) for v in sorted({f[key] for f in past})}
    return {
        "status": "1",
        "totalMileage": stat(who, "mileage") + "公里", "totalFlyTime": stat(who, "flyTime"),
        "totalFlyCount": stat(who, "flights") + "次",
        "airlineCodes": airlines, "years": ["{{now|yyyy}}"],
        "activityList": listed,
        "maxModifyTimeStamp": "{{traveller:%s.changed|ms}}" % who["login"],
        "minFlightTimeStamp": "{{today-21d16h|ms}}",
        "deptCountMap": count("fromCity"), "airlineCountMap": count("airline"),
        "desc": "您已飞行%s次，累计%s公里" % (stat(who, "flights"), stat(who, "mileage")),
        "descShare": "我在Zelvane已飞行%s公里，超过了85%%的旅客！" % stat(who, "mileage"),
        "percent": "85%",
    }


OLDER_PAGE = {"MU583-22d", "CA1831-40d"}


def journeys_cases(who, when):
    trips = trips_of(who)
    # The first page, and the trips that come with "more".
    first = [t for t in trips if t.id not in OLDER_PAGE]
    older = [t for t in trips if t.id in OLDER_PAGE]
    return [
        {"when": dict(when, **{"rparams.isPaging": "1", "rparams.direction": "2"}),
         "reply": envelope(journeys_data(who, [activity(t) for t in older]))},
        # The first page, or what changed since the device's last time stamp.
        {"when": dict(when, **{"rparams.isPaging": "1"}), "reply": envelope(journeys_data(who, [changed_since(t, activity(t), "maxModifyTimeStamp") for t in first]))},
        {"when": dict(when), "reply": envelope(journeys_data(who, [activity(t) for t in trips]))},
    ]


def journeys():
    return {"cases": traveller_cases(journeys_cases)}


# ---- a trip's detail (180) ----

def detail_services(trip, extra):
    """The services of a trip's detail: the trip in the air has its baggage, the airport, check-in and
    reviews; every other the airport and the verification."""
    airport = block(2, 8, tile(42, 1, 1, {"title": "机场概况", "ta": "机场概况", "ia": pic("icon_airport_66_66.png"),
                                          "ju": "103000", "pm": "pm"}))
    if not extra.get("baggageTile"):
        return layout("101101", airport, block(2, 6, tile(69, 1, 1, {
            "title": "验真服务", "ta": "验真服务", "ia": pic("icon_verifyservice_66_66.png"), "ju": "111100", "pm": "pm"})))
    baggage = block(1, 9, tile(41, 6, 1, {
        "title": "行李额度查询", "ta": "行李额度查询", "tb": trip.t("cabinName") + "托运 " + trip.t("baggage"),
        "ia": pic("icon_baggage_66_66.png"), "ju": "200200", "im": pic("banner_baggage_750_380.png"),
        "pm": json.dumps({"ju": {"url": WEB + "/baggage.html", "title": "行李额度"}}, ensure_ascii=False)}))
    services = block(2, 7,
        tile(43, 3, 1, {"title": "在线值机", "ta": "在线值机", "ia": pic("icon_checkin_66_66.png"), "ju": "104100",
                        "pm": json.dumps({"flightNo": trip.number}, ensure_ascii=False)}),
        tile(44, 3, 1, {"title": "航班点评", "ta": "航班点评", "ia": pic("icon_reviews_66_66.png"), "ju": "106001",
                        "pm": "pm"}))
    return layout("101101", baggage, airport, services)


def detail(trip):
    f = trip.f
    extra = detail_of(trip)
    name, code, age = extra["plane"]
    return {
        "activityInfo": {
            "activityId": trip.n("journey"), "tktNo": trip.trip["ticket"], "coupon": trip.t("coupon"),
            "tktStatus": trip.t("ticketStatus"), "tktStatusDesc": trip.t("ticketStatusText"),
            "combineTktNun": "", "intineryNo": "", "exchangeTo": "", "inexchangefor": "", "makeupFlag": "0",
            "vdataSource": "IBE", "originDatasource": "IBE",
            "createTime": "{{today-40d|yyyy-MM-dd HH:mm}}", "modifyTime": trip.t("changed", "yyyy-MM-dd HH:mm"),
            "isVisible": trip.t("visible"), "showLineNum": "0",
            "cnName": trip.t("passenger"), "surname": "ZHOU", "lastName": "ZHOU", "firstName": "XIAO",
            "certType": "NI", "certId": "1101**********1234", "certIdEncrypt": "", "travelerType": "ADT",
            "frequentFlyerNum": "", "frequentFlyerClass": "", "allianceClass": "",
            "airlineName": f["airlineName"], "airlineCode": f["airline"], "flightNo": trip.number,
            "opAirlineName": f["airlineName"], "opAirlineCode": f["airline"], "opFlightNo": trip.number,
            "deptCityCode": f["from"], "destCityCode": f["to"], "deptCityName": f["fromCity"], "destCityName": f["toCity"],
            "deptTerminal": trip.fl("fromTerminal"), "destTerminal": trip.fl("toTerminal"),
            "deptFlightDate": trip.fl("date", "yyyy-MM-dd"), "destFlightDate": trip.fl("arrivalDate", "yyyy-MM-dd"),
            "std": trip.fl("std", "HH:mm"), "sta": trip.fl("sta", "HH:mm"),
            "aircraft_c": name, "aircraft_j": code, "flyTime": trip.fl("flyTime"), "flyKilo": trip.fl("distance"),
            "stopCity": "", "stopCount": "0", "meal": extra["meal"],
            "tktFare": trip.t("fare"), "acfee": trip.t("airportFee"), "fuelTax": trip.t("fuelTax"), "currencyCode": "CNY",
            "cabin": trip.t("cabin"), "pnrB": "HX2K9P", "pnrC": "NQ7T4M",
            "issueTime": "{{today-40d|yyyy-MM-dd HH:mm}}", "issueOffice": "PEK999",
            "bookTime": "{{today-40d|yyyy-MM-dd HH:mm}}", "bookOffice": "PEK999",
            "notValidBefore": trip.fl("date", "yyyy-MM-dd"), "notValidAfter": trip.fl("date", "yyyy-MM-dd"),
            "seatNo": trip.t("seat", "--"), "bagPiece": extra["bag"][0], "bagWeight": extra["bag"][1],
            "bagPieceAllow": "1", "bagWeightAllow": trip.t("baggage"),
            "isMobileCheckin": 1, "checkinStatus": "AC", "bdgate": trip.fl("gate"),
            "boardingTime": trip.fl("boarding", "HH:mm"), "boardingNum": extra["boarding"],
            "isSecurityPassed": extra["passed"], "isBoarded": extra["passed"], "activityProgress": "3",
            "DI": "I" if trip.international else "D",
        },
        "flightStatus": {
            "flightNo": trip.number, "flightStatus": trip.fl("status"),
            "deptAirportName": f["fromAirport"], "destAirportName": f["toAirport"],
            "deptCityCode": f["from"], "destCityCode": f["to"], "deptAirportCode": f["from"], "destAirportCode": f["to"],
            "deptTerminal": trip.fl("fromTerminal"), "destTerminal": trip.fl("toTerminal"),
            "std": trip.fl("std", "HH:mm"), "sta": trip.fl("sta", "HH:mm"),
            "deptTimeZone": "+0800", "destTimeZone": "-0700" if trip.international else "+0800",
            "planeType": code, "planeAge": age,
            "distanceDesc": trip.fl("distance") + "公里", "flyTimeDesc": trip.fl("flyTime"),
            "flyDistanceDesc": trip.fl("distance") + "公里", "punctualityRate": trip.fl("punctuality"),
            "hostFlightDesc": "",
            "etdOrAtdTitle": trip.fl("departureTitle"), "etaOrAtaTitle": trip.fl("arrivalTitle"),
            "etdOrAtd": trip.fl("departure", "HH:mm"), "etaOrAta": trip.fl("arrival", "HH:mm"),
            "alreadyFlying": "{{#flight:%s.inTheAir}}" % trip.id,
        },
        "templateService": detail_services(trip, extra),
        "tktMonitorStatus": extra["monitor"],
    }


def details():
    cases = []
    for who in [SAMPLE] + OTHERS:
        mine = {} if who is SAMPLE else {"rparams._uid": who["uid"]}
        for trip in trips_of(who):
            cases.append({"when": dict(mine, **{"rparams.activityId": str(trip.trip["journey"])}),
                          "reply": envelope(detail(trip))})
    cases.append({"when": {"rparams.activityId": "0", "rparams.tktNo": ""},
                  "reply": envelope(None, 2001, "行程信息不完整，请稍后再试")})
    cases[-1]["reply"]["presp"]["pdata"] = None
    # A trip the traveller added by hand: the detail names what the request gives.
    cases.append({"reply": envelope({
        "activityInfo": {"activityId": "{{param:activityId}}", "tktNo": "{{param:tktNo}}", "coupon": "{{param:coupon}}",
                         "tktStatus": "USED/FLOWN", "tktStatusDesc": "已使用", "flightNo": "{{param:flightNo}}",
                         "deptCityCode": "{{param:deptCityCode}}", "destCityCode": "{{param:destCityCode}}",
                         "deptFlightDate": "{{param:flightDate}}", "showLineNum": "1", "makeupFlag": "0"},
        "flightStatus": {"flightNo": "{{param:flightNo}}", "flightStatus": "到达", "alreadyFlying": 1},
        "tktMonitorStatus": 2})})
    return {"cases": cases}


# ---- the older trip sync (176): the watch's trips and the car's ----

def older_record(trip):
    f = trip.f
    return {
        "pid": trip.n("journey"), "pacttype": 1, "pflytknum": trip.trip["ticket"], "pcoupon": trip.t("coupon"),
        "ptkstatus": trip.t("ticketStatus"), "pflynum": trip.number, "pflyname": f["airlineName"],
        "pflydate": trip.fl("date", "yyyy-MM-dd"), "pflybegtime": trip.fl("std", "HH:mm"),
        "pflyendtime": trip.fl("sta", "HH:mm"), "pbegaddress": f["from"], "pendaddress": f["to"],
        "pbegcity": f["fromCity"], "pendcity": f["toCity"],
        "pflybegterm": trip.fl("fromTerminal"), "pflyendterm": trip.fl("toTerminal"),
        "pcabin": trip.t("cabin"), "pflykilo": trip.fl("distance"),
        "pstarttime": "{{#flight:%s.std|ms}}" % trip.id, "pendtime": "{{#flight:%s.sta|ms}}" % trip.id,
        "pcreatetime": "{{#today-40d|ms}}", "pmodifytime": trip.n("changed", "ms"),
        "statInfo": trip.t("ticketStatusText"), "location": trip.n("future"),
    }


def older_data(who, records, enforce):
    return {"historyflag": "1", "enforceflag": enforce,
            "ptripstat": {"tripamount": stat(who, "flights"), "triptotaltime": stat(who, "minutes"),
                          "triptotalmileage": stat(who, "mileage"), "tripopenamount": stat(who, "openTrips")},
            "userAuthenConfig": 0 if who.get("verified") else 1, "authstatus": 1 if who.get("verified") else -1,
            "ptraveldata": records}


def older_cases(who, when):
    trips = trips_of(who)
    since = [changed_since(t, older_record(t), "rtimestamp") for t in trips]
    return [
        # Nothing stored yet: every trip, replacing what the device has.
        {"when": dict(when, **{"rparams.rtimestamp": "0"}), "reply": envelope(older_data(who, [older_record(t) for t in trips], "1"))},
        # What changed since the time stamp the device keeps.
        {"when": dict(when), "reply": envelope(older_data(who, since, "0"))},
    ]


def older():
    return {"cases": [{"when": {"rsid": None}, "reply": envelope({})}] + traveller_cases(older_cases)}


# ---- check-in: the identity form's journey list (206) and the history (208) ----

def checkin_journey(trip):
    f = trip.f
    record = {
        "airline": f["airline"], "airlineName": f["airlineName"], "deptCityName": f["fromCity"], "deptCode": f["from"],
        "destCityName": f["toCity"], "destCode": f["to"], "flightDate": trip.fl("date", "yyyy-MM-dd"),
        "fltno": trip.number, "passengerName": trip.t("passenger"), "tkStatus": trip.t("ticketStatus"),
        "tktNo": trip.trip["ticket"], "coupon": trip.t("coupon"),
        # Offered while the coupon is open or checked in.
        "_if": "%s != USED/FLOWN" % trip.t("ticketStatus"),
    }
    if trip.id == "HU7605":
        del record["coupon"]  # the list sometimes leaves the coupon out
    return record


def checkin_journeys():
    cases = [
        {"when": {"rparams.certNo": "110101199909099999"}, "reply": envelope({"s2cCheckinTravelInfo": []})},
        {"when": {"rparams.certNo": "ZZ"}, "reply": envelope(None, 2061, "行程查询失败")},
    ]
    listed = lambda who: [checkin_journey(t) for t in trips_of(who) if not t.past]
    return {"cases": cases + traveller_cases(
        lambda who, when: [{"when": when, "reply": envelope({"s2cCheckinTravelInfo": listed(who)})}])}


def history_record(trip, boarding):
    f = trip.f
    return {
        "certId": "{{traveller:%s.idNumber}}" % trip.who["login"], "certType": "0", "boardingNumber": boarding, "clazz": trip.t("cabin"),
        "coupon": trip.t("coupon"), "deptCode": f["from"], "destCode": f["to"], "flightDate": trip.fl("date", "yyyy-MM-dd"),
        "passengerName": trip.t("passenger"), "paSeatNum": trip.t("seat"), "surName": trip.who["name"][:1],
        "tktNum": trip.trip["ticket"], "flightNum": trip.number, "tktStatus": trip.t("ticketStatus"),
        "isEboardingPassSupport": "{{#trip:%s.%s.eboardingPass}}" % (trip.who["login"], trip.id),
        # A record while the coupon holds or held a seat.
        "_if": trip.t("seat"),
    }


def history():
    cases = [
        {"when": {"rsid": "SIDHISTORYEMPTY"}, "reply": envelope({"records": []})},
        {"when": {"rsid": "SIDHISTORYREFUSED"}, "reply": envelope(None, 2081, "选座记录查询失败，请稍后再试")},
    ]
    records = lambda who: [history_record(t, detail_of(t)["boarding"]) for t in trips_of(who)]
    return {"cases": cases + traveller_cases(
        lambda who, when: [{"when": when, "reply": envelope({"records": records(who)})}])}


# ---- the flights a traveller follows: the subscription list (70) and their statuses (71) ----

# Whom the sample traveller follows a flight for, by its subscription.
CONTACTS = {"CZ3101": [{"name": "周妈妈", "mobile": "13900139000", "subId": 7101},
                       {"name": "周爸爸", "mobile": "13700137000", "subId": 7102}]}


def followed_record(fid, sub):
    f = FLIGHTS[fid]
    fl = lambda field, pattern=None: "{{flight:%s.%s%s}}" % (fid, field, "|" + pattern if pattern else "")
    record = {"flightNo": number(f), "airlineCode": f["airline"], "airlineName": "",
              "deptFlightDate": fl("date", "yyyy-MM-dd"), "deptAirportCode": f["from"], "deptAirportName": f["fromAirport"],
              "deptTerminal": fl("fromTerminal"), "destAirportCode": f["to"], "destAirportName": f["toAirport"],
              "destTerminal": fl("toTerminal"), "std": fl("std", "HH:mm"), "sta": fl("sta", "HH:mm"),
              "flightStatusDesc": fl("status")}
    record.update(sub)
    return record


def followed_status(fid):
    f = FLIGHTS[fid]
    fl = lambda field, pattern=None: "{{flight:%s.%s%s}}" % (fid, field, "|" + pattern if pattern else "")
    status = {"pstatus": fl("status"), "pflycode": number(f), "pdate1": fl("date", "yyyy-MM-dd"),
              "pairport1": f["from"], "pairport2": f["to"],
              "pplantime1": fl("std", "HH:mm"), "pplantime2": fl("sta", "HH:mm")}
    # The estimates and actual times where the world gives the flight any.
    if any(f.get(t) for t in ("etd", "eta", "atd", "ata")) and not f.get("status"):
        status.update({"ptd": fl("etd", "HH:mm"), "pta": fl("eta", "HH:mm"),
                       "prealtime1": fl("atd", "HH:mm"), "prealtime2": fl("ata", "HH:mm")})
    return status


def subscriptions():
    cases = [
        {"when": {"rsid": None}, "reply": envelope({"result": -1}, 0, "请先登录")},
        {"when": {"rsid": "SID-EMPTY"}, "reply": envelope({"result": 1, "subForSelfList": [], "subForOtherList": []})},
        {"when": {"rsid": "SID-FAIL"}, "reply": envelope({"result": 0})},
    ]

    def followed(who, when):
        own = [followed_record(fid, {"subId": 7001 + i}) for i, fid in enumerate(who["followed"])]
        others = [followed_record(fid, {"subIds": [c["subId"] for c in CONTACTS[fid]], "contactInfoList": CONTACTS[fid]})
                  for fid in who["followedForOthers"]]
        return [{"when": when, "reply": envelope({"result": 1, "subForSelfList": own, "subForOtherList": others})}]
    return {"cases": cases + traveller_cases(followed)}


def statuses():
    """What the widget and the followed cards ask of the flights followed: their statuses."""
    listed = lambda who: [followed_status(fid) for fid in who["followed"] + who["followedForOthers"]]
    return {"cases": traveller_cases(lambda who, when: [{"when": when, "reply": envelope({"pcont": listed(who)})}])}


def main():
    write_replies({"API_MYJOURNEYNEW_SYNC": journeys(), "API_MYJOURNEYNEW_GETDETAIL": details(),
                   "API_MYJOURNEY_SYNC": older(), "API_CHECKIN_GETJOURNEY": checkin_journeys(),
                   "API_CHECKIN_GETCHECKINRECORD": history(), "API_FLIGHTSTATUS_SUBSCRIBELIST": subscriptions(),
                   "API_FLIGHTSTATUS_GETSTATUS": statuses()})


if __name__ == "__main__":
    main()
