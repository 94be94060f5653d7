/*
 * Owns the game objects as raw pointers in per-layer lists. Register appends to a layer, Run_Frame
 * updates the layers from lowest to highest and deletes objects that report they are done, and
 * both removal calls share one erase-and-delete walk, differing only in the predicate.
 */
#include "world/world.h"

#include "core/log.h"
#include "world/game_object.h"

#include <string>

World The_World;

void World::Create_Layers()
{
    // Drops the pointers without deleting the objects, so layers that still own some need Clear
    // first.
    for (auto& layer : layers)
        layer.clear();
}

void World::Register(Game_Object* object, int layer)
{
    if (object == nullptr) {
        Log("TRIED TO ADD A NULL POINTER INTO THE WORLD VIA REGISTER()!!!");
        return;
    }
    if (layer < FIRST_LAYER || layer > LAST_LAYER) {
        Log("TRIED TO REGISTER AN OBJECT INTO WORLD LAYER " + std::to_string(layer) +
            ", WHICH DOES NOT EXIST (LAYERS ARE -1, 0 AND 1)");
        return;
    }
    // Shifts the layer number to an array index: -1 becomes 0, 1 becomes 2.
    layers[layer - FIRST_LAYER].push_back(object);
}

void World::Run_Frame()
{
    for (auto& layer : layers) {
        // std::list iterators stay valid while objects are appended during the walk, and the end
        // is re-read after every step, so late arrivals to this layer run in this pass too.
        for (auto it = layer.begin(); it != layer.end();) {
            Game_Object* object = *it;
            if (object->Update()) {
                ++it;
                continue;
            }
            // The object is unlinked before its destructor runs, and erase returns the next node
            // to continue from.
            it = layer.erase(it);
            delete object;
        }
    }
}

template <typename Predicate> void World::Delete_Where(Predicate should_delete)
{
    for (auto& layer : layers) {
        for (auto it = layer.begin(); it != layer.end();) {
            Game_Object* object = *it;
            if (!should_delete(*object)) {
                ++it;
                continue;
            }
            it = layer.erase(it);
            delete object;
        }
    }
}

void World::Remove_Transient()
{
    Delete_Where([](const Game_Object& object) { return !object.persistent; });
}

void World::Clear()
{
    Delete_Where([](const Game_Object&) { return true; });
}

const World::Objects& World::Layer(int layer) const
{
    // Precondition: layer is -1 to 1, since it indexes the array directly.
    return layers[layer - FIRST_LAYER];
}
