#pragma once
// The desktop platform's own screens: one small panel over the game's window with a title, a
// list of rows and a close button. It serves the saved-games picker (rows are pressable) and the
// leaderboard and achievement screens (rows are plain lines).
//
// The object is "GamesServicesPanel" and survives scene switches; its parts are
// "Window/Title", "Window/Row0" .. "Window/RowN" and "Window/ButtonClose".
#include <functional>
#include <string>
#include <vector>

namespace sdk::games {

struct PanelRow {
    std::string text;
    // Set for a row the player can choose: the panel closes, then this runs.
    std::function<void()> onChoose;
};

class GamesPanel {
public:
    static bool IsOpen();
    // Replaces any open panel (which then counts as closed by the player). `onClose` runs when the
    // player closes the panel or it goes without a choice.
    static void Open(const std::string& title, std::vector<PanelRow> rows, std::function<void()> onClose);
    // Closes the panel as the close button does.
    static void Close();
};

} // namespace sdk::games
