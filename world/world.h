#pragma once
// The World: three layers (-1 background, 0 actors, 1 foreground) of owned game objects, run in
// that order once per in-game pass. The layers' nodes come from Free_Blocks: shots are
// registered and ended by the hundred.
#include "core/free_blocks.h"

#include <list>

class Game_Object;

class World {
public:
    using Objects = std::list<Game_Object*, Recycling_Allocator<Game_Object*>>;

    static constexpr int FIRST_LAYER = -1;
    static constexpr int LAST_LAYER = 1;
    static constexpr int LAYER_COUNT = 3;

    void Create_Layers();

    // Appends object to the layer (-1..1) and takes ownership. A null object or a layer outside
    // -1..1 is logged and nothing is added (the object is then still the caller's).
    void Register(Game_Object* object, int layer);

    // Runs every object's Update, layer by layer; an object answering false is deleted at once.
    // Objects appended while the pass runs get their first Update in the same pass, unless their
    // layer was already walked.
    void Run_Frame();

    // Deletes every object that is not persistent (map change); the others keep their order.
    void Remove_Transient();

    // Deletes every object (shutdown).
    void Clear();

    // Read-only view for tests and tools.
    const Objects& Layer(int layer) const;

private:
    template <typename Predicate> void Delete_Where(Predicate should_delete);

    Objects layers[LAYER_COUNT];
};

extern World The_World;
