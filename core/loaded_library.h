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

// A table of calls of one library, filled by find(library, calls) from the library loaded by file.
template <typename Calls> struct Library_Calls {
    Calls calls;
    bool complete = false;
    std::string problem;

    template <typename Find> Library_Calls(const char* file, Find find)
    {
        Loaded_Library library(file);
        find(library, calls);
        complete = library.Complete();
        problem = library.problem;
    }

    // The calls, or nullptr with problem saying what failed.
    const Calls* Get(std::string& what_failed) const
    {
        what_failed = problem;
        return complete ? &calls : nullptr;
    }
};
