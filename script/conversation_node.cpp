/*
 * Keeps the one list that owns the nodes of all conversations, and a counter by which holders of
 * node pointers can tell that the list was emptied.
 */
#include "script/conversation_node.h"

std::vector<Conversation_Node*> Conversation_Nodes;

namespace {
uint32_t node_generation = 0;
}

Conversation_Node* Make_Conversation_Node(const std::string& line)
{
    Conversation_Node* node = new Conversation_Node(line);
    Conversation_Nodes.push_back(node);
    return node;
}

void Delete_Conversation_Nodes()
{
    for (Conversation_Node* node : Conversation_Nodes)
        delete node;
    Conversation_Nodes.clear();
    ++node_generation;
}

uint32_t Conversation_Node_Generation()
{
    return node_generation;
}
