#pragma once
// A side-menu entry sent by the server.

#include <cstdint>
#include <memory>

#include "ns/Object.h"
#include "ns/Value.h"

class ZelvaneSlidingMenuInfo : public ns::Object {
    ZEL_OBJECT(ZelvaneSlidingMenuInfo, ns::Object)
public:
    static std::shared_ptr<ZelvaneSlidingMenuInfo> createWithData(const ns::Value& data) {
        auto r = create();
        r->initWithData(data);
        return r;
    }
    virtual void initWithData(const ns::Value& data);

    // What the reply holds under "icon"; absent when missing.
    const ns::Value& icon() const { return icon_; }
    void setIcon(ns::Value v) { icon_ = std::move(v); }
    // What the reply holds under "title"; absent when missing.
    const ns::Value& title() const { return title_; }
    void setTitle(ns::Value v) { title_ = std::move(v); }
    // What the reply holds under "url"; absent when missing.
    const ns::Value& url() const { return url_; }
    void setUrl(ns::Value v) { url_ = std::move(v); }

private:
    ns::Value icon_;
    ns::Value title_;
    ns::Value url_;
};
