#include "app/storage/TripMessageHelper.h"

#include <cstdio>

#include "app/storage/StorageArguments.h"

namespace trip_message_detail {

void log(const char* message) { std::fprintf(stderr, "%s\n", message); }

// SubType is not read back.
std::shared_ptr<TripMessage> messageFromRow(const StorageResultSet& rs) {
    auto m = TripMessage::create();
    m->messageId = rs.intForColumn("MessageId");
    m->tid = rs.intForColumn("Tid");
    m->title = rs.stringForColumn("Title");
    m->messageContent = rs.stringForColumn("MessageContent");
    m->createTime = rs.longLongIntForColumn("CreateTime");
    m->messageType = rs.intForColumn("MessageType");
    m->summary = rs.stringForColumn("Summary");
    m->state = rs.intForColumn("State");
    m->finalStateFlag = rs.intForColumn("FinalStateFlag");
    return m;
}

}  // namespace trip_message_detail

bool TripMessageHelper::runWrite(std::string_view sql, const std::vector<ns::Value>& arguments) {
    return executeUpdateIn(kNewMessageDB, sql, arguments, "open Message DB failure");
}

bool TripMessageHelper::saveMessage(const TripMessage& message) {
    if (ifExistMessageById(message.messageId)) return false;
    return addMessage(message);
}

bool TripMessageHelper::addMessage(const TripMessage& m) {
    return runWrite(
        "INSERT INTO TripMessage (MessageId, Tid, Title, MessageContent, CreateTime, MessageType, Summary, SubType, "
        "FinalStateFlag) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {m.messageId, m.tid, textArgument(m.title), textArgument(m.messageContent), m.createTime, m.messageType,
         textArgument(m.summary), m.subType, m.finalStateFlag});
}

bool TripMessageHelper::ifExistMessageById(long long messageId) {
    if (!openDataBase(kNewMessageDB)) {
        trip_message_detail::log("open DB failure");
        return false;
    }
    bool exists = false;
    {
        StorageResultSet rs = db()->executeQuery("SELECT 1 FROM TripMessage WHERE MessageId = ? LIMIT 1", {messageId});
        exists = rs.next();
    }
    closeDatabase();
    return exists;
}

std::optional<TripMessageHelper::MessageList> TripMessageHelper::querryMessageByTid(long long tid) {
    if (!openDataBase(kNewMessageDB)) {
        trip_message_detail::log("queryMessage openDataBase ");
        return std::nullopt;
    }
    MessageList out;
    {
        StorageResultSet rs =
            db()->executeQuery("SELECT * FROM TripMessage WHERE Tid = ? ORDER BY State ASC, CreateTime DESC", {tid});
        while (rs.next()) out.push_back(trip_message_detail::messageFromRow(rs));
    }
    closeDatabase();
    return out;
}

bool TripMessageHelper::updateMessage(const TripMessage& m) {
    return runWrite(
        "UPDATE TripMessage SET Title = ?, MessageContent = ?, CreateTime = ?, MessageType = ?, Summary = ?, "
        "State = ? WHERE MessageId = ?",
        {textArgument(m.title), textArgument(m.messageContent), m.createTime, m.messageType, textArgument(m.summary),
         m.state, m.messageId});
}

bool TripMessageHelper::updateMessageToReadById(long long messageId) {
    return runWrite("UPDATE TripMessage SET State = 1 WHERE MessageId = ?", {messageId});
}

bool TripMessageHelper::deleteMessageById(long long messageId) {
    return runWrite("DELETE FROM TripMessage WHERE MessageId = ?", {messageId});
}
