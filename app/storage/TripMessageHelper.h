#pragma once
// The table "TripMessage" of the message database: the status messages of
// trips, each stored once (MessageId is the key).

#include <optional>

#include "app/journey/TripMessage.h"
#include "app/storage/MessageTableHelper.h"

class TripMessageHelper : public MessageTableHelper<TripMessage> {
public:
    TripMessageHelper() : MessageTableHelper("TripMessage") {}

    bool addMessage(const TripMessage& message) override;
    // The trip's messages, unread first, each group newest first; nullopt
    // when the database cannot be opened.
    std::optional<MessageList> querryMessageByTid(long long tid);
    bool updateMessage(const TripMessage& message);
};
