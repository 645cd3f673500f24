/*
 * Each operation opens the message database, runs one statement on ZEL_MSGSUMMARY and reports
 * failure through its return value. Writes pass through runWrite, while reads open the database
 * themselves, turn rows into records with messageFromRow and close it before returning.
 * saveMessage ties the two sides together: it looks up the stored entry and then skips, updates or
 * inserts.
 */
#include "app/storage/NewMessageHelper.h"

#include <cstdio>

#include "app/storage/StorageArguments.h"
#include "ns/Log.h"

namespace new_message_detail {

void log(const char* message) { ns::logWarning("%s\n", message); }

// Copies the row the result set stands on, so next() must have returned true first. Columns are
// fetched by name, which is why the queries feeding it use SELECT *.
std::shared_ptr<NewMessage> messageFromRow(const StorageResultSet& rs) {
    auto m = NewMessage::create();
    m->summaryId = rs.longLongIntForColumn("SummaryId");
    m->isPublic = rs.intForColumn("Ispublic");
    m->msgId = rs.longLongIntForColumn("MsgId");
    m->msgType = rs.intForColumn("MsgType");
    m->subType = rs.stringForColumn("SubType");
    m->msgTitle = rs.stringForColumn("MsgTitle");
    m->msgContent = rs.stringForColumn("MsgContent");
    m->msgTime = rs.stringForColumn("MsgTime");
    m->flightNo = rs.stringForColumn("FlightNo");
    m->flightDate = rs.stringForColumn("FlightDate");
    m->startCode = rs.stringForColumn("StartCode");
    m->endCode = rs.stringForColumn("EndCode");
    m->airline = rs.stringForColumn("Airline");
    m->ticketNo = rs.stringForColumn("TicketNo");
    m->coupon = rs.intForColumn("Coupon");
    m->tid = rs.intForColumn("Tid");
    m->isRead = rs.intForColumn("IsRead");
    m->jumpType = rs.intForColumn("JumpType");
    m->jumpValue = rs.stringForColumn("JumpValue");
    return m;
}

// The two placeholders come last in any statement ending with this, so summaryId and isPublic must
// be the last arguments, in that order.
constexpr const char* kEntry = " WHERE SummaryId = ? AND Ispublic = ?";

}  // namespace new_message_detail

bool NewMessageHelper::runWrite(std::string_view sql, const std::vector<ns::Value>& arguments) {
    return executeUpdateIn(kNewMessageDB, sql, arguments, "open DB failure");
}

// Matches on the entry alone and not on msgId, so the row is marked even if it now carries another
// msgId than the record.
bool NewMessageHelper::updateIsReaded(const NewMessage& m) {
    return runWrite(std::string("UPDATE ZEL_MSGSUMMARY SET IsRead = 1") + new_message_detail::kEntry,
                    {m.summaryId, m.isPublic});
}

bool NewMessageHelper::deleteById(long long summaryId) {
    return runWrite("DELETE FROM ZEL_MSGSUMMARY WHERE SummaryId = ?", {summaryId});
}

// Public entries, with Ispublic 1, stay in the table.
bool NewMessageHelper::clearPrivateMsg() { return runWrite("DELETE FROM ZEL_MSGSUMMARY WHERE Ispublic = 0", {}); }

bool NewMessageHelper::clearAll() { return runWrite("DELETE FROM ZEL_MSGSUMMARY", {}); }

std::optional<NewMessageHelper::MessageList> NewMessageHelper::queryAll() {
    if (!openDataBase(kNewMessageDB)) {
        new_message_detail::log("queryAll openDataBase ");
        return std::nullopt;
    }
    MessageList out;
    {
        // The inner block destroys the result set before closeDatabase is reached, so no statement
        // is still alive when the connection is closed.
        StorageResultSet rs = db()->executeQuery("SELECT * FROM ZEL_MSGSUMMARY ORDER BY MsgTime DESC");
        while (rs.next()) out.push_back(new_message_detail::messageFromRow(rs));
    }
    closeDatabase();
    return out;
}

// Arguments are matched to the nineteen columns by position. A new column needs its name, its
// placeholder and its value at the same place in all three lists. Absent texts are stored as NULL,
// not as empty text.
bool NewMessageHelper::insert(const NewMessage& m) {
    return runWrite(
        "INSERT INTO ZEL_MSGSUMMARY (SummaryId, FlightNo, MsgContent, MsgType, SubType, MsgTime, FlightDate, "
        "StartCode, EndCode, Airline, TicketNo, Coupon, Tid, Ispublic, MsgId, IsRead, JumpType, JumpValue, MsgTitle) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {m.summaryId, textArgument(m.flightNo), textArgument(m.msgContent), m.msgType, textArgument(m.subType),
         textArgument(m.msgTime), textArgument(m.flightDate), textArgument(m.startCode), textArgument(m.endCode),
         textArgument(m.airline), textArgument(m.ticketNo), m.coupon, m.tid, m.isPublic, m.msgId, m.isRead, m.jumpType,
         textArgument(m.jumpValue), textArgument(m.msgTitle)});
}

// Seventeen column values come first, then the two that select the entry. IsRead is among them, so
// the record's own flag replaces the stored one.
bool NewMessageHelper::update(const NewMessage& m) {
    return runWrite(
        std::string("UPDATE ZEL_MSGSUMMARY SET FlightNo = ?, MsgContent = ?, MsgType = ?, SubType = ?, MsgTime = ?, "
                    "FlightDate = ?, StartCode = ?, EndCode = ?, Airline = ?, TicketNo = ?, Coupon = ?, Tid = ?, "
                    "MsgId = ?, IsRead = ?, JumpType = ?, JumpValue = ?, MsgTitle = ?") +
            new_message_detail::kEntry,
        {textArgument(m.flightNo), textArgument(m.msgContent), m.msgType, textArgument(m.subType),
         textArgument(m.msgTime), textArgument(m.flightDate), textArgument(m.startCode), textArgument(m.endCode),
         textArgument(m.airline), textArgument(m.ticketNo), m.coupon, m.tid, m.msgId, m.isRead, m.jumpType,
         textArgument(m.jumpValue), textArgument(m.msgTitle), m.summaryId, m.isPublic});
}

// A null result means either that no entry matches or that the database could not be opened;
// callers cannot tell the two apart.
std::shared_ptr<NewMessage> NewMessageHelper::getMessageBySummaryId(long long summaryId, int isPublic) {
    if (!openDataBase(kNewMessageDB)) {
        new_message_detail::log("open DB failure");
        return nullptr;
    }
    std::shared_ptr<NewMessage> found;
    {
        StorageResultSet rs =
            db()->executeQuery(std::string("SELECT * FROM ZEL_MSGSUMMARY") + new_message_detail::kEntry + " LIMIT 1",
                               {summaryId, isPublic});
        if (rs.next()) found = new_message_detail::messageFromRow(rs);
    }
    closeDatabase();
    return found;
}

bool NewMessageHelper::ifExistMessageBySummaryId(long long summaryId, int isPublic) {
    return getMessageBySummaryId(summaryId, isPublic) != nullptr;
}

// False means that nothing was written, either because the msgId is unchanged or because the write
// failed.
bool NewMessageHelper::saveMessage(const NewMessage& m) {
    auto stored = getMessageBySummaryId(m.summaryId, m.isPublic);
    // Only equality counts, not order: with 40 stored, a record with msgId 40 is skipped, while
    // both 39 and 41 replace the entry.
    if (stored && stored->msgId == m.msgId) return false;
    return stored ? update(m) : insert(m);
}

// Compares msgId and does not look at the IsRead column, so it answers false once a record with a
// different msgId arrives for the same entry.
bool NewMessageHelper::isReaded(const NewMessage& m) {
    auto stored = getMessageBySummaryId(m.summaryId, m.isPublic);
    return stored && stored->msgId == m.msgId;
}

long long NewMessageHelper::getMaxModifyTime() {
    if (!openDataBase(kNewMessageDB)) {
        new_message_detail::log("open DB failure ");
        return 0;
    }
    long long largest = 0;
    {
        // The cast makes the comparison numeric: of the texts 9 and 10 it yields 10, where a text
        // comparison would yield 9. On an empty table MAX still returns one row, holding NULL,
        // which ends up as 0.
        StorageResultSet rs = db()->executeQuery("SELECT MAX(CAST(MsgStamp AS INTEGER)) FROM ZEL_MSGSUMMARY");
        if (rs.next()) largest = longLongOfText(rs.stringForColumnIndex(0).value_or(""));
    }
    closeDatabase();
    return largest;
}
