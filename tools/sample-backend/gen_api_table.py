#!/usr/bin/env python3
"""Writes the API table (resources/ProtocolSTP.plist) and the API number map
(ZelCore/Network/ApiNumbers.h) from the one list below.

Paths are "/<area>/<action>", the action being the API name without its
prefix, in lower case. Product ids are six digits, the area's three digits
and a running number; the community APIs, the image uploads and a few ids
that the upload forms send themselves are fixed. Run it after changing the
list:  python3 tools/sample-backend/gen_api_table.py
"""

import re
import sys
from xml.sax.saxutils import escape

from sample_replies import write_text

APIS = [
    (0, "API_SYSTEM_INSTALL"), (1, "API_SYSTEM_REINSTALL"), (5, "API_SYSTEM_GETFLIGHTMSG"),
    (7, "API_SYSTEM_UPGRADE"), (8, "API_SYSTEM_UPDEVICETOKEN"), (10, "API_SYSTEM_GETMSG_NEW"),
    (12, "API_SYSTEM_UPDATEMSG"), (13, "API_SYSTEM_UPDATE_MSGREADSTATE"), (14, "API_UPLOADCERTRULER"),
    (15, "API_UPLOADCERTRUSHRULER"), (16, "API_ACCOUNT_LOGIN"), (18, "API_ACCOUNT_CHANGEPWD"),
    (26, "API_ACCOUNT_UPLOADCERT"), (27, "API_ACCOUNT_UPLOADMOBILE"), (29, "API_ACCOUNT_UPLOADCERTRUSHREG"),
    (30, "API_ACCOUNT_GETHEAD"), (31, "API_ACCOUNT_UPLOADHEAD"), (32, "API_ACCOUNT_UPLOADIMAGE"),
    (34, "API_IMAGE_GETHEADERIMAGEURL"), (37, "API_FEEDBACK_SUBMMIT"), (39, "API_ACCOUNT_REGISTER"),
    (42, "API_ACCOUNT_GETPWD"), (43, "API_ACCOUNT_GETVALIDATECODE"), (45, "API_RESETPWDFORGETPWDRULER"),
    (46, "API_GETMOBVALIDCODEFORGETPWDRULER"), (47, "API_VARMOBVALIDCODEFORGETPWDRULER"), (50, "API_REGISTER_THIRDBINDED"),
    (51, "API_REGISTER_CHECKTHIRDBINDED"), (52, "API_ACCOUNT_AUTHMOBILE"), (54, "API_ACCOUNT_VALIDATEREGISTCODE"),
    (55, "API_WECHAT_PAYREQUEST"), (57, "API_WECHAT_ORDERSTATUS"), (58, "API_FLIGHTSTATUS_SEARCHBYFLIGHTNOFOSPIN"),
    (59, "API_FLIGHTSTATUS_NEWSEARCHBYFLIGHTNO"), (60, "API_FLIGHTSTATUS_GETPREFLIGHTLIST"), (61, "API_FLIGHTSTATUS_SERCHBYCODEFORMAKEUP"),
    (62, "API_FLIGHTSTATUS_SERCHBYCODEFORPNR"), (64, "API_FLIGHTSTATUS_SEARCHBYAREA"), (66, "API_FLIGHTSTATUS_SUBSCRIBE"),
    (67, "API_FLIGHTSTATUS_NEWSUBSCRIBE"), (68, "API_FLIGHTSTATUS_CANCELSUBSCRIBE"), (69, "API_FLIGHTSTATUS_CANCELSUBSCRIBEANDATTENTION"),
    (70, "API_FLIGHTSTATUS_SUBSCRIBELIST"), (71, "API_FLIGHTSTATUS_GETSTATUS"), (72, "API_FLIGHTSTATUS_GETPUNCTUALITY"),
    (73, "API_FLIGHTSTATUS_GETFLYROUTE"), (75, "API_FLIGHTSTATUS_NEIGHBORFLIGHT"), (79, "API_TICKETSEARCH_SEARCH"),
    (80, "API_TICKET_BOARDCARD"), (81, "API_TICKET_GETBOARDINGPASS"), (82, "API_TICKET_BOARDCARD_PAST"),
    (83, "API_TICKET_PASS"), (84, "API_TICKETSEARCH_SEARCH_INTER"), (85, "API_TICKETSEARCH_GETSTOP_DETAIL"),
    (86, "API_TICKET_MONITOR_LIST"), (87, "API_TICKET_MONITOR_HISTORY"), (88, "API_TICKET_MONITOR_REMIND"),
    (89, "API_TICKET_MONITOR_RECORD"), (90, "API_TICKET_VERIFY"), (91, "API_NOTE_VERIFY"),
    (92, "API_TICKT_GETCERTIFICATEBYCODE"), (93, "API_TICKT_CERTIFICATE"), (94, "API_TICKT_SENDCERTIFICATEEMAIL"),
    (95, "API_VALIDATETRIP"), (96, "API_QR_SCAN"), (101, "API_AIRPORT_SEARCH"),
    (102, "API_AIRPORT_TRAFFICLIST"), (103, "API_AIRPORT_TRAFFICDETAIL"), (104, "API_AIRPORT_GATE"),
    (106, "API_AIRPORT_TEL"), (108, "API_AIRPORT_MESSAGELIST"), (109, "API_AIRPORT_METEOROLOGY"),
    (110, "API_AIRPORT_STATUS"), (111, "API_AIRPORT_SCREEN"), (116, "API_AIRPORT_TRENDINFO"),
    (122, "API_AIRLINE_TKTEL"), (123, "API_AIRLINE_SWTEL"), (124, "API_AIRLINE_GETLIST"),
    (125, "API_AIRLINE_GETDETAIL"), (126, "API_AIRLINE_AIRCRAFTLIST"), (128, "API_AIRLINE_SEATIMAGE"),
    (131, "API_FEEDBACK_COMMON"), (132, "API_CRASHREPORT_UPLOAD"), (133, "API_CONTACT_UPLOAD"),
    (134, "API_CONTACT_GETFRIENDSLIST"), (135, "API_CONTACT_GETFRIENDSDETAIL"), (136, "API_CONTACT_INVITEFRIENDS"),
    (137, "API_CONTACT_INVITEALLFRIENDS"), (139, "API_CONTACT_INVITEFRIEND"), (147, "API_CONTACT_GETOFFLINEMESSAGE"),
    (153, "API_WEIBO_GETAPPKEY"), (155, "API_WEIBO_BINDNOLOGIN"), (157, "API_Ali_LOGIN"), (159, "API_ALI_TIP"),
    (161, "API_TAXI_GETGPSADDRESSLIST"), (165, "API_TAXI_GETADDRESSLIST"), (176, "API_MYJOURNEY_SYNC"),
    (177, "API_MYJOURNEYNEW_SYNC"), (179, "API_MYJOURNEY_GETDETAIL"), (180, "API_MYJOURNEYNEW_GETDETAIL"),
    (181, "API_MYJOURNEY_GETREVIEW"), (182, "API_MYJOURNEY_GETREVIEWDETAIL"), (183, "API_MYJOURNEY_GETINITREVIEW"),
    (184, "API_MYJOURNEY_PULISHREVIEW"), (186, "API_MYJOURNEY_PULISHADDITIONREVIEW"), (187, "API_MYJOURNEY_DELETEREVIEW"),
    (189, "API_MYJOURNEY_GETSAMETRIP"), (191, "API_MYJOURNEY_SETVISIBLE"), (192, "API_MYJOURNEY_CHECKIN"),
    (198, "API_MYJOURNEY_ANNUALSUMMARY"), (199, "API_ADDRESSLIST_STATISTICS"), (200, "API_MYJOURNEY_CHECKINNOTICE"), (201, "API_CHECKIN_SHOWSEATMAP"),
    (202, "API_CHECKIN_GETSEATINFO"), (203, "API_CHECKIN_CHANGESEAT"), (204, "API_CHECKIN_ADDPEERS"),
    (205, "API_CHECKIN_PACHECKIN"), (206, "API_CHECKIN_GETJOURNEY"), (207, "API_CHECKIN_FREQUENTCUSTOMER"),
    (208, "API_CHECKIN_GETCHECKINRECORD"), (210, "API_CHECKIN_GETAVAILFFP"), (214, "API_DETR_ADDFLIGHT"),
    (215, "API_WEB_ADDFLIGHT"), (216, "API_PNR_ADDFLIGHT"), (217, "API_CERTIFICATE_ADDFLIGHT"),
    (218, "API_ADDEDFLIGHT_LIST"), (219, "API_EDIT_ADDEDFLIGHT"), (220, "API_DELET_ADDFLIGHT"),
    (221, "API_BAGGAE_LIMIT"), (222, "API_HOMEVIEW_UPDATE"), (223, "API_ADVERT_DATA"),
    (224, "API_HOMEPAGE_GETCONFIGURE"), (225, "API_GETSERVICERULER"), (226, "API_AIRPORT_INOUT"),
    (227, "API_FLIGHTLINE_DETAIL"), (228, "API_AIRPORT_DYNAMICINFO"), (229, "API_AIRPORT_LIVEMESSENGER"),
    (232, "API_ACCOUNT_NEWREGISTER"), (233, "API_USERINFOINIT_NS"), (234, "API_GETSOCIALCARD"),
    (235, "API_UPDATEGENDER"), (236, "API_UPDATEOCCUPATION"), (237, "API_GETOCCUPATIONLIST"),
    (238, "API_3RDUSERUPDATENMP"), (239, "API_UPDATENICKNAME"), (240, "API_UPDATEUSERMOBILE"),
    (241, "API_USERCERTIFICATES"), (242, "API_USERADDCERT"), (243, "API_USERUPDATECHNNAME"),
    (244, "API_USERUPDATEENGNAME"), (245, "API_USERUPDATECERT"), (246, "API_UPLOADCERTRUSH"),
    (247, "API_TWITTERBIND"), (248, "API_RELIEVEBOUND"), (249, "API_BOUNDLISTINIT"),
    (250, "API_USERUPLOADCERT"), (251, "API_MSGCUSTOMMODIFY"), (252, "API_GETMSGCUSTOMINFO"),
    (254, "API_INITCKIPROTECTSWITCHRULER"), (255, "API_UPDATECKIPROTECTSWITCHRULER"), (257, "API_DELETEUSERCERTS"),
    (259, "API_USERNAMECHECK"), (262, "API_THIRDADDMOBILE"), (263, "API_ADDFFP"),
    (264, "API_ADDFFP_SYN"), (265, "API_UPDATEFFP"), (266, "API_UPDATEFFPSET"),
    (267, "API_GETFFPTYPELIST"), (268, "API_DELETEFFP"), (269, "API_GETFFPLIST"),
    (270, "API_GETFFPMILE"), (271, "API_GETFFPMILE_SYN"), (273, "API_SETFFPPASS_SYN"),
    (274, "API_FFPAIRPORTLIST"), (275, "API_FFPVRIFY_CODE"), (276, "API_FFP_PRIVILEGE"),
    (277, "API_MAKEUPMILEAGE"), (278, "API_GETAUTOMAKEUP"), (279, "API_GETMILEAGELIST"),
    (280, "API_GETMAKEUPLIST"), (281, "API_STARTUP"), (285, "API_SNS_AREALIST"),
    (286, "API_SNS_ADDTOPIC"), (287, "API_SNS_AREATOPICLIST"), (288, "API_SNS_TOPICDETAIL"),
    (289, "API_SNS_ADDREPLY"), (290, "API_SNS_REPLYREPLY"), (291, "API_SNS_TOPICREPLYLIST"),
    (292, "API_SNS_APPROVAL"), (293, "API_SNS_ADDFAVORITE"), (294, "API_SNS_REMOVEFAVORITE"),
    (295, "API_SNS_MYTOPICLIST"), (296, "API_SNS_FAVORITELIST"), (297, "API_SNS_REPLYMELIST"),
    (298, "API_SNS_SENDMESSAGE"), (299, "API_SNS_MESSAGEINDEX"), (300, "API_SNS_MESSAGELIST"),
    (301, "API_SNS_FIRST_USE"), (302, "API_SNS_CHECK_AREA"), (303, "API_SNS_DELREPLY"),
    (304, "API_SNS_DELTOPIC"), (305, "API_SNS_GETTOPALL"), (306, "API_SNS_REPORTTOPIC"),
    (307, "API_SNS_IMAGE_UPLOAD"), (308, "API_USERPOINTSACTIVITY"), (309, "API_USERPOINTSTATUS"),
    (310, "API_USERPOINTSGUESS"), (311, "API_USERPOINTCENTER"), (312, "API_EXCHANGCENTERLIST"),
    (313, "API_EXCHANGGIFT"), (314, "API_GOODSAUCTION"), (315, "API_EXCHANGRECORD"),
    (316, "API_USERPOINTSDEALSLIST"), (317, "API_USERPOINT_PRESENTDETAIL"), (318, "API_USERPOINT_AUCTIONDETAIL"),
    (319, "API_USERPOINT_EXCHANGEDETAIQUERY"), (320, "API_USERPOINT_EXCHANGEDETAILOPERATION"), (321, "API_USERPOINT_EXCHANGEDETAILOBJECTRULER"),
    (322, "API_GETBETRECORD"), (323, "API_DELAY_ENTRANCE"), (324, "API_DELAY_PREDICTDETAIL"),
    (325, "API_DELAY_PREDICTSURVEY"), (326, "API_DELAY_BETINIT"), (327, "API_DELAY_BET"),
    (330, "API_GUESS_EXCHANGE"), (331, "API_GUESS_TRIPS"), (332, "API_PREDICT_DETAIL"),
    (333, "API_DELAYRECORD_BET"), (334, "API_NEWBEANSGETDETAIL"), (335, "API_GETPEASDETAILLIST_NEW"),
    (336, "API_GETFLIGHTPATHBYREGIONRULER"), (337, "API_GETFLIGHTPATHBYSEGRULER"), (338, "API_GETFLIGHTPATHBYFLIGHTNORULER"),
    (353, "API_UPDATEUSERGENDER"), (354, "API_TAX_UPLOADTAXCERTIMAGE"), (355, "API_TAX_SUBMITTAXREFUNDRULER"),
    (356, "API_TAX_GETTAXREFUNDRECORDRULER"), (357, "API_TAX_GETTAXREFUNDBANKLISTRULER"), (358, "API_TAX_GETTAXREFUNDURLRULER"),
    (359, "API_GETUSERINVITECODERULER"), (360, "API_SHARECALLBACKRULER"), (362, "API_ZELSHAREREWARDRULER"),
    (363, "API_TOOLSBOX_GETCONFIGURE"), (364, "API_START_UP"), (365, "API_MYJOURNEY_STATICS"),
    (366, "API_MYYEARJOURNEY_STATICS"), (367, "API_MYJOUNEY_STATUS"), (368, "API_CHECKIN_QUESTIONHOME"),
]

# Area of each API (by number range), with the first three digits of its
# product ids and the name prefixes that the action drops.
AREAS = {
    "system": "100", "account": "200", "image": "990", "feedback": "300",
    "pay": "550", "flightstatus": "300", "flightpath": "320", "ticket": "400",
    "ticketsearch": "410", "airport": "500", "airline": "510", "contact": "530",
    "social": "540", "taxi": "560", "myjourney": "600", "checkin": "610",
    "addflight": "620", "home": "700", "toolsbox": "710", "user": "800",
    "ffp": "810", "points": "900", "delay": "910", "tax": "920", "share": "930",
    "sns": None,
}

def area_of(number, name):
    if name.startswith("API_TICKETSEARCH_"):
        return "ticketsearch"
    if name.startswith("API_IMAGE_"):
        return "image"
    if name.startswith("API_FEEDBACK_") or name == "API_CRASHREPORT_UPLOAD":
        return "feedback"
    if name == "API_ADDRESSLIST_STATISTICS":
        return "contact"
    if name in ("API_START_UP", "API_STARTUP"):
        return "system"
    if name == "API_ACCOUNT_NEWREGISTER":
        return "account"
    if name == "API_Ali_LOGIN":
        return "pay"
    ranges = [
        (0, 13, "system"), (14, 54, "account"), (55, 57, "pay"), (58, 75, "flightstatus"),
        (79, 96, "ticket"), (101, 116, "airport"), (122, 128, "airline"), (133, 147, "contact"),
        (153, 155, "social"), (159, 159, "pay"), (161, 165, "taxi"), (176, 200, "myjourney"),
        (201, 210, "checkin"), (214, 221, "addflight"), (222, 225, "home"), (226, 229, "airport"),
        (232, 262, "user"), (263, 280, "ffp"), (285, 307, "sns"), (308, 321, "points"),
        (322, 333, "delay"), (334, 335, "points"), (336, 338, "flightpath"), (353, 353, "user"),
        (354, 358, "tax"), (359, 362, "share"), (363, 363, "toolsbox"), (365, 367, "myjourney"),
        (368, 368, "checkin"),
    ]
    for lo, hi, area in ranges:
        if lo <= number <= hi:
            return area
    raise SystemExit(f"no area for {number} {name}")

PREFIXES = ["SYSTEM", "ACCOUNT", "IMAGE", "FEEDBACK", "WECHAT", "FLIGHTSTATUS", "TICKETSEARCH",
            "TICKET", "TICKT", "AIRPORT", "AIRLINE", "CONTACT", "WEIBO", "TAXI", "MYJOURNEY",
            "CHECKIN", "SNS", "TAX", "DELAY", "USERPOINT", "TOOLSBOX"]

def action_of(name):
    rest = name[len("API_"):]
    head, _, tail = rest.partition("_")
    if head == "MYJOURNEYNEW":
        rest = "NEW" + tail
    elif head in PREFIXES and tail:
        rest = tail
    if rest.endswith("RULER") and rest != "RULER":
        rest = rest[: -len("RULER")]
    return rest.replace("_", "").lower()

# Actions whose plain derivation would collide or read badly.
ACTIONS = {
    "API_START_UP": "startupconfigure",
    "API_WECHAT_PAYREQUEST": "wechatpayrequest",
    "API_WECHAT_ORDERSTATUS": "wechatorderstatus",
    "API_ALI_TIP": "alitip",
    "API_CRASHREPORT_UPLOAD": "crashreport",
    "API_UPLOADCERTRULER": "uploadcertificate",
    "API_FEEDBACK_SUBMMIT": "submit",
    "API_PREDICT_DETAIL": "guesspredictdetail",
}

# Server names the upload forms and the community service send themselves;
# the table must agree with them.
SERVER_NAMES = {
    26: "userinfoupdate", 29: "userinfoupdate", 27: "userforgetmobile",
    285: "getarealist", 286: "addtopic", 287: "gettopiclist", 288: "gettopicinfo",
    289: "addtopicreply", 290: "addtopicreply", 291: "gettopicreplylist", 292: "approvaltopic",
    293: "addfavorite", 294: "delfavorite", 295: "usertopiclist", 296: "userfavoritelist",
    297: "usertopicreplylist", 298: "sendletter", 299: "getlettergroup", 300: "getlettercontent",
    301: "userexist", 302: "isareaexist", 303: "delreply", 304: "deltopic", 305: "gettopall",
    306: "reporttopic",
}

# Fixed product ids: the community APIs, the upload forms' own ids, and the
# uploads that go to the image service (999999).
PIDS = {
    157: "550101",
    26: "200121", 29: "200121", 27: "300732", 37: "300062",
    285: "1701131", 286: "1701021", 287: "1701031", 288: "1701041", 289: "1701051",
    290: "1701051", 291: "1701061", 292: "1701071", 293: "1701081", 294: "1701091",
    295: "1701101", 296: "1701111", 297: "1701121", 298: "1701151", 299: "1701161",
    300: "1701171", 301: "1701011", 302: "1701141", 303: "1701211", 304: "1701221",
    305: "1701231", 306: "1701241",
    31: "999999", 32: "999999", 307: "999999", 354: "999999",
    # Added after the others of its area: its own id leaves theirs as they were.
    198: "600099",
}

# The first ones: install keeps the id the header state starts from.
FIRST_PIDS = {0: "100001", 1: "100002"}

def version_of(name):
    return "2.0" if re.search(r"(^API_|_)NEW|_NEW$", name) else "1.0"

def build():
    used = set(PIDS.values()) | set(FIRST_PIDS.values())
    counters = {}
    entries = []
    for number, name in APIS:
        area = area_of(number, name)
        action = ACTIONS.get(name) or action_of(name)
        path = f"/{area}/{action}"
        server = SERVER_NAMES.get(number, action)
        pid = FIRST_PIDS.get(number) or PIDS.get(number)
        if pid is None:
            base = AREAS[area]
            n = counters.get(area, 0)
            while True:
                n += 1
                pid = f"{base}{n:03d}"
                if pid not in used:
                    break
            counters[area] = n
            used.add(pid)
        entries.append((number, name, path, server, pid, version_of(name)))
    paths = [e[2] for e in entries]
    dup = {p for p in paths if paths.count(p) > 1}
    if dup:
        raise SystemExit(f"paths used twice: {sorted(dup)}")
    if len(entries) != 248 or len({e[1] for e in entries}) != 248:
        raise SystemExit("the table must hold 248 distinct APIs")
    return entries

def plist(entries):
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
           '<plist version="1.0">', "<dict>"]
    for number, name, path, server, pid, version in entries:
        out.append(f"\t<key>{escape(name)}</key>")
        out.append("\t<dict>")
        for k, v in (("url", path), ("name", server), ("pid", pid), ("version", version)):
            out.append(f"\t\t<key>{k}</key>")
            out.append(f"\t\t<string>{escape(v)}</string>")
        out.append("\t</dict>")
    out += ["</dict>", "</plist>", ""]
    return "\n".join(out)

def header(entries):
    rows = "\n".join(f'    {{{n}, "{name}"}},' for n, name, *_ in entries)
    return f"""#pragma once
// API numbers by API name: the numbers the callers put into the call
// descriptor ("API") beside the name ("APIKey"). Written by
// tools/sample-backend/gen_api_table.py from the same list as the API table.

#include <optional>
#include <string_view>

namespace ZelApi {{

struct Number {{
    int number;
    std::string_view name;
}};

inline constexpr Number kNumbers[] = {{
{rows}
}};

inline std::optional<int> numberForName(std::string_view name) {{
    for (const auto& n : kNumbers)
        if (n.name == name) return n.number;
    return std::nullopt;
}}

// "" for a number no caller uses.
inline std::string_view nameForNumber(int number) {{
    for (const auto& n : kNumbers)
        if (n.number == number) return n.name;
    return {{}};
}}

}}  // namespace ZelApi
"""

def main():
    entries = build()
    if "--print" in sys.argv:
        for e in entries:
            print(*e)
        return
    write_text("resources/ProtocolSTP.plist", plist(entries))
    write_text("ZelCore/Network/ApiNumbers.h", header(entries))

if __name__ == "__main__":
    main()
