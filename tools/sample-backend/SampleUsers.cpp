/*
 * Every account call passes through annotate, which holds one lock throughout, looks the user up
 * with find or bySession, changes the maps where the call says so, and lets mark write the
 * outcome. The maps form a chain: sending a code fills codes_, checking it for a reset fills
 * verified_, and registering or resetting uses the entries up. The marked parameters are put back
 * into the envelope in the last step, so a path that returns early adds no marks.
 */
#include "SampleUsers.h"

#include "SampleWorld.h"

// The table is empty when the shared world could not be loaded. The "SID" + uid form is the one
// registration uses too.
SampleUsers::SampleUsers() {
    // The travellers of the sample world, each with the session id its logins hand out.
    for (const auto& t : SampleWorld::shared().travellers())
        users_[t.uid] = User{t.uid, t.login, t.name, t.mobile, t.password, "SID" + t.uid, t.verified};
}

// Matches a login name or a mobile number, in uid order. An empty name is refused, or a missing
// parameter would match a user whose field is empty. The pointer leads into users_ and is used
// within the one annotate call.
SampleUsers::User* SampleUsers::find(const std::string& name) {
    if (name.empty()) return nullptr;
    for (auto& [uid, u] : users_)
        if (u.loginName == name || u.mobile == name) return &u;
    return nullptr;
}

SampleUsers::User* SampleUsers::bySession(const std::string& sid) {
    if (sid.empty()) return nullptr;
    for (auto& [uid, u] : users_)
        if (u.sid == sid) return &u;
    return nullptr;
}

// Without a user only "_state" is set. With one, "_sid" joins both ids, as in "20001$$SID20001".
void SampleUsers::mark(ns::Value& params, const std::string& state, const User* user) {
    params.set("_state", ns::Value(state));
    if (!user) return;
    params.set("_uid", ns::Value(user->uid));
    params.set("_nick", ns::Value(user->nick.empty() ? user->loginName : user->nick));
    params.set("_login", ns::Value(user->loginName));
    params.set("_mob", ns::Value(user->mobile));
    // The program reads its user id from the part before "$$".
    params.set("_sid", ns::Value(user->uid + "$$" + user->sid));
    params.set("_auth", ns::Value(user->identityVerified ? 1 : 0));
}

void SampleUsers::annotate(const std::string& api, ns::Value& envelope, sample_state::Effect effect) {
    std::lock_guard lock(mutex_);
    // Declared after the lock, so it is destroyed first and the state is put back while the mutex
    // is still held. The counter is included: a look-only registration takes 20001 and the next
    // real one gets 20001 again.
    const sample_state::PutBack putBack(effect, users_, codes_, verified_, nextUid_);
    // A session id as the login hands it out ("<uid>$$<sid>") counts as the
    // user's own sid, so that every state and reply case keyed by it matches.
    const std::string session = envelope["rsid"].stringValue();
    if (const auto cut = session.find("$$"); cut != std::string::npos) {
        auto it = users_.find(session.substr(0, cut));
        // Both halves must belong to the same user; otherwise "rsid" stays as it was sent.
        if (it != users_.end() && it->second.sid == session.substr(cut + 2)) envelope.set("rsid", it->second.sid);
    }
    ns::Value params = envelope["rparams"];
    if (!params.isDictionary()) return;
    auto text = [&params](const char* key) { return params[key].stringValue(); };
    auto codeFits = [this](const std::string& mobile, const std::string& code) {
        // A number to which no code was sent fits nothing, not even an empty code.
        auto it = codes_.find(mobile);
        return it != codes_.end() && it->second == code;
    };

    if (api == "API_ACCOUNT_LOGIN") {
        // The code is checked only when the request carries one, and against the mobile in the
        // table, so it also works for a login by name. It is not used up here.
        User* u = find(text("userName"));
        if (!u)
            mark(params, "nouser", nullptr);
        else if (u->password != text("passWord"))
            mark(params, "badpassword", nullptr);
        else if (params.contains("rvalidateCode") && !codeFits(u->mobile, text("rvalidateCode")))
            mark(params, "badcode", nullptr);
        else
            mark(params, "ok", u);
    } else if (api == "API_USERNAMECHECK") {
        mark(params, find(text("userName")) ? "taken" : "free", nullptr);
    } else if (api == "API_ACCOUNT_GETVALIDATECODE" || api == "API_GETMOBVALIDCODEFORGETPWDRULER") {
        const std::string mobile = text(api == "API_ACCOUNT_GETVALIDATECODE" ? "rmob" : "mobile");
        // Only a reset needs a known number; for registration the number is normally still
        // unknown.
        if (api == "API_GETMOBVALIDCODEFORGETPWDRULER" && !find(mobile)) {
            mark(params, "nouser", nullptr);
        } else {
            codes_[mobile] = kCode;
            mark(params, "ok", nullptr);
        }
    } else if (api == "API_ACCOUNT_REGISTER") {
        const std::string mobile = text("rmob");
        // A failed attempt leaves the code in place, so it can be tried again; success erases it.
        if (find(text("ruserName")) || find(mobile)) {
            mark(params, "taken", nullptr);
        } else if (!codeFits(mobile, text("rvalidateCode"))) {
            mark(params, "badcode", nullptr);
        } else {
            const std::string uid = std::to_string(nextUid_++);
            User u{uid, text("ruserName"), text("rchnName"), mobile, text("rpwd"), "SID" + uid};
            users_[uid] = u;
            codes_.erase(mobile);
            mark(params, "ok", &users_[uid]);
        }
    } else if (api == "API_VARMOBVALIDCODEFORGETPWDRULER") {
        const std::string mobile = text("mobile");
        if (codeFits(mobile, text("mobileValidateCode"))) {
            // The code itself is remembered, because the reset has to repeat it.
            verified_[mobile] = text("mobileValidateCode");
            mark(params, "ok", nullptr);
        } else {
            mark(params, "badcode", nullptr);
        }
    } else if (api == "API_RESETPWDFORGETPWDRULER") {
        const std::string mobile = text("mobile");
        User* u = find(mobile);
        auto it = verified_.find(mobile);
        if (!u || it == verified_.end() || it->second != text("mobileValidateCode")) {
            mark(params, "badcode", nullptr);
        } else {
            u->password = text("newPassWord");
            // Erasing both entries means that another reset needs a new code and a new check.
            verified_.erase(it);
            codes_.erase(mobile);
            mark(params, "ok", u);
        }
    } else if (api == "API_ACCOUNT_CHANGEPWD") {
        User* u = bySession(envelope["rsid"].stringValue());
        if (!u) u = bySession(params["rsid"].stringValue());
        if (!u || u->password != text("rorgpwd")) {
            mark(params, "badpassword", nullptr);
        } else {
            u->password = text("rnewpwd");
            mark(params, "ok", u);
        }
    } else if (api == "API_UPDATEUSERMOBILE" || api == "API_THIRDADDMOBILE") {
        mark(params, codeFits(text("mobile"), text("validateCode")) ? "ok" : "badcode", nullptr);
    } else {
        // Every other call names the session's user, so that its reply can be that user's.
        const User* u = bySession(envelope["rsid"].stringValue());
        // An unknown session gets no marks.
        if (!u) return;
        params.set("_uid", ns::Value(u->uid));
    }
    envelope.set("rparams", params);
}
