#pragma once
// A friend as the contacts replies give it and "zelvaneFriend.txt" keeps it.
// The archive holds id, clientId, name, mobile, isuser, isTwitterBind and
// addDate; the login and nick names live in memory only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ns/Date.h"
#include "ns/Object.h"
#include "ns/Value.h"

class S2cFriendsStub : public ns::Object {
    ZEL_OBJECT(S2cFriendsStub, ns::Object)
public:
    // From one friend dictionary of a reply: "id" as the reply gives it (a
    // number becomes its text), "isuser" and "isTwitterBind" as integers,
    // "addDate" as "yyyy-MM-dd HH:mm:ss" or milliseconds since 1970 (left
    // empty when it reads as neither).
    static std::shared_ptr<S2cFriendsStub> createWithDictionary(const ns::Value& dictionary);
    static std::optional<ns::Date> parseAddDate(const ns::Value& value);
    // The friends among the records of a list (others skipped).
    static std::vector<std::shared_ptr<S2cFriendsStub>> fromArray(const ns::Value& list);
    static ns::Value valueArray(const std::vector<std::shared_ptr<S2cFriendsStub>>& friends);

    const std::string& ID() const { return ID_; }
    void setID(std::string v) { ID_ = std::move(v); }
    const std::string& clientId() const { return clientId_; }
    void setClientId(std::string v) { clientId_ = std::move(v); }
    const std::string& name() const { return name_; }
    void setName(std::string v) { name_ = std::move(v); }
    const std::string& mobile() const { return mobile_; }
    void setMobile(std::string v) { mobile_ = std::move(v); }
    std::int32_t isuser() const { return isuser_; }
    void setIsuser(std::int32_t v) { isuser_ = v; }
    std::int32_t isTwitterBind() const { return isTwitterBind_; }
    void setIsTwitterBind(std::int32_t v) { isTwitterBind_ = v; }
    const std::optional<ns::Date>& addDate() const { return addDate_; }
    void setAddDate(std::optional<ns::Date> v) { addDate_ = v; }
    const std::string& logonName() const { return logonName_; }
    void setLogonName(std::string v) { logonName_ = std::move(v); }
    const std::string& nickName() const { return nickName_; }
    void setNickName(std::string v) { nickName_ = std::move(v); }

private:
    std::string ID_;
    std::string clientId_;
    std::string name_;
    std::string mobile_;
    std::int32_t isuser_ = 0;
    std::int32_t isTwitterBind_ = 0;
    std::optional<ns::Date> addDate_;
    std::string logonName_;
    std::string nickName_;
};

using S2cFriendsStubPtr = std::shared_ptr<S2cFriendsStub>;
