#pragma once
// The table "FlightMessage" of the message database: the status messages of
// followed flights, each stored once (MessageId is the key).

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "app/storage/DbHelper.h"
#include "app/storage/FlightMessage.h"

class FlightMessageHelper : public DbHelper {
public:
    using MessageList = std::vector<std::shared_ptr<FlightMessage>>;

    // False, writing nothing, when the message is already stored.
    bool saveMessage(const FlightMessage& message);
    bool addMessage(const FlightMessage& message);
    bool ifExistMessageById(long long messageId);
    // The flight's messages, newest CreateTime first; nullopt when the database cannot be opened.
    std::optional<MessageList> querryMessageByFlightNo(std::string_view flightNo, std::string_view dep,
                                                       std::string_view arr, std::string_view flyDate);
    // The row with the record's id, flight number, date, departure and arrival.
    bool updateMessage(const FlightMessage& message);
    bool updateMessageToReadById(long long messageId);
    bool deleteMessageById(long long messageId);

private:
    bool runWrite(std::string_view sql, const std::vector<ns::Value>& arguments);
};
