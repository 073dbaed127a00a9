// The fixed lines of the main screen: the column headers, the call line with its mode label
// and prompts, and the key legend.
#pragma once

#include <string_view>

#include "console/screen.h"

namespace lunaplan {

// The header above both schedule windows.
inline constexpr std::string_view kColumnHeader =
    "Stat A      Stat B      Mo  Day  Time  Freq  Pa Pb  Notes:";

// Shown when no more than one slot of the book is left.
inline constexpr const char* kCapacityWarning =
    "Last entry possible.... Delete some old before next entry";

// Rows and rectangles of the main screen.
namespace area {
constexpr Rect kFullScreen{1, 1, 80, 25};
constexpr Rect kUpperWindow{1, 2, 80, 9};
constexpr Rect kEntryLine{1, 10, 80, 10};
constexpr Rect kRows10To11{1, 10, 80, 11};
constexpr Rect kCallLine{1, 12, 80, 12};
constexpr Rect kCallEntry{15, 12, 25, 12};
constexpr Rect kCallEntryTyping{15, 12, 25, 13};
constexpr Rect kLowerWindow{1, 15, 80, 23};
constexpr Rect kClearUpper{1, 2, 80, 11};
constexpr Rect kClearLower{1, 15, 80, 24};
}  // namespace area

// Writes text in high intensity, then returns to normal intensity.
void writeHigh(Screen& s, std::string_view text);

void drawBrowseScreen(Screen& s);
void drawSortLabel(Screen& s);
void drawKeyLegend(Screen& s);

void showRollSortPrompt(Screen& s);
void showEntryPrompt(Screen& s);
void showEditPrompt(Screen& s);

// The call line's label after a switch of mode.
void drawModeLabel(Screen& s, bool sortMode);

// Clears a rectangle of the screen; it stays the current window.
void clearArea(Screen& s, const Rect& r);

}  // namespace lunaplan
