#pragma once
// Shared by the ticket-safety tests: the fare search's fixture (sample back
// end, recorded calls, a navigation stack in a key window, alerts and taps)
// and small helpers for trips and monitor items.

#include "app/ticket/tests/TicketTestSupport.h"

#include "ZelCore/Models/ActivityInfo.h"
#include "ZelCore/Models/TicketMonitorModel.h"
#include "app/uifoundation/ZelScreenMetrics.h"

namespace monitor_testing {

using ticket_testing::TicketTest;

// A trip of the sample world: HU7601 (5203002, abnormal price and kind), CA1501
// (5203001, all normal), CA1831 (5202870, all abnormal), a reply without
// data part (5202999) or with an empty item block (5202998), or any id.
inline std::shared_ptr<ActivityInfo> trip(long id, const std::string& flightNo = "HU7601",
                                          const std::string& ticket = "880-2153400021") {
    auto t = ActivityInfo::create();
    t->setActivityId(id);
    t->setFlightNo(ns::Value(flightNo));
    t->setDeptFlightDate(ns::Value("2026-12-18"));
    t->setTktNo(ns::Value(ticket));
    t->setCoupon(ns::Value("1"));
    return t;
}

inline std::shared_ptr<TicketMonitorModel> item(long type, bool normal, const std::string& note = "",
                                                const std::string& status = "正常") {
    auto m = TicketMonitorModel::create();
    m->setModelType(type);
    m->setIsNormal(normal);
    m->setIsOpen(!normal);
    m->setNote(ns::Value(note));
    m->setModelStatus(ns::Value(status));
    m->setTime(ns::Value("2026-12-17 09:30"));
    m->setTicketType(ns::Value("成人普通票"));
    m->setTicketPrice(ns::Value("1240"));
    m->setAcFee(ns::Value("50"));
    m->setFuelTax(ns::Value("0"));
    m->setDiscount(ns::Value("全价票"));
    m->setClazz(ns::Value("经济舱"));
    m->setName(ns::Value("周小舟"));
    m->setGuestCard(ns::Value("暂无"));
    return m;
}

}  // namespace monitor_testing
