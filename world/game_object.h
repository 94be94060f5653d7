#pragma once
// Game_Object: anything the World runs once per in-game pass. The World owns registered objects
// and deletes them through the virtual destructor when Update answers false, when a map change
// sweeps the transient ones, and at shutdown. An object never deletes itself.
class Game_Object {
public:
    Game_Object() = default;
    Game_Object(const Game_Object&) = default;
    Game_Object& operator=(const Game_Object&) = default;
    virtual ~Game_Object() = default;

    // One pass of work; false asks the World to delete the object.
    virtual bool Update() = 0;

    // Spared by World::Remove_Transient (the singletons of the whole run).
    bool persistent = false;
};
