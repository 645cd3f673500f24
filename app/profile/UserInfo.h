#pragma once
// The logged-in user's record. It writes itself as a property list to
// "userinfo.dat" in Library/Caches; the password (passWord) stays in memory
// only and is written to no file, table or default. cont_Data is the user
// part of the login answer as a keyed archive of a dictionary, always
// without its "ppassword" member and its bindings' tokens. The bindings'
// tokens live in the keychain store (UserTwitterInfo): saving the record
// stores them there, loading it reads them back.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/profile/UserTwitterInfo.h"
#include "ns/Data.h"
#include "ns/Object.h"
#include "ns/Value.h"

class UserInfo : public ns::Object {
    ZEL_OBJECT(UserInfo, ns::Object)
public:
    // The session identifier and user name are "", every other field empty or 0.
    void init() override;

    std::optional<std::string> sid;  // none only when a caller cleared it
    std::string uid;
    std::optional<std::string> userName;  // none when the login answer had no name
    std::string nickName;
    std::string mobile;
    std::string chnName;
    std::string city;
    std::string passWord;  // memory only
    std::string surName;
    std::string givenName;
    std::optional<std::string> regTypeStr;
    std::string headUrl;
    long long loginTime = 0;
    long long regType = 0;
    long long authenStatus = 0;
    long long isMsgOpen = 0;
    long long noticeLevel = 0;
    long long isReceiveMessage = 0;
    long long ifSendAtNight = 0;  // 1 notices at night too, 0 only 6:30 to 23:00
    bool isActive = false;
    std::optional<ns::Data> cont_Data;
    std::vector<std::shared_ptr<UserTwitterInfo>> userTwitters;

    void setHeadUrl(std::string url) { headUrl = std::move(url); }

    // Writes the file atomically (owner-only), hands {"sid"} to the
    // extensions on 7.0 and above when the session identifier is present, and
    // sets the data version to 1.
    void saveToFile();
    // Reads the file into the record; a missing file or member gives empty
    // texts and 0 ("isReceiveMessage" and "ifSendAtNight" 1). A file left by an earlier release
    // that still holds a password or tokens is written again without them
    // (the tokens go to the keychain store).
    void loadFromFile();

    // "USER_INFO_DATA_VERSION" of the standard defaults, 0 when absent.
    static long userInfoVersion();
    // Deletes the file (a failure is ignored) and, on 7.0 and above, the
    // user data shared with the extensions.
    static void deleteUserInfo();
    static std::string filePath();

    // CONT_DATA: the dictionary of an archive (absent for none or data that
    // does not read as an archived dictionary), and the archive of a
    // dictionary with its "ppassword" member and its "ptwitterdata" tokens
    // left out.
    static ns::Value contDataDictionary(const std::optional<ns::Data>& data);
    static std::optional<ns::Data> archiveContData(ns::Value dictionary);
    // The same archive without its password member and tokens, or none when
    // it holds neither (nothing to mend).
    static std::optional<ns::Data> contDataWithoutSecrets(const std::optional<ns::Data>& data);

    // The bindings' tokens into the keychain store, keyed by uid (a type
    // without binding loses its item); false when the store failed.
    bool storeTwitterTokens() const;

    static constexpr const char* kDataVersionKey = "USER_INFO_DATA_VERSION";

private:
    bool writeFile() const;
};
