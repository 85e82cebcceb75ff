#include "services/server/DataManager.h"

// The built-in app list. Its pictures are packed with the game ("resource:" addresses, which only
// this list may use); the server's lists name https addresses.
const std::string& DataManager::strDefaultData() {
    static const std::string text = R"json({
 "data": [
  {
   "index": "1",
   "icon_url": "resource:Textures/MoreGames/icon_01",
   "name": "Cookie Cascade",
   "description": "Swap, match and cascade through thousands of sweet levels.",
   "package": "org.cookiecascade.game",
   "ss_url": "resource:Textures/MoreGames/shot_01",
   "ads_power": "0",
   "ads_native": "0"
  },
  {
   "index": "2",
   "icon_url": "resource:Textures/MoreGames/icon_02",
   "name": "Moonlit Garden",
   "description": "Grow a quiet garden by the light of the moon.",
   "package": "org.example.moonlitgarden",
   "ss_url": "resource:Textures/MoreGames/shot_02",
   "ads_power": "0",
   "ads_native": "0"
  },
  {
   "index": "3",
   "icon_url": "resource:Textures/MoreGames/icon_03",
   "name": "Pebble Parade",
   "description": "Line up river pebbles on a calm puzzle walk.",
   "package": "org.example.pebbleparade",
   "ss_url": "resource:Textures/MoreGames/shot_03",
   "ads_power": "0",
   "ads_native": "0"
  },
  {
   "index": "4",
   "icon_url": "resource:Textures/MoreGames/icon_04",
   "name": "Lantern Bay",
   "description": "Light the lanterns of a harbour town, one knot at a time.",
   "package": "org.example.lanternbay",
   "ss_url": "resource:Textures/MoreGames/shot_04",
   "ads_power": "0",
   "ads_native": "0"
  },
  {
   "index": "5",
   "icon_url": "resource:Textures/MoreGames/icon_05",
   "name": "Tiny Tugboats",
   "description": "Steer little boats through crowded canals.",
   "package": "org.example.tinytugboats",
   "ss_url": "resource:Textures/MoreGames/shot_05",
   "ads_power": "0",
   "ads_native": "0"
  },
  {
   "index": "6",
   "icon_url": "resource:Textures/MoreGames/icon_06",
   "name": "Paper Kites",
   "description": "Fold, fly and chase the wind over the hills.",
   "package": "org.example.paperkites",
   "ss_url": "resource:Textures/MoreGames/shot_06",
   "ads_power": "0",
   "ads_native": "0"
  },
  {
   "index": "7",
   "icon_url": "resource:Textures/MoreGames/icon_07",
   "name": "Honey Hollow",
   "description": "Help the bees fill every comb before winter.",
   "package": "org.example.honeyhollow",
   "ss_url": "resource:Textures/MoreGames/shot_07",
   "ads_power": "0",
   "ads_native": "0"
  },
  {
   "index": "8",
   "icon_url": "resource:Textures/MoreGames/icon_08",
   "name": "Marble Mountain",
   "description": "Roll marbles down winding tracks to the valley.",
   "package": "org.example.marblemountain",
   "ss_url": "resource:Textures/MoreGames/shot_08",
   "ads_power": "0",
   "ads_native": "0"
  },
  {
   "index": "9",
   "icon_url": "resource:Textures/MoreGames/icon_09",
   "name": "Snowfall Sudoku",
   "description": "Number puzzles with a soft winter hush.",
   "package": "org.example.snowfallsudoku",
   "ss_url": "resource:Textures/MoreGames/shot_09",
   "ads_power": "0",
   "ads_native": "0"
  },
  {
   "index": "10",
   "icon_url": "resource:Textures/MoreGames/icon_10",
   "name": "Cactus Cafe",
   "description": "Serve prickly drinks in the desert's only cafe.",
   "package": "org.example.cactuscafe",
   "ss_url": "resource:Textures/MoreGames/shot_10",
   "ads_power": "0",
   "ads_native": "0"
  },
  {
   "index": "11",
   "icon_url": "resource:Textures/MoreGames/icon_11",
   "name": "Orbit Blocks",
   "description": "Fit falling blocks around a spinning planet.",
   "package": "org.example.orbitblocks",
   "ss_url": "resource:Textures/MoreGames/shot_11",
   "ads_power": "0",
   "ads_native": "0"
  },
  {
   "index": "12",
   "icon_url": "resource:Textures/MoreGames/icon_12",
   "name": "Tidepool Friends",
   "description": "Match shells and meet the creatures of the shore.",
   "package": "org.example.tidepoolfriends",
   "ss_url": "resource:Textures/MoreGames/shot_12",
   "ads_power": "0",
   "ads_native": "0"
  },
  {
   "index": "13",
   "icon_url": "resource:Textures/MoreGames/icon_13",
   "name": "Word Orchard",
   "description": "Pick letters like apples and grow long words.",
   "package": "org.example.wordorchard",
   "ss_url": "resource:Textures/MoreGames/shot_13",
   "ads_power": "0",
   "ads_native": "0"
  },
  {
   "index": "14",
   "icon_url": "resource:Textures/MoreGames/icon_14",
   "name": "Fox and Fern",
   "description": "Guide a curious fox through the forest maze.",
   "package": "org.example.foxandfern",
   "ss_url": "resource:Textures/MoreGames/shot_14",
   "ads_power": "1",
   "ads_native": "1"
  },
  {
   "index": "15",
   "icon_url": "resource:Textures/MoreGames/icon_15",
   "name": "Starlight Solitaire",
   "description": "A calm card game under a sky full of stars.",
   "package": "org.example.starlightsolitaire",
   "ss_url": "resource:Textures/MoreGames/shot_15",
   "ads_power": "1",
   "ads_native": "1"
  },
  {
   "index": "16",
   "icon_url": "resource:Textures/MoreGames/icon_16",
   "name": "Bubble Brook",
   "description": "Pop bubbles downstream and free the fish.",
   "package": "org.example.bubblebrook",
   "ss_url": "resource:Textures/MoreGames/shot_16",
   "ads_power": "1",
   "ads_native": "1"
  },
  {
   "index": "17",
   "icon_url": "resource:Textures/MoreGames/icon_17",
   "name": "Clockwork Cats",
   "description": "Wind up the cats and watch the machine run.",
   "package": "org.example.clockworkcats",
   "ss_url": "resource:Textures/MoreGames/shot_17",
   "ads_power": "1",
   "ads_native": "1"
  }
 ]
})json";
    return text;
}
