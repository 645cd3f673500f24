#pragma once
// The table "ZEL_MSGSUMMARY" of the message database: the message centre's
// entries, identified by SummaryId with Ispublic (1 public, 0 the logged-in
// user's private ones).

#include <memory>
#include <optional>
#include <vector>

#include "app/shell/NewMessage.h"
#include "app/storage/DbHelper.h"

class NewMessageHelper : public DbHelper {
public:
    using MessageList = std::vector<std::shared_ptr<NewMessage>>;

    // IsRead 1 in the record's entry; an entry without a row changes nothing and succeeds.
    bool updateIsReaded(const NewMessage& message);
    // Every row of that SummaryId, public or private.
    bool deleteById(long long summaryId);
    bool clearPrivateMsg();
    bool clearAll();
    // Newest MsgTime (as text) first; nullopt when the database cannot be opened.
    std::optional<MessageList> queryAll();
    bool insert(const NewMessage& message);
    // All inserted columns but SummaryId and Ispublic, in the record's entry.
    bool update(const NewMessage& message);
    bool ifExistMessageBySummaryId(long long summaryId, int isPublic);
    // nullptr when there is none.
    std::shared_ptr<NewMessage> getMessageBySummaryId(long long summaryId, int isPublic);
    // Writes nothing (false) when the stored entry already carries the
    // record's msgId; updates an entry with another msgId; inserts otherwise.
    bool saveMessage(const NewMessage& message);
    // Whether the stored entry already carries the record's msgId.
    bool isReaded(const NewMessage& message);
    // The largest MsgStamp; 0 when there is none or no database.
    long long getMaxModifyTime();

private:
    bool runWrite(std::string_view sql, const std::vector<ns::Value>& arguments);
};
