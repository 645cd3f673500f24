#include "ns/Object.h"
#include "ns/Registration.h"

namespace ns {

// Touching a class object registers it. One line per class of this library.
void registerClasses() { Object::classObject(); }

}  // namespace ns
