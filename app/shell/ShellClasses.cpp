#include "app/shell/ShellClasses.h"

#include "app/shell/Message.h"
#include "app/shell/NewMessage.h"

void appShellRegisterClasses() {
    Message::classObject();
    NewMessage::classObject();
}
