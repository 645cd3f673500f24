#pragma once
// The sample back end's small account table, so that a user registered
// against it can log in afterwards, and a password reset needs the code the
// back end sent. It does not answer: it marks the request's "rparams" with
// what it found ("_state" and the user's "_uid", "_nick", "_mob", "_sid"),
// and the reply files choose their case by those marks. Every code it sends
// is "123456" (there is no text message here). Safe across the server's
// worker threads.

#include <map>
#include <mutex>
#include <string>

#include "SampleState.h"
#include "ns/Value.h"

class SampleUsers {
public:
    static constexpr const char* kCode = "123456";

    // Seeded with the travellers of the sample world (SampleWorld.h): the sample user
    // (login "xiaozhou", mobile 13800138000, password "zel123456", identity verified: "_auth"
    // 1), "verifyme" (13900139000) whose login asks for a code sent to the mobile number, and
    // "xiaoli" (13700137000) whose next trip is checked in. Other calls of a known session get
    // that user's "_uid".
    SampleUsers();

    // Looks at and changes the table for the account APIs; other APIs are
    // left alone. Logins hand out "<uid>$$<sid>"; a request carrying that
    // form has its "rsid" read as the bare sid.
    void annotate(const std::string& apiName, ns::Value& envelope,
                  sample_state::Effect effect = sample_state::Effect::Change);

private:
    struct User {
        std::string uid, loginName, nick, mobile, password, sid;
        bool identityVerified = false;
    };
    User* find(const std::string& loginNameOrMobile);
    User* bySession(const std::string& sid);
    static void mark(ns::Value& params, const std::string& state, const User* user);

    std::mutex mutex_;
    std::map<std::string, User> users_;            // by uid
    std::map<std::string, std::string> codes_;     // mobile -> code sent
    std::map<std::string, std::string> verified_;  // mobile -> code verified for a reset
    long nextUid_ = 20001;
};
