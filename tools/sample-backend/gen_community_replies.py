#!/usr/bin/env python3
"""Writes the sample replies of the airport community (topic lists, topic
details, reply lists) from one description of the sample world, so that a
topic's detail and its place in the list always agree.
Run:  python3 tools/sample-backend/gen_community_replies.py
"""

from sample_replies import envelope, write_replies

USERS = {
    10086: {"id": 10086, "nickname": "旅客小周", "faceurl": "head_120_120.png", "lv": "3", "gender": 1, "mileage": 128600},
    10477: {"id": 10477, "nickname": "周末去旅行", "faceurl": "head_120_120.png", "lv": "5", "gender": 2, "mileage": 356200},
    11902: {"id": 11902, "nickname": "常旅客老陈", "faceurl": "head_120_120.png", "lv": "7", "gender": 1, "mileage": 88000},
    12033: {"id": 12033, "nickname": "航站楼摄影师", "faceurl": "head_120_120.png", "lv": "4", "gender": 1, "mileage": 64200},
}

# id, author, age, text, picture key (or None), place, praises, replies, reads, pinned
PEK = [
    (5012, 10086, "now-40m", "T3航站楼E区安检今天排队不到十分钟，早班机的朋友可以放心了。", "terminal_320_240.png",
     "北京首都国际机场T3", 12, 3, 356, 1),
    (5011, 10477, "now-1h40m", "求助：国际到达转国内出发，行李需要重新托运吗？", None, "", 4, 5, 210, 0),
    (5010, 12033, "now-2h10m", "登机口C19窗外正好看到起飞，傍晚的跑道很美。", "runway_300_400.png",
     "北京首都国际机场T3 C19登机口", 128, 9, 2304, 0),
    (5009, 11902, "now-3h", "二层到达出口的出租车排队大约二十分钟。", "taxi_320_200.png", "北京首都国际机场T3到达层", 7, 2, 480, 0),
    (5008, 12033, "now-5h", "值机大厅的大屏，今天延误不多。", "board_300_300.png", "北京首都国际机场T3值机大厅", 23, 1, 611, 0),
    (5007, 10477, "now-7h30m", "国内出发安检后的咖啡店，插座很多。", "cafe_300_420.png", "", 56, 4, 990, 0),
    # Its tile has a picture, its topic page none (no middle picture): the text-only row.
    (5006, 11902, "now-9h", "托运行李前在行李牌上写好手机号，万一丢了也好找。", "bagtag_240_180.png",
     "北京首都国际机场T3值机大厅", 3, 0, 88, 0),
]
# Topics whose only picture is the waterfall's small one.
SMALL_PICTURE_ONLY = {5006}
PEK_PAGE2 = [
    (4990, 10477, "now-1d4h", "航班延误时可以去二层的休息区，有充电插座。", "lounge_320_240.png", "北京首都国际机场", 6, 1, 143, 0),
]

FOCUS_PEK = [
    {"areaid": "PEK", "fimage": "focusactivity_640_200.png", "furl": "{{base}}/web/focus-summer.html", "findex": 1,
     "ftitle": "夏日出行指南"},
    {"areaid": "PEK", "fimage": "focushot_311_152.png", "furl": "{{base}}/web/focus-hot.html", "findex": 2,
     "ftitle": "热门照片"},
    {"areaid": "PEK", "fimage": "focusnew_311_152.png", "furl": "{{base}}/web/focus-new.html", "findex": 3,
     "ftitle": "最新照片"},
]
FOCUS_SHA = [
    {"areaid": "SHA", "fimage": "focushot_311_152.png", "furl": "{{base}}/web/focus-hot.html", "findex": 2,
     "ftitle": "热门照片"},
    {"areaid": "SHA", "fimage": "focusnew_311_152.png", "furl": "{{base}}/web/focus-new.html", "findex": 1,
     "ftitle": "最新照片"},
]

REPLIES = {
    5011: [
        (7101, 11902, "now-1h20m", "国际转国内需要先提取行李，再到国内出发重新托运。", None, None),
        (7102, 10086, "now-1h", "补充一下：联程票有时可以直挂，值机时问一下柜台。", "bagtag_240_180.png", 7101),
        (7103, 10477, "now-46m40s", "谢谢两位，明白了！", None, 7102),
    ],
    5012: [
        (7201, 11902, "now-30m", "E区确实快，D区人多一些。", None, None),
        (7202, 10477, "now-12m", "收到，明早试试。", None, 7201),
    ],
}


def ms(age):
    return "{{#" + age + "|ms}}"


def topic(t):
    tid, uid, age, text, key, place, praises, replies, reads, pinned = t
    d = {"id": tid, "content": text, "origin": "iphone", "location": place, "ctime": ms(age), "areaid": "PEK",
         "topflag": pinned, "approvalcount": praises, "rcount": replies, "vcount": reads, "agree": 0,
         "user": USERS[uid]}
    if key:
        d["smallimgurl"] = key
        if tid not in SMALL_PICTURE_ONLY:
            d["middleimgurl"] = key
            d["bigimgurl"] = key
    return d


def reply_record(r, by_id):
    rid, uid, age, text, key, answers = r
    d = {"id": rid, "content": text, "ctime": ms(age), "floor": 1, "rcount": 0, "user": USERS[uid]}
    if key:
        d["smallimgurl"] = key
        d["middleimgurl"] = key
        d["bigimgurl"] = key
    if answers:
        d["reply"] = reply_record(by_id[answers], by_id)
    return d


def main():
    lists = {"cases": [
        {"when": {"rparams.areaid": "PEK", "rparams.index": 2},
         "reply": envelope({"next": 0, "list": [topic(t) for t in PEK_PAGE2]})},
        {"when": {"rparams.areaid": "PEK"},
         "reply": envelope({"next": 1, "list": [topic(t) for t in PEK], "flist": FOCUS_PEK})},
        # Two focus items and no topic yet.
        {"when": {"rparams.areaid": "SHA"}, "reply": envelope({"next": 0, "list": [], "flist": FOCUS_SHA})},
        # A server that says there is more but sends nothing.
        {"when": {"rparams.areaid": "CAN", "rparams.index": 1},
         "reply": envelope({"next": 1, "list": [topic(PEK[1])], "flist": []})},
        {"when": {"rparams.areaid": "CAN"}, "reply": envelope({"next": 1, "list": []})},
        {"when": {"rparams.areaid": "ERR"}, "reply": envelope(None, 2001, "社区暂时无法访问")},
        {"reply": envelope({"next": 0, "list": [], "flist": []})},
    ]}
    write_replies({"API_SNS_AREATOPICLIST": lists})

    everything = PEK + PEK_PAGE2
    details = {"cases": []}
    for t in everything:
        d = topic(t)
        # The visit just counted, and the sample user's praise of the picture topics.
        d["vcount"] += 1
        details["cases"].append({"when": {"rparams.id": t[0]}, "reply": envelope(d)})
    details["cases"].append({"reply": envelope(None, 2004, "该话题已被删除")})
    write_replies({"API_SNS_TOPICDETAIL": details})

    replies = {"cases": []}
    for tid, rs in REPLIES.items():
        by_id = {r[0]: r for r in rs}
        replies["cases"].append({"when": {"rparams.tid": tid, "rparams.index": 1},
                                 "reply": envelope({"next": 0, "list": [reply_record(r, by_id) for r in rs]})})
    replies["cases"].append({"when": {"rparams.tid": 5010, "rparams.index": 1},
                             "reply": envelope({"next": 1, "list": [
                                 reply_record((7300 + i, [11902, 10477, 12033][i % 3], "now-%dm" % (100 - i),
                                               "第%d条：这个角度拍得真好。" % (i + 1), None, None), {})
                                 for i in range(20)]})})
    replies["cases"].append({"when": {"rparams.tid": 5010, "rparams.index": 2},
                             "reply": envelope({"next": 0, "list": [
                                 reply_record((7400, 10086, "now-5m", "第21条：收藏了！", None, None), {})]})})
    replies["cases"].append({"reply": envelope({"next": 0, "list": []})})
    write_replies({"API_SNS_TOPICREPLYLIST": replies})


if __name__ == "__main__":
    main()
