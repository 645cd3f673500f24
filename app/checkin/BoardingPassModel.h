#pragma once
// The boarding-pass offer of a check-in or seat-change reply ("boardingPass"):
// whether the electronic pass and the Wallet pass are offered, its texts and
// its guide.

#include <memory>
#include <optional>
#include <string>

#include "ns/Object.h"
#include "ns/Value.h"

class BoardingPassModel : public ns::Object {
    ZEL_OBJECT(BoardingPassModel, ns::Object)
public:
    // Filled from the reply's "boardingPass" dictionary; the guide link's
    // caption only where the caller reads it (the seat information).
    static std::shared_ptr<BoardingPassModel> createWithOffer(const ns::Value& offer, bool withGuideCaption = false);

    long isSupport = 0;
    std::optional<std::string> boardingPassAttention, guideUrl, guideUrlDes, title, des;
};

using BoardingPassModelPtr = std::shared_ptr<BoardingPassModel>;
