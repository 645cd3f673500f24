/*
 * Loads a shared library at run time and fills the caller's slots with its functions by name,
 * giving the reason on failure.
 */
#include "ns/SharedLibrary.h"

#include <dlfcn.h>

namespace ns {

bool openLibrary(const char* soname, std::initializer_list<LibraryFunction> functions, std::string* why) {
    // RTLD_NOW brings out unresolved symbols here, not at a first call.
    void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* e = dlerror();
        if (why) *why = e ? e : std::string(soname) + " did not load";
        return false;
    }
    for (const auto& f : functions) {
        *f.slot = dlsym(library, f.name);
        if (!*f.slot) {
            if (why) *why = std::string(soname) + " has no " + f.name;
            return false;
        }
    }
    return true;
}

}  // namespace ns
