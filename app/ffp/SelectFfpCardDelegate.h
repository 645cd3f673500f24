#pragma once
// How the check-in card picker hands a card to the seat screen: one of the
// user's listed cards, as the server sent it.

#include "app/ffp/UserFfp.h"

class SelectFfpCardDelegate {
public:
    virtual ~SelectFfpCardDelegate() = default;
    virtual void selectedFfpCard(const UserFfpPtr& card) = 0;
};
