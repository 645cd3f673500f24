#include "extensions/watch/Network/ZelRequestManeger.h"

namespace zelvane_watch {

// Registered under a name of its own: the phone program's adapter has the plain one.
ZEL_DEFINE_CLASS_NAMED(ZelRequestAdapter, "ZelvaneWatchZelRequestAdapter")

}  // namespace zelvane_watch
