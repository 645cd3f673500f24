#pragma once
// Libraries that only some screens need, opened when first needed: a program
// that never reaches those screens never maps them, nor binds their symbols.

#include <initializer_list>
#include <string>

namespace ns {

// A function of a library, looked up by name into *slot (a function pointer's storage).
struct LibraryFunction {
    const char* name;
    void** slot;
};

// Opens the library (RTLD_NOW | RTLD_LOCAL; it stays for the process) and
// fills every slot; false, with the reason in *why, when the library or one
// of the functions is missing.
bool openLibrary(const char* soname, std::initializer_list<LibraryFunction> functions, std::string* why = nullptr);

}  // namespace ns
