#pragma once
// The table "ZEL_MESSAGE" of the cache database: push messages as they
// arrive. Lists put unread first, then the newest CreateTime (as text).

#include <memory>
#include <optional>
#include <vector>

#include "app/shell/Message.h"
#include "app/storage/DbHelper.h"

class MessageHelper : public DbHelper {
public:
    using MessageList = std::vector<std::shared_ptr<Message>>;

    // Stored unread whatever the record says; the table gives the ID.
    bool insert(const Message& message);
    // Lists give nullopt when the database cannot be opened.
    std::optional<MessageList> queryAll(bool isRead);
    std::optional<MessageList> query(long long property, bool isRead);
    std::optional<MessageList> queryAll();
    std::optional<MessageList> query(long long property);
    bool update(const Message& message);
    bool updateMsgToRead(long long messageId);
    bool deleteById(long long messageId);
    bool clear();

private:
    std::optional<MessageList> queryMessages(std::string_view where, const std::vector<ns::Value>& arguments);
    bool runWrite(std::string_view sql, const std::vector<ns::Value>& arguments);
};
