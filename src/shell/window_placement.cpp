/*
 * Sizes and places windows on a diagonal cascade inside a rectangular area. Both functions take
 * three quarters of the area, bounded below by the workable size and above by the area, and count
 * how many diagonal steps fit before a box would leave it. Offsets past that count wrap to the top
 * left. NewWindowBox also searches for a free place, starting one step past the window on top.
 */
#include "shell/window_placement.h"

#include <algorithm>

namespace corvane {

namespace {

int Workable(int wanted, int minimum, int area) {
    // The minimum wins over wanted, and the area wins over both; for example wanted 180, minimum
    // 320 and area 240 give 240.
    return std::max(1, std::min(std::max(wanted, minimum), area));
}

// How many cascade places fit before a box of this size would leave the area.
int Places(int areaWidth, int areaHeight, int width, int height, int step) {
    if (step <= 0)
        return 1;
    // The tighter side decides. Area 800x600, box 600x450 and step 30 give min(6, 5) = 5, so 6
    // places at offsets 0 to 150. A box larger than the area yields one place.
    return 1 + std::max(0, std::min((areaWidth - width) / step, (areaHeight - height) / step));
}

} // namespace

WindowBox NewWindowBox(int areaWidth, int areaHeight, int step,
                       const std::vector<WindowBox>& others, int topIndex) {
    WindowBox box;
    box.width = Workable(areaWidth * 3 / 4, kWorkableWidth, areaWidth);
    box.height = Workable(areaHeight * 3 / 4, kWorkableHeight, areaHeight);
    const int places = Places(areaWidth, areaHeight, box.width, box.height, step);
    int start = 0;
    if (topIndex >= 0 && topIndex < static_cast<int>(others.size()) && step > 0) {
        const WindowBox& top = others[static_cast<std::size_t>(topIndex)];
        // The top window only sets the start when it sits on the diagonal at a multiple of step;
        // otherwise the search begins at place 1.
        if (top.x == top.y && top.x >= 0 && top.x % step == 0)
            start = top.x / step + 1;
        else
            start = 1;
    }
    auto taken = [&](int place) {
        return std::any_of(others.begin(), others.end(), [&](const WindowBox& o) {
            return o.x == place * step && o.y == place * step;
        });
    };
    int place = start % places;
    for (int tried = 0; tried < places && taken(place); ++tried)
        place = (place + 1) % places;
    if (taken(place))
        place = start % places;
    box.x = box.y = place * step;
    return box;
}

std::vector<WindowBox> CascadeBoxes(int areaWidth, int areaHeight, int step, int count) {
    std::vector<WindowBox> boxes;
    if (count <= 0)
        return boxes;
    // The boxes shrink so that count windows fit without wrapping, but never below three quarters:
    // width 1000, step 30 and 4 windows give max(750, 910) = 910.
    const int spread = (count - 1) * std::max(step, 0);
    const int width =
        Workable(std::max(areaWidth * 3 / 4, areaWidth - spread), kWorkableWidth, areaWidth);
    const int height =
        Workable(std::max(areaHeight * 3 / 4, areaHeight - spread), kWorkableHeight, areaHeight);
    const int places = Places(areaWidth, areaHeight, width, height, step);
    for (int i = 0; i < count; ++i) {
        // Window i and window i + places get the same offset.
        const int offset = (i % places) * std::max(step, 0);
        boxes.push_back(WindowBox{offset, offset, width, height});
    }
    return boxes;
}

} // namespace corvane
