#pragma once
// Script_Engine: the client's one Lua interpreter, alive from start-up to exit so that globals set
// by one NPC script are still there for the next. Scripts get Lua's base library and the
// Conversation class, nothing else.
#include <string>

struct lua_State;

class Script_Engine {
public:
    Script_Engine();
    ~Script_Engine(); // closes the interpreter
    Script_Engine(const Script_Engine&) = delete;
    Script_Engine& operator=(const Script_Engine&) = delete;

    // Runs one script file to its end. A missing file is logged; an error inside the script
    // stops only that script, and Lua's message goes to standard error.
    void Run_Script(const std::string& file_name);

    // Closes the interpreter (deleting every object the scripts made); later Run_Script calls
    // do nothing.
    void Close();

    lua_State* State() const { return state; }

private:
    lua_State* state = nullptr;
};

extern Script_Engine* The_Script_Engine;
