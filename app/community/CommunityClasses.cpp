#include "app/community/CommunityClasses.h"

#include "app/community/FriendList.h"
#include "app/community/SessionList.h"

void appCommunityRegisterClasses() {
    SessionList::classObject();
    FriendList::classObject();
}
