// The only file that includes luabind: it costs seconds to compile.
#include "script/script_engine.h"

#include "core/log.h"
#include "script/conversation.h"
#include "script/conversation_node.h"

#include <lua.hpp>
#include <luabind/luabind.hpp>

#include <fstream>
#include <iostream>

Script_Engine* The_Script_Engine = nullptr;

namespace {
void Bind_Conversation(lua_State* state)
{
    using namespace luabind;
    // The strings are the method names scripts use, so renaming one breaks the scripts that call
    // it.
    module(state)[(
        class_<Conversation>("Conversation")
            .def(constructor<>())
            .def("Create_Root", &Conversation::Create_Root)
            .def("Create_Loopback", &Conversation::Create_Loopback)
            .def("Create_Bail", &Conversation::Create_Bail)
            .def("Add", &Conversation::Add)
            .def("Add_LB", &Conversation::Add_LB)
            .def("Expand", &Conversation::Expand)
            .def("Do_Conversation", &Conversation::Do_Conversation)
    )];
}
}

Script_Engine::Script_Engine()
{
    The_Script_Engine = this;
    Log("Initializing Lua and Luabind....");
    state = luaL_newstate();
    if (state == nullptr)
        Report("Could not create the Lua state (out of memory)", REPORT_FATAL);
    // luaL_requiref leaves a copy of the library table on the stack, which the pop below removes.
    // The final 1 also stores it as the global _G.
    luaL_requiref(state, "_G", luaopen_base, 1);
    lua_pop(state, 1);
    // luabind must be opened on a state before classes are registered in it.
    luabind::open(state);
    Bind_Conversation(state);
    Log("Initialization of the scripting engine complete!!!");
}

Script_Engine::~Script_Engine()
{
    Close();
    // Another engine may have replaced the global since; its pointer must not be cleared.
    if (The_Script_Engine == this)
        The_Script_Engine = nullptr;
}

void Script_Engine::Close()
{
    if (state == nullptr)
        return;
    // Closing Lua collects the scripts' Conversation objects. Their nodes are deleted afterwards,
    // and the null state turns a second Close, such as the destructor's, into a no-op.
    lua_close(state);
    state = nullptr;
    // Nodes of conversations that were built but never shown.
    Delete_Conversation_Nodes();
}

void Script_Engine::Run_Script(const std::string& file_name)
{
    {
        // Opened just to tell a missing file from a script error. The inner scope closes it again
        // before Lua opens the file itself.
        std::ifstream file(file_name);
        if (!file.is_open()) {
            Log("COULDNT LOAD THE SCRIPT " + file_name);
            return;
        }
    }
    if (state == nullptr)
        return;
    const int top = lua_gettop(state);
    if (luaL_dofile(state, file_name.c_str()) != LUA_OK) {
        // Scripts can raise a table or nil as an error; lua_tostring then gives null, which must
        // not be streamed.
        const char* message = lua_tostring(state, -1);
        std::cerr << (message != nullptr ? message : "(error object is not a string)") << std::endl;
    }
    // Drops the error message or whatever the script returned: the stack must not grow by one
    // talk's leftovers after another.
    lua_settop(state, top);
}
