#pragma once
// What the message tables of the message database ("FlightMessage",
// "TripMessage") share: each message is stored once (MessageId is the key),
// and every operation opens the database, runs one statement and closes it.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/storage/DbHelper.h"

template <class Message>
class MessageTableHelper : public DbHelper {
public:
    using MessageList = std::vector<std::shared_ptr<Message>>;

    // False, writing nothing, when the message is already stored.
    bool saveMessage(const Message& message) {
        if (ifExistMessageById(message.messageId)) return false;
        return addMessage(message);
    }
    virtual bool addMessage(const Message& message) = 0;
    bool ifExistMessageById(long long messageId) {
        bool exists = false;
        executeQueryIn(
            kNewMessageDB, "SELECT 1 FROM " + table_ + " WHERE MessageId = ? LIMIT 1", {messageId},
            [&](const StorageResultSet&) {
                exists = true;
                return false;
            },
            "open DB failure");
        return exists;
    }
    bool updateMessageToReadById(long long messageId) {
        return runWrite("UPDATE " + table_ + " SET State = 1 WHERE MessageId = ?", {messageId});
    }
    bool deleteMessageById(long long messageId) {
        return runWrite("DELETE FROM " + table_ + " WHERE MessageId = ?", {messageId});
    }

    // The columns both tables have; ids are 64-bit. SubType is not read back.
    static void readMessageColumns(Message& m, const StorageResultSet& rs) {
        m.messageId = rs.longLongIntForColumn("MessageId");
        m.title = rs.stringForColumn("Title");
        m.messageContent = rs.stringForColumn("MessageContent");
        m.createTime = rs.longLongIntForColumn("CreateTime");
        m.messageType = rs.intForColumn("MessageType");
        m.summary = rs.stringForColumn("Summary");
        m.state = rs.intForColumn("State");
        m.finalStateFlag = rs.intForColumn("FinalStateFlag");
    }

protected:
    explicit MessageTableHelper(std::string table) : table_(std::move(table)) {}

    bool runWrite(std::string_view sql, const std::vector<ns::Value>& arguments) {
        return executeUpdateIn(kNewMessageDB, sql, arguments, "open Message DB failure");
    }
    // The rows of a query, each made a message; nullopt when the database
    // cannot be opened.
    std::optional<MessageList> queryMessages(std::string_view sql, const std::vector<ns::Value>& arguments,
                                             std::shared_ptr<Message> (*fromRow)(const StorageResultSet& rs)) {
        MessageList out;
        if (!executeQueryIn(
                kNewMessageDB, sql, arguments,
                [&](const StorageResultSet& rs) {
                    out.push_back(fromRow(rs));
                    return true;
                },
                "queryMessage openDataBase "))
            return std::nullopt;
        return out;
    }

private:
    std::string table_;
};
