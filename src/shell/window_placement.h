#pragma once

#include <vector>

namespace corvane {

// A window's place inside the frame's area, in pixels.
struct WindowBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const WindowBox&) const = default;
};

// The smallest account window that is still comfortable to work in.
inline constexpr int kWorkableWidth = 320;
inline constexpr int kWorkableHeight = 200;

// Where a new account window goes: three quarters of the area (never less than workable,
// never more than the area), one title bar down and right of the window on top, on a place no
// other window starts at, and always wholly inside the area.
WindowBox NewWindowBox(int areaWidth, int areaHeight, int step,
                       const std::vector<WindowBox>& others, int topIndex);

// Window > Cascade for count windows, back to front: each a title bar down and right of the
// one behind it, all the same size, large enough to work in and inside the area (starting at
// the top left again where the steps would leave it).
std::vector<WindowBox> CascadeBoxes(int areaWidth, int areaHeight, int step, int count);

} // namespace corvane
