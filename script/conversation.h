#pragma once
// Conversation: the dialogue tree an NPC script builds node by node and then shows with
// Do_Conversation. Scripts name nodes by ids handed out in call order, one per node-making call
// and one per Add_LB (whose id names the node it points back to). An id that names no node makes
// the call change nothing; the script carries on.
#include <cstdint>
#include <map>
#include <string>

struct Conversation_Node;

class Conversation {
public:
    Conversation();
    Conversation(const Conversation&) = delete;
    Conversation& operator=(const Conversation&) = delete;
    ~Conversation() = default; // the nodes belong to Conversation_Nodes, not to us

    // Each makes a node with this line, makes it the root, loopback or bail node and answers its id.
    int Create_Root(const std::string& text);
    int Create_Loopback(const std::string& text);
    int Create_Bail(const std::string& text);

    // A new node with line text, reached from parent by the answer label. Uses up one id; only
    // Expand answers it (-1 when the parent names no node).
    void Add(int parent_id, const std::string& label, const std::string& text);
    int Expand(int parent_id, const std::string& label, const std::string& text);

    // The parent gets the answer label leading to the existing node target_id; the id used up
    // here also names that target.
    void Add_LB(int parent_id, const std::string& label, int target_id);

    // Shows the dialogue window until the bail node is reached or the player leaves, then
    // deletes every node of every conversation.
    void Do_Conversation();

    // The node an id names, or null.
    Conversation_Node* Node(int id);
    Conversation_Node* Root();
    Conversation_Node* Bail();
    Conversation_Node* Loopback();

private:
    int Make_Node(const std::string& text, Conversation_Node*& node);
    int Add_Answer_Node(int parent_id, const std::string& label, const std::string& text, const char* caller);
    Conversation_Node* Find_Node(int id, const char* caller, const char* role);
    void Forget_Deleted_Nodes();

    std::map<int, Conversation_Node*> node_ids;
    int next_id = 0;
    Conversation_Node* root = nullptr;
    Conversation_Node* bail = nullptr;
    Conversation_Node* loopback = nullptr;
    const uint8_t* key_state = nullptr;
    // The node generation our ids belong to. Once a talk (ours or another one) has deleted the
    // nodes, the ids name nothing any more instead of pointing at freed memory.
    uint32_t generation;
};
