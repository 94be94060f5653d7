/*
 * Builds a graph of dialogue nodes that scripts name by number, and plays it in a window. The
 * nodes live outside this class and are deleted all together, so a Conversation remembers the
 * generation its pointers belong to. Each path to a stored pointer first runs
 * Forget_Deleted_Nodes, which drops them all when the generation has moved on.
 */
#include "script/conversation.h"

#include "script/conversation_node.h"
#include "script/dialogue_screen.h"
#include "script/dialogue_window.h"

#include <iostream>

Conversation::Conversation() : generation(Conversation_Node_Generation()) {}

void Conversation::Forget_Deleted_Nodes()
{
    if (generation == Conversation_Node_Generation())
        return;
    // next_id is left as it is, so an id from before the deletion finds nothing instead of naming
    // a newer node.
    node_ids.clear();
    root = bail = loopback = nullptr;
    generation = Conversation_Node_Generation();
}

int Conversation::Make_Node(const std::string& text, Conversation_Node*& node)
{
    // Must come before the assignment: node may be the root, bail or loopback member itself, which
    // this call can reset to null.
    Forget_Deleted_Nodes();
    node = Make_Conversation_Node(text);
    node_ids[next_id] = node;
    return next_id++;
}

Conversation_Node* Conversation::Find_Node(int id, const char* caller, const char* role)
{
    Forget_Deleted_Nodes();
    const auto found = node_ids.find(id);
    if (found != node_ids.end())
        return found->second;
    // A script error: say so where scripts report theirs, and change nothing.
    std::cerr << "Conversation:" << caller << ": " << role << " id " << id << " names no node" << std::endl;
    return nullptr;
}

int Conversation::Create_Root(const std::string& text)
{
    return Make_Node(text, root);
}

int Conversation::Create_Loopback(const std::string& text)
{
    return Make_Node(text, loopback);
}

int Conversation::Create_Bail(const std::string& text)
{
    return Make_Node(text, bail);
}

void Conversation::Add(int parent_id, const std::string& label, const std::string& text)
{
    Add_Answer_Node(parent_id, label, text, "Add");
}

int Conversation::Expand(int parent_id, const std::string& label, const std::string& text)
{
    return Add_Answer_Node(parent_id, label, text, "Expand");
}

int Conversation::Add_Answer_Node(int parent_id, const std::string& label, const std::string& text,
                                  const char* caller)
{
    Conversation_Node* parent = Find_Node(parent_id, caller, "parent");
    // The script gets -1 and no node is made, so nothing is left without a parent.
    if (parent == nullptr)
        return -1;
    Conversation_Node* child = nullptr;
    const int id = Make_Node(text, child);
    parent->answers.push_back({label, child});
    return id;
}

void Conversation::Add_LB(int parent_id, const std::string& label, int target_id)
{
    // Both ids are looked up before either is tested, so a script with two wrong ids sees both
    // errors at once.
    Conversation_Node* parent = Find_Node(parent_id, "Add_LB", "parent");
    Conversation_Node* target = Find_Node(target_id, "Add_LB", "target");
    if (parent == nullptr || target == nullptr)
        return;
    parent->answers.push_back({label, target});
    // The link uses up an id as well, as a second name for the target: if next_id is 5, then 5
    // also means the target and the next node gets 6.
    node_ids[next_id++] = target;
}

void Conversation::Do_Conversation()
{
    Forget_Deleted_Nodes();
    Dialogue_Window window(Current_Dialogue_Screen(), key_state);
    window.Run(root, bail, loopback);
    // Only after Run has returned, as the window works on these nodes. This deletes the nodes of
    // other conversations too, which notice it by the generation.
    Delete_Conversation_Nodes();
    Forget_Deleted_Nodes();
}

Conversation_Node* Conversation::Node(int id)
{
    Forget_Deleted_Nodes();
    const auto found = node_ids.find(id);
    return found == node_ids.end() ? nullptr : found->second;
}

Conversation_Node* Conversation::Root()
{
    Forget_Deleted_Nodes();
    return root;
}

Conversation_Node* Conversation::Bail()
{
    Forget_Deleted_Nodes();
    return bail;
}

Conversation_Node* Conversation::Loopback()
{
    Forget_Deleted_Nodes();
    return loopback;
}
