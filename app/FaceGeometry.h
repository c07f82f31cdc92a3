// The face's place and size in the client area, the normal geometry kept aside while the window
// is minimised, and the rules that lay them out. A plain value: what the window knows (its client
// size, its state, the mouse) comes in as arguments.
#pragma once

#include "platform/kernel/WinDef.h"

#include <cstdint>

// What the layout depends on besides the face itself.
struct TFaceLayout {
    int width = 0, height = 0; // the client area
    bool minimized = false;
    bool digital = false;
    bool shiftDown = false, tracking = false; // Shift held while the face is dragged
};

struct TFaceGeometry {
    std::int16_t centerX = 0, centerY = 0; // client coordinates
    std::int16_t radius = 0;               // of the analog face
    std::int16_t extentX = 0, extentY = 0; // half-width and half-height of the digital box
    std::int16_t faceSet = 0;              // placed by the user, not laid out automatically
    std::int16_t iconGeometry = 0;         // the minimised geometry is in force, the normal saved
    std::int16_t savedCenterX = 0, savedCenterY = 0;
    std::int16_t savedRadius = 0;
    std::int16_t savedExtentX = 0, savedExtentY = 0;
    RECT faceRect{}; // where a press picks the face up

    // Half the face's width and height: the extents when digital, else the radius.
    SIZE HalfSize(bool digital) const;
    void SetFaceRect(bool digital);

    // A normal geometry as the settings keep it: the saved copies equal it, and a centre with
    // both coordinates above 0 was placed by the user.
    void SetNormal(int cx, int cy, int ex, int ey, int r);

    // Lays the face out for the client area. `floating` (the face keeps its size until it no
    // longer fits) is the window's flag, which the rules set and clear. True when a Shift drag
    // would take the face past an edge: the geometry stays and the caller holds the cursor in.
    bool Update(const TFaceLayout& layout, std::int16_t& floating);

    // Centre and extents keep their proportional place when the client area goes from
    // `before` to `after`; only a face placed by the user or a digital box moves. A zero side
    // before leaves that dimension as it is.
    void ScaleWithClient(SIZE before, SIZE after, bool digital);

  private:
    void RestoreSaved(bool digital);
};
