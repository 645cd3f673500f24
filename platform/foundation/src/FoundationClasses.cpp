#include "ns/NotificationCenter.h"
#include "ns/Object.h"
#include "ns/ProcessChannel.h"
#include "ns/Reachability.h"
#include "ns/Registration.h"
#include "ns/Timer.h"
#include "ns/URLConnection.h"

namespace ns {

// Touching a class object registers it. One line per class of this library.
void registerClasses() {
    Object::classObject();
    Timer::classObject();
    NotificationCenter::classObject();
    URLConnection::classObject();
    ProcessChannel::classObject();
    sc::Reachability::classObject();
}

}  // namespace ns
