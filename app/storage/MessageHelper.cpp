/*
 * Reads and writes the rows of ZEL_MESSAGE through the cache database that DbHelper opens. Reads
 * go through queryMessages, which opens, collects and closes, and turns each row into a Message
 * with messageFromRow. Writes go through runWrite, which passes fixed SQL with bound values to
 * executeUpdateIn. No state is kept here between calls.
 */
#include "app/storage/MessageHelper.h"

#include <cstdio>
#include <string>

#include "app/storage/StorageArguments.h"
#include "ns/Log.h"

namespace message_helper_detail {

void log(const char* message) { ns::logWarning("%s\n", message); }

std::shared_ptr<Message> messageFromRow(const StorageResultSet& rs) {
    auto m = Message::create();
    m->ID = rs.intForColumn("ID");
    m->createTime = rs.stringForColumn("CreateTime");
    m->isRead = rs.intForColumn("IsRead");
    m->message = rs.stringForColumn("Message");
    m->remoteMsgID = rs.intForColumn("RemoteMsgID");
    m->type = rs.intForColumn("Type");
    m->title = rs.stringForColumn("Title");
    m->summary = rs.stringForColumn("Summary");
    m->property = rs.stringForColumn("Property");
    m->activityID = rs.intForColumn("Activity");
    return m;
}

}  // namespace message_helper_detail

// The where text goes into the SQL as it is, so callers pass only fixed clauses and put their
// values in arguments. An opened database with no matching row gives an empty list, which is
// different from nullopt.
std::optional<MessageHelper::MessageList> MessageHelper::queryMessages(std::string_view where,
                                                                       const std::vector<ns::Value>& arguments) {
    if (!openDataBase(kCacheDB)) {
        message_helper_detail::log("queryAll openDataBase ");
        return std::nullopt;
    }
    MessageList out;
    {
        // The inner block ends the result set's life before closeDatabase runs. IsRead ascending
        // puts 0, unread, ahead of 1.
        StorageResultSet rs = db()->executeQuery(
            "SELECT * FROM ZEL_MESSAGE " + std::string(where) + " ORDER BY IsRead ASC, CreateTime DESC", arguments);
        while (rs.next()) out.push_back(message_helper_detail::messageFromRow(rs));
    }
    closeDatabase();
    return out;
}

bool MessageHelper::runWrite(std::string_view sql, const std::vector<ns::Value>& arguments) {
    return executeUpdateIn(kCacheDB, sql, arguments, "open DB failure");
}

// IsRead is the literal 0, so nine columns take only eight arguments. Their order must follow the
// column list.
bool MessageHelper::insert(const Message& m) {
    return runWrite(
        "INSERT INTO ZEL_MESSAGE (CreateTime, IsRead, Message, RemoteMsgID, Type, Title, Summary, Property, Activity) "
        "VALUES (?, 0, ?, ?, ?, ?, ?, ?, ?)",
        {textArgument(m.createTime), textArgument(m.message), m.remoteMsgID, static_cast<int>(m.type),
         textArgument(m.title), textArgument(m.summary), textArgument(m.property), m.activityID});
}

std::optional<MessageHelper::MessageList> MessageHelper::queryAll(bool isRead) {
    return queryMessages("WHERE IsRead = ?", {isRead ? 1 : 0});
}

// The number is bound as text because Property is written and read as text; 42 is looked up as
// "42".
std::optional<MessageHelper::MessageList> MessageHelper::query(long long property, bool isRead) {
    return queryMessages("WHERE IsRead = ? AND Property = ?", {isRead ? 1 : 0, std::to_string(property)});
}

std::optional<MessageHelper::MessageList> MessageHelper::queryAll() { return queryMessages("", {}); }

std::optional<MessageHelper::MessageList> MessageHelper::query(long long property) {
    return queryMessages("WHERE Property = ?", {std::to_string(property)});
}

// Overwrites the whole row, IsRead included, so a stale record can turn a read message back to
// unread. The ID is bound last, for the WHERE.
bool MessageHelper::update(const Message& m) {
    return runWrite(
        "UPDATE ZEL_MESSAGE SET CreateTime = ?, IsRead = ?, Message = ?, RemoteMsgID = ?, Type = ?, Title = ?, "
        "Summary = ?, Property = ?, Activity = ? WHERE ID = ?",
        {textArgument(m.createTime), static_cast<int>(m.isRead), textArgument(m.message), m.remoteMsgID,
         static_cast<int>(m.type), textArgument(m.title), textArgument(m.summary), textArgument(m.property),
         m.activityID, m.ID});
}

bool MessageHelper::updateMsgToRead(long long messageId) {
    return runWrite("UPDATE ZEL_MESSAGE SET IsRead = 1 WHERE ID = ?", {messageId});
}

bool MessageHelper::deleteById(long long messageId) {
    return runWrite("DELETE FROM ZEL_MESSAGE WHERE ID = ?", {messageId});
}

bool MessageHelper::clear() { return runWrite("DELETE FROM ZEL_MESSAGE", {}); }
