#!/usr/bin/env python3
"""Writes the sample replies of the template home (224), the service list (225)
and the tool box (363) into resources/sample-replies/. The home configuration
carries its layout as JSON text inside the reply, which is easier to keep right
here than by hand. Dates are the back end's templates, relative to the day it
answers; the sample traveller's coming trip and statistics are the sample
world's (tools/sample-backend/world.json), named by placeholders that the back
end fills for the session asking. Run:  python3 tools/sample-backend/gen_home_replies.py
"""

import json

from sample_replies import FLIGHTS, OTHERS, SAMPLE, coming_trip, detail_of, envelope, number, pic, stat, traveller_cases, write_replies


def icon(what):
    return pic("icon_" + what + "_66_66.png")


HEAD = pic("head_120_120.png")
SUN = pic("weather_sunny_64_64.png")
WEB = "{{base}}/web"


def pm(**members):
    return json.dumps(members, ensure_ascii=False)


def service(sid, template, tdata, ranking=5):
    return {"resultCode": 0, "serviceId": sid, "templateId": template, "ranking": ranking, "tdata": tdata}


def block(*services, ranking=5):
    return {"size": len(services), "category": len(services), "ranking": ranking, "serviceList": list(services)}


def layout(*blocks):
    return json.dumps({"pageId": 101003, "resultCode": 0, "layoutList": list(blocks)}, ensure_ascii=False)


# Every template the home shows, in the order of the default reply.
# The advert belongs to no season: the sample world is any day of the year.
ADVERT = block(service(26, 6, {"title": "说走就走", "ju": "200200", "im": pic("banner_getaway_750_380.png"),
                                "pm": pm(ju={"url": WEB + "/activity/getaway.html", "title": "说走就走"})}), ranking=9)
TILES1 = block(service(1, 1, {"ta": "手机选座", "tb": "快人一步", "ia": icon("seat"), "ju": "104100", "pm": "pm"}),
               service(6, 1, {"ta": "猜延误", "tb": "赚旅豆", "ia": icon("guessdelay"), "ju": "110200", "pm": ""}))
TILES3 = block(service(10, 3, {"title": "机票搜索", "ta": "机票搜索", "ia": icon("ticketsearch"), "ju": "111000", "pm": "pm"}),
               service(12, 3, {"title": "机场概况", "ta": "机场概况", "ia": icon("airport"), "ju": "103000", "pm": "pm"}))
EXCHANGE = block(service(7, 2, {"title": "兑换中心", "ta": "", "tb": "精美好礼，超值享受", "tc": "只要旅豆够，不怕没处花",
                                "bu": "去兑换", "ia": icon("exchange"), "ju": "110202", "pm": "pm"}))
def services(trip):
    """The services of the coming trip."""
    return block(service(31, 4, {"title": "可享服务", "ta": "更多", "ia": icon("services"),
                                 "im": pic("banner_services_572_140.png"), "ju": "100001", "ja": "100001",
                                 "pm": pm(ju={"flightNo": trip.number, "deptFlightDate": trip.fl("date", "yyyy-MM-dd")}
                                          if trip else {})}))


# Without a session the services name no one's trip.
SERVICES_LOGGED_OUT = services(None)
NOTICE = block(service(32, 7, {"title": "出行提示", "ia": icon("notice"), "ju": "200200",
                               "tb": "首都机场T3航站楼{{today+2d|M月d日}}起部分安检通道调整，请预留充足时间。",
                               "pm": pm(ju={"url": WEB + "/notice/t3.html", "title": "出行提示"})}))


def checkin(trip):
    """The coming trip's check-in: open, or checked in."""
    return block(service(33, 8, {"title": "值机选座", "ta": trip.number, "ia": icon("checkin"), "ju": "104100",
                                 "tb": "在线值机已开放", "bu": "去值机", "ja": "104100",
                                 "tc": "选一个靠窗的座位", "bv": "选座位", "jb": "104100",
                                 "pm": pm(ja={"flightNo": trip.number}, jb={"flightNo": trip.number})}))


def checked_in(trip):
    return block(service(33, 8, {"title": "值机选座", "ta": trip.number, "ia": icon("checkin"), "ju": "104100",
                                 "tb": "已值机 座位" + trip.t("seat"), "bu": "登机牌", "ja": "104300",
                                 "tc": "登机口 " + trip.fl("gate"), "bv": "值机记录", "jb": "104300",
                                 "pm": pm(ja={"flightNo": trip.number}, jb={"flightNo": trip.number})}))


# The weather where the coming trip goes.
def weather(trip):
    to = "{{airport:%s.weather}}" % trip.f["to"]
    return block(service(34, 9, {"title": "目的地天气", "ta": trip.f["toCity"], "ia": icon("weather"),
                                 "im": pic("weather_cloudy_64_64.png"), "ju": "103000",
                                 "tb": "%s {{airport:%s.temperature}}℃" % (to, trip.f["to"]), "tc": "东风 2级",
                                 "td": "适宜出行", "ja": "103000", "pm": pm(ja={"airportCode": trip.f["to"]})}))


PICTURES2 = block(service(35, 10, {"title": "机场服务", "ta": "全部", "ia": icon("airport"), "ju": "103000",
                                   "im": pic("lounge_320_240.png"), "in": pic("parking_320_240.png"),
                                   "tb": "贵宾休息室", "tc": "停车预约",
                                   "ja": "200200", "jb": "200200",
                                   "pm": pm(ja={"url": WEB + "/vip.html", "title": "贵宾休息室"},
                                            jb={"url": WEB + "/parking.html", "title": "停车预约"})}))
PICTURES3 = block(service(36, 11, {"title": "旅豆兑换", "ta": "去看看", "ia": icon("exchange"), "ju": "110202",
                                   "im": pic("luggagetag_200_100.png"), "in": pic("pillow_240_180.png"),
                                   "io": pic("powerbank_300_200.png"), "tb": "行李牌", "tc": "颈枕", "td": "充电宝",
                                   "ja": "110204", "jb": "110204", "jc": "110205",
                                   "pm": pm(ja={"presentId": "1"}, jb={"presentId": "2"}, jc={"goodsId": "3"})}))
# The airlines' short names, as a card's tier reads: 国航金卡.
AIRLINES = {"CA": "国航", "MU": "东航", "CZ": "南航", "HU": "海航", "ZH": "深航"}


def member(who):
    """The traveller's cards (tools/sample-backend/SampleCards.h): their count and the first; 查看 opens them."""
    cards = who["cards"]
    if not cards:
        first = "添加常客卡，累积里程"
    else:
        c = cards[0]
        first = AIRLINES.get(c["airline"], c["airline"]) + c.get("level", "常客卡")
        if "mileage" in c:
            first += " · 里程 {:,}".format(c["mileage"])
    return block(service(37, 12, {"title": "常旅客", "ta": "{{traveller:me.cards}}张卡", "ia": icon("member"),
                                  "ju": "110502", "tb": first, "bu": "查看", "pm": "pm"}))


# A traveller who has not logged in: no one's cards.
MEMBER_LOGGED_OUT = block(service(37, 12, {"title": "常旅客", "ta": "", "ia": icon("member"), "ju": "110502",
                                           "tb": "登录后查看您的常客卡", "bu": "查看", "pm": "pm"}))
# The traveller's year as the ranking page (113000) and my journeys' totals tell it.
STATS = block(service(39, 16, {"title": "出行统计", "ta": "{{today|yyyy}}年", "ia": icon("statistics"), "ju": "113000",
                               "tb": "今年已飞行 {{traveller:me.flights}} 次", "tc": "累计 {{traveller:me.mileage}} 公里",
                               "pm": "pm"}))
TILES17 = block(service(40, 17, {"ta": "值机记录", "tb": "已办理 {{traveller:me.checkins}} 次", "ia": icon("checkinrecord"),
                                 "ju": "104300", "pm": "pm"}),
                service(41, 17, {"ta": "行程验真", "tb": "防范假票", "ia": icon("tripverify"), "ju": "116000", "pm": "pm"}))
TILES17_LOGGED_OUT = block(service(40, 17, {"ta": "值机记录", "tb": "登录后查看", "ia": icon("checkinrecord"),
                                            "ju": "104300", "pm": "pm"}),
                           service(41, 17, {"ta": "行程验真", "tb": "防范假票", "ia": icon("tripverify"), "ju": "116000",
                                            "pm": "pm"}))
BEANS = block(service(46, 17, {"ta": "旅豆中心", "tb": "我的旅豆", "ia": icon("beans"), "ju": "110201", "pm": "pm"}))
CARD18 = block(service(42, 18, {"ta": "假期出行指南", "tb": "热门航线余票早知道", "tc": "{{today+10d|M月d日}}前预订享优惠",
                                "ju": "200200", "pm": pm(ju={"url": WEB + "/guide.html", "title": "出行指南"})}))
CARD19 = block(service(43, 19, {"ta": "邀请好友", "tb": "每邀请一位得 200 旅豆", "ju": "110300", "pm": "pm"}))
MILES = block(service(44, 20, {"ta": "您", "tb": "{{today|yyyy}}年", "tc": "的飞行里程", "td": "已飞行", "tg": "",
                               "te": "{{traveller:me.mileage}}", "tf": "公里", "ju": "113000", "pm": "pm"}))
POSTER = block(service(45, 5, {"ia": pic("banner_poster_750_680.png"), "ju": "200200",
                               "pm": pm(ju={"url": WEB + "/poster.html", "title": "活动"})}))
ARRIVAL = block(service(50, 22, {"ia": "1", "ta": "MU5101", "tb": "{{today|M月d日}}",
                                 "tc": "{{airport:PEK.temperature}}", "td": "℃",
                                 "ib": SUN, "te": "北京首都", "tf": "{{airport:PEK.weather}}", "tg": "行李转盘", "th": "出租车",
                                 "ti": "机场快轨", "tj": "26号", "tk": "约10分钟", "tl": "T2 站",
                                 "tm": "欢迎来到北京", "tn": "接机服务", "to": "预约专车接送", "im": pic("arrival_beijing_750_506.png"),
                                 "ju": "103000", "ja": "200200",
                                 "pm": pm(ju={"airportCode": "PEK"},
                                          ja={"url": WEB + "/pickup.html", "title": "接机服务"})}))
BLANK = block(service(51, 13, {"title": "新版本才支持的服务"}))

def trip_info(trip):
    """The home's card of the coming trip."""
    f = trip.f
    hint = (trip.fl("date", "M月d日") + " " + trip.fl("std", "HH:mm") + " 起飞，建议提前2小时到达机场"
            if not trip.left_before_start else "航班已起飞，预计" + trip.fl("arrival", "HH:mm") + "到达")
    return {
        "flightNo": trip.number, "airlineName": f["airlineName"], "airlineCode": f["airline"],
        "flightStatus": trip.fl("status"), "deptCity": f["fromCity"], "destCity": f["toCity"],
        "deptAirportName": f["fromAirport"], "destAirportName": f["toAirport"],
        "deptCityCode": f["from"], "destCityCode": f["to"], "deptAirportCode": f["from"], "destAirportCode": f["to"],
        "std": trip.fl("std", "HH:mm"), "sta": trip.fl("sta", "HH:mm"), "deptFlightDate": trip.fl("date", "yyyy-MM-dd"),
        "destFlightDate": trip.fl("arrivalDate", "yyyy-MM-dd"), "deptTerminal": trip.fl("fromTerminal"),
        "destTerminal": trip.fl("toTerminal"),
        "deptTimeZone": "", "destTimeZone": "", "deptGate": trip.fl("gate"), "planeType": detail_of(trip)["plane"][0],
        "hintContent": hint, "remainDay": f["day"],
        "activityId": trip.t("journey"), "tktNo": trip.trip["ticket"], "coupon": trip.t("coupon"),
        "itemList": [
            {"property": "值机柜台", "value": trip.fl("counter"), "icon": pic("trip_counter_52_46.png")},
            {"property": "登机口", "value": trip.fl("gate"), "icon": pic("trip_gate_52_46.png")},
            {"property": "准点率", "value": trip.fl("punctuality"), "icon": pic("trip_punctuality_52_46.png")},
        ],
    }


def home_cases(who, when):
    """A traveller's home: with the coming trip, open or checked in; without one, the blocks of no trip."""
    trip = coming_trip(who)
    blocks = [ADVERT, TILES1, TILES3, EXCHANGE, services(trip), NOTICE]
    if trip:
        blocks += [checkin(trip), weather(trip)]
    blocks += [PICTURES2, PICTURES3, member(who), STATS, TILES17, BEANS, CARD18, CARD19, MILES, POSTER]
    if not trip:
        return [{"when": dict(when), "reply": envelope({"haveUnreadMsg": 0, "isHaveFutureTrip": False,
                                                         "templateService": layout(*blocks)})}]
    with_trip = {"haveUnreadMsg": 1, "isHaveFutureTrip": True, "templateService": layout(*blocks),
                 "tripFlightInfo": trip_info(trip)}
    checked = dict(with_trip, templateService=layout(*[checked_in(trip) if b["serviceList"][0]["serviceId"] == 33
                                                       else b for b in blocks]))
    return [{"when": dict(when, _if=trip.t("checkedIn")), "reply": envelope(checked)},
            {"when": dict(when), "reply": envelope(with_trip)}]


def home():
    # Without a session (no "rsid"): no account's trip, miles or cards.
    anonymous = [ADVERT, TILES1, TILES3, EXCHANGE, SERVICES_LOGGED_OUT, NOTICE, weather(coming_trip(SAMPLE)), PICTURES2, PICTURES3,
                 MEMBER_LOGGED_OUT, TILES17_LOGGED_OUT, BEANS, CARD18, CARD19, POSTER]
    logged_out = {"haveUnreadMsg": 0, "isHaveFutureTrip": False, "templateService": layout(*anonymous)}
    no_trip = {"haveUnreadMsg": 0, "isHaveFutureTrip": False,
               "templateService": layout(ADVERT, TILES3, EXCHANGE, BLANK, MILES)}
    arrival = {"haveUnreadMsg": 0, "isHaveFutureTrip": False, "templateService": layout(ARRIVAL, TILES3, NOTICE)}
    cases = [
        {"when": {"rparams.sampleCase": "noTrip"}, "reply": envelope(no_trip)},
        {"when": {"rparams.sampleCase": "arrival"}, "reply": envelope(arrival)},
        {"when": {"rparams.sampleCase": "error"}, "reply": envelope(None, 2001, "首页配置暂时无法获取")},
        {"when": {"rsid": None}, "reply": envelope(logged_out)},
    ]
    return {"cases": cases + traveller_cases(home_cases)}


# What the punctuality page shows of CA1501 today (its input keys).
PUNCTUALITY = {
    "pflycode": "CA1501", "pdate1": "{{flight:CA1501.date|yyyy-MM-dd}}", "punctualityRate": "{{flight:CA1501.punctuality}}",
    "deptDelay": [12, 25, 9527, 8, 40, 15, 5], "arrDelay": [-5, 10, 9527, 20, 65, 0, 12],
    "pairport1": "PEK", "pairport2": "SHA", "preFlightStatus": "CA1502 已到达", "changeRate": "低",
    "deptQueueNumber": "排队12架", "deptTakeoffSpeed": "每小时38架", "deptLatestOffFlt": "CA1519 {{now-6m|HH:mm}}",
    "deptWeather": "{{airport:PEK.weather}} {{airport:PEK.temperature}}℃", "deptVisibility": "8公里", "deptTraffic": "小面积延误", "destLandonnSpeed": "每小时30架",
    "destLatestOnnFlt": "MU5102 {{now-3m|HH:mm}}",
    "destWeather": "{{airport:SHA.weather}} {{airport:SHA.temperature}}℃", "destVisibility": "6公里",
    "destTraffic": "小面积延误",
}


# ---- the home data of the paging home and the watch (API_HOMEVIEW_UPDATE) ----

# The airport the home data tells of, and its traffic today.
AIRPORT = {
    "airport": "PEK", "type": "雷阵雨转多云", "hightemp": 6, "lowtemp": -2,
    "deptFlightWithinanhour": 46, "deptFlightSoFar": 318, "deptFlightTotal": 820,
    "deptPassengerWithinanhour": 52, "deptPassengerSoFar": 410, "deptPassengerTotal": 900,
    "arrFlightWithinanhour": 41, "arrFlightSoFar": 300, "arrFlightTotal": 790,
    "arrPassengerWithinanhour": 38, "arrPassengerSoFar": 350, "arrPassengerTotal": 880,
}
def followed_flight(fid):
    f = FLIGHTS[fid]
    fl = "flight:%s." % fid
    return {"flightNo": number(f), "flightDate": "{{%sdate|yyyy-MM-dd}}" % fl, "deptCode": f["from"],
            "arrCode": f["to"], "deptCity": f["fromCity"], "arrCity": f["toCity"],
            "deptTime": "{{%sstd|HH:mm}}" % fl, "arrTime": "{{%ssta|HH:mm}}" % fl, "status": "{{%sstatus}}" % fl}


def watch_home(who, pid):
    """The traveller's home data: the first flight followed, the coming trip and the statistics."""
    data = {"updateTime": "{{now|yyyy-MM-dd HH:mm}}", "flights": [followed_flight(f) for f in who["followed"][:1]],
            "airport1": AIRPORT, "loginstatus": 1, "userAuthenConfig": 0 if who.get("verified") else 1,
            "unreadmsg": 1}
    trip = coming_trip(who)
    if trip:
        f = trip.f
        # The sample traveller's ticket with its dash, another's as its digits, as servers write either.
        ticket = trip.trip["ticket"] if who is SAMPLE else trip.trip["ticket"].replace("-", "")
        data["ptraveldata"] = {
            "pid": pid, "pflynum": trip.number, "pflydate": trip.fl("date", "yyyy-MM-dd"), "pflytknum": ticket,
            "pcoupon": trip.t("coupon"), "pbegaddress": f["from"], "pendaddress": f["to"], "pbegcity": f["fromCity"],
            "pendcity": f["toCity"], "pstarttime": "{{#flight:%s.std|ms}}" % trip.id,
            "pflyfood": detail_of(trip)["meal"], "pbaggageallowance": trip.t("baggage"),
            "pcabinchn": trip.t("cabinName"), "pboardinggatenum": trip.fl("gate"), "pmobcheckin2": 1,
            "pcheckinavail": trip.n("checkinOpen"), "boardingPassFlag": trip.n("boardingPass"),
            "ptkstatus": trip.t("ticketStatus"), "ckiMsg": trip.t("checkinText"), "pseatnum": trip.t("seat"),
            "ckicounter": trip.fl("counter"),
        }
        data["pflystatus"] = {
            "pflycode": trip.number, "pdate1": trip.fl("date", "yyyy-MM-dd"),
            "pdate2": trip.fl("arrivalDate", "yyyy-MM-dd"), "pairport1": f["from"], "pairport2": f["to"],
            "pcity1": f["fromCity"], "pcity2": f["toCity"], "pterminal1": trip.fl("fromTerminal"),
            "pterminal2": trip.fl("toTerminal"), "pflybegterm": trip.fl("fromTerminal"),
            "pflyendterm": trip.fl("toTerminal"), "pplantime1": trip.fl("std", "HH:mm"),
            "pplantime2": trip.fl("sta", "HH:mm"), "ptd": trip.fl("etd", "HH:mm"), "pta": trip.fl("eta", "HH:mm"),
            "prealtime1": trip.fl("atd", "HH:mm"), "prealtime2": trip.fl("ata", "HH:mm"),
            "pstatus": trip.fl("status"), "pgate1": trip.fl("gate"), "baggageTurn": trip.fl("baggageBelt"),
            "ontimeperformance": trip.fl("punctuality"), "preflightstatus": "查看航班动态",
            "ckicounter": trip.fl("counter"),
        }
    data["ptripstat"] = {"triptotalmileage": stat(who, "mileage", True), "triptotaltime": stat(who, "minutes", True),
                         "tripamount": stat(who, "flights", True), "tripopenamount": stat(who, "openTrips", True)}
    if trip:
        data["treasurebox"] = {"pid": pid, "status": 1, "desc": "猜%s是否准点，赢旅豆" % trip.number}
    return envelope(data)


def watch_homes():
    nobody = {"updateTime": "{{now|yyyy-MM-dd HH:mm}}", "flights": [followed_flight("CA1501")], "airport1": AIRPORT,
              "loginstatus": 0, "unreadmsg": 0}
    # The treasure box's id: 880 for the sample traveller, 881 and on for the others.
    pid = lambda who: 880 if who is SAMPLE else 881 + OTHERS.index(who)
    return {"cases": [{"when": {"rsid": None}, "reply": envelope(nobody)}] +
                     traveller_cases(lambda who, when: [{"when": when, "reply": watch_home(who, pid(who))}])}


def service_list():
    data = {"pageId": "100001", "resultCode": 0, "layoutList": [
        block(service(61, 7, {"title": "在线值机", "ia": icon("checkin"), "ju": "104100",
                              "tb": "HU7601 {{flight:HU7601.date|M月d日}} 北京首都—杭州萧山，{{trip:xiaozhou.HU7601.checkinText}}。",
                              "pm": "pm"})),
        block(service(65, 7, {"title": "准点分析", "ia": icon("punctualitychart"), "ju": "106500",
                              "tb": "CA1501 今日准点率{{flight:CA1501.punctuality}}，北京首都雷阵雨、出港小面积延误，上海虹桥小面积延误。",
                              "pm": pm(ju={"dataDic": PUNCTUALITY})})),
        block(service(62, 3, {"title": "值机记录", "ta": "值机记录", "ia": icon("checkinrecord"), "ju": "104300", "pm": "pm"}),
              service(63, 3, {"title": "行李额度", "ta": "行李额度", "ia": icon("baggage"), "ju": "200200",
                              "pm": pm(ju={"url": WEB + "/baggage.html", "title": "行李额度"})})),
        block(service(64, 12, {"title": "贵宾休息室", "ta": "T3", "ia": icon("lounge"), "ju": "200200",
                               "tb": "国内出发C区 3层", "bu": "可使用",
                               "pm": pm(ju={"url": WEB + "/vip.html", "title": "贵宾休息室"})})),
        block(service(69, 7, {"title": "验真服务", "ia": icon("verifyservice"), "ju": "111100",
                              "tb": "收到航班取消、改签退款短信？先验一验机票、行程和行程单的真伪。", "pm": "pm"})),
    ]}
    return {"cases": [
        {"when": {"rparams.sampleCase": "error"}, "reply": envelope(None, 2002, "服务列表暂时无法获取")},
        {"reply": envelope(data)},
    ]}


def tools():
    data = {
        "itemList": [
            {"icon": icon("weather"), "property": "目的地天气", "jumpPage": 200200,
             "value": "杭州 {{airport:HGH.weather}} {{airport:HGH.temperature}}℃"},
            {"icon": icon("punctuality"), "property": "准点率查询", "jumpPage": 106001, "value": "北京首都 86%"},
        ],
        "toolBarList": [
            {"icon": icon("airport"), "property": "机场概况", "jumpPage": 103000, "value": "候机楼地图、交通、服务电话"},
            {"icon": icon("subscribe"), "property": "航班订阅", "jumpPage": 106200, "value": "航班变化实时提醒"},
            {"icon": icon("followed"), "property": "关注的航班", "jumpPage": 106300, "value": "已关注航班的实时动态"},
        ],
        "toolBlockList": [
            {"icon": icon("ticketsearch"), "property": "机票搜索", "jumpPage": 111000},
            {"icon": icon("seat"), "property": "手机选座", "jumpPage": 104100},
            {"icon": icon("baggage"), "property": "行李规定", "jumpPage": 200200,
             "pm": pm(url=WEB + "/baggage.html", title="行李规定")},
            {"icon": icon("taxrefund"), "property": "离境退税", "jumpPage": 200300},
            {"icon": icon("trips"), "property": "我的行程", "jumpPage": 101000},
            {"icon": icon("radar"), "property": "航班雷达", "jumpPage": 106400},
        ],
    }
    return {"cases": [
        {"when": {"rparams.sampleCase": "error"}, "reply": envelope(None, 2003, "工具箱暂时无法获取")},
        {"reply": envelope(data)},
    ]}


def main():
    write_replies({"API_HOMEPAGE_GETCONFIGURE": home(), "API_GETSERVICERULER": service_list(),
                   "API_TOOLSBOX_GETCONFIGURE": tools(), "API_HOMEVIEW_UPDATE": watch_homes()})


if __name__ == "__main__":
    main()
