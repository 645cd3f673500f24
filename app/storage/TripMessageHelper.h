#pragma once
// The table "TripMessage" of the message database: the status messages of
// trips, each stored once (MessageId is the key).

#include <memory>
#include <optional>
#include <vector>

#include "app/journey/TripMessage.h"
#include "app/storage/DbHelper.h"

class TripMessageHelper : public DbHelper {
public:
    using MessageList = std::vector<std::shared_ptr<TripMessage>>;

    // False, writing nothing, when the message is already stored.
    bool saveMessage(const TripMessage& message);
    bool addMessage(const TripMessage& message);
    bool ifExistMessageById(long long messageId);
    // The trip's messages, unread first, each group newest first; nullopt
    // when the database cannot be opened.
    std::optional<MessageList> querryMessageByTid(long long tid);
    bool updateMessage(const TripMessage& message);
    bool updateMessageToReadById(long long messageId);
    bool deleteMessageById(long long messageId);

private:
    bool runWrite(std::string_view sql, const std::vector<ns::Value>& arguments);
};
