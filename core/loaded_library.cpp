/*
 * Wraps dlopen and dlsym so that a chain of look-ups needs one check at its end.
 */
#include "core/loaded_library.h"

#include <dlfcn.h>

Loaded_Library::Loaded_Library(const char* file) : file(file)
{
    handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        problem = reason != nullptr ? reason : std::string("cannot load ") + file;
    }
}

void* Loaded_Library::Symbol(const char* name)
{
    // After a failure nothing more is looked up, so problem keeps the first cause.
    if (!Complete())
        return nullptr;
    void* symbol = dlsym(handle, name);
    if (symbol == nullptr)
        problem = std::string(file) + " has no " + name;
    return symbol;
}
