/*
 * Registers each drawable by its address and finds it again by linear search when it is destroyed.
 */
#include "world/drawable.h"

#include <algorithm>

std::vector<Drawable*> Drawables;

Drawable::Drawable()
{
    Drawables.push_back(this);
}

Drawable::Drawable(const Drawable&)
{
    Drawables.push_back(this);
}

Drawable::~Drawable()
{
    // Erasing shifts the later entries down, which keeps the others in order.
    const auto it = std::find(Drawables.begin(), Drawables.end(), this);
    if (it != Drawables.end())
        Drawables.erase(it);
}
