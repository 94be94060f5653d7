#pragma once
// A shared library loaded by name when it is first needed rather than linked: its symbols stay
// local to it (out of the program's scope, which every later look-up walks), and it stays loaded
// for the run, as a linked one would. Calls are looked up one by one; the first that fails, or
// the loading itself, is kept as the problem.
#include <string>

class Loaded_Library {
public:
    explicit Loaded_Library(const char* file);

    // Sets call to the library's function name (searched in the libraries it needs too).
    template <typename Call> Loaded_Library& Find(const char* name, Call& call)
    {
        call = reinterpret_cast<Call>(Symbol(name));
        return *this;
    }

    // Every look-up so far has succeeded.
    bool Complete() const { return problem.empty(); }
    std::string problem;

private:
    void* Symbol(const char* name);

    const char* file;
    void* handle = nullptr;
};
