#pragma once
// Drawable: anything the map draws between its lower and upper tile passes, back to front by
// Get_Depth. Every live Drawable is in the Drawables list: constructing one (copies too) appends
// it, destroying one removes it. The list never owns.
#include <vector>

class Drawable {
public:
    Drawable();
    Drawable(const Drawable&);
    Drawable& operator=(const Drawable&) { return *this; } // keeps this object's registration
    virtual ~Drawable();

    // Draws at the object's map position minus the camera.
    virtual void Draw() = 0;
    // Sort key: smaller is drawn first (further back).
    virtual float Get_Depth() = 0;
};

extern std::vector<Drawable*> Drawables;
