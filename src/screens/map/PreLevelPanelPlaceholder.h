#pragma once
// Opens the pre-level panel of the level just loaded. Until that panel's template exists, this
// placeholder does what its play button will do instead: it stops the level's load checks (the
// level opened), sends the start-level event, records the level as the last one played and
// switches to "Play" behind the loading canvas.
class PreLevelPanelPlaceholder {
public:
    static void Open(int level);
    // Whether the pre-level panel's template is in the resources.
    static bool PanelExists();
};
