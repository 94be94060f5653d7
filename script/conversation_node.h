#pragma once
// The pieces of a conversation tree. A node is one line the NPC says and the answers the player
// may give; an answer leads to another node. Nodes are not owned by the Conversation that made
// them: every node goes into Conversation_Nodes, and a finished talk deletes that whole list.
#include <cstdint>
#include <string>
#include <vector>

struct Conversation_Node;

struct Conversation_Option {
    std::string label;                    // what the player says
    Conversation_Node* target = nullptr;  // where it leads; not owned
};

struct Conversation_Node {
    explicit Conversation_Node(const std::string& line) : line(line) {}

    std::string line;
    std::vector<Conversation_Option> answers; // in the order they were added
};

// Every node made by any Conversation since the last talk ended; owning.
extern std::vector<Conversation_Node*> Conversation_Nodes;

// Makes a node and appends it to Conversation_Nodes.
Conversation_Node* Make_Conversation_Node(const std::string& line);

// Deletes every node of Conversation_Nodes and empties it. Each call starts a new generation,
// so a Conversation can tell that the nodes it refers to are gone.
void Delete_Conversation_Nodes();
uint32_t Conversation_Node_Generation();
