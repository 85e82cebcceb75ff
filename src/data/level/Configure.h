/*
 * Holds no mutable state, so its values can be read from anywhere once static initialisation is
 * over, without a Configure object. The strings are inline constants defined here, while the maps
 * and kind lists are only declared and get their contents in Configure.cpp. Some strings are
 * finished resource names and others are stems or folders that a caller completes with a number or
 * a name, so the end of a value matters as much as its start. Several paths are written out more
 * than once, as constants or table entries, and such copies have to change together.
 */
#pragma once
// Resource names and kind tables: the paths the code loads, the sorting orders of the cell
// layers, the maps from piece kinds to sprites, prefixes and skins, and from the level file's
// ratio keys to piece kinds.
#include "data/level/ItemType.h"

#include <array>
#include <map>
#include <string>
#include <vector>

// Member names are no guide to resource names: SoundClearCoconut points at sound_clear_move_stone
// and effect_xiaochu_f at effect_destroy_f. To find where a resource is used, search for its value
// first. The paths carry no file extension.
class Configure {
public:
    // Usable wherever a constant expression is wanted. Pass it by value: binding it to a
    // reference, as std::min does, would also need a definition outside the class.
    static const int ChestStarTargetAmount = 20;

    // Covers the row, column and bomb breakers of six colours plus the rainbow. Colour 1 is skin
    // row0 and colour 6 is row5. Read it through GetSpineSymbolSkinName, which deals with the
    // kinds that have no entry.
    static const std::map<ItemType, std::string> dictSpineSymbolSkinName;
    // Finished sprite paths for the breakers, ItemType::Chocolate and the six butterflies. A const
    // map has no operator[], so look a kind up with find and handle the end case; at throws
    // std::out_of_range for a kind without an entry.
    static const std::map<ItemType, std::string> TypeResourcePathDict;
    // Mixes stems and finished paths. The six butterflies share the stem Prefabs/Items/fish,
    // whereas a breaker's value is already complete, such as Textures/symbol/bomb2 for the bomb of
    // colour 3. Code that appends a number has to tell the two apart by kind.
    static const std::map<ItemType, std::string> typePrefixDict;
    // Several keys may lead to one kind: radio_tool_3 and radio_tool_5 both give CookieRandom.
    // Keys match by exact spelling and the number is part of the key, so radio_bomb_timer_7 is
    // found and radio_bomb_timer_6 is not.
    static const std::map<std::string, ItemType> ratioConfigItemTypeDict;
    // In number order, so cookie c is at index c - 1 and Cookie4 is at index 3. Reordering the
    // list would break code that goes from an index to a colour.
    static const std::vector<ItemType> cookieTypeList;
    // Runs parallel to cookieTypeList: index 1 is Cookie2 there and Butterfly2 here.
    static const std::vector<ItemType> butterflyTypeList;

    // The kind's animation skin, or "default".
    static std::string GetSpineSymbolSkinName(ItemType type);

    // Just a nested scope, read as Configure::StaticConfigPath::SKU without creating an object.
    struct StaticConfigPath {
        static inline const std::string SKU = "Config/SKUTable";
    };

    // Board frame.
    static inline const std::string NoneTilePrefabPath = "Prefabs/PlayScene/TileLayer/NoneTile";
    static inline const std::string LightTilePrefabPath = "Prefabs/PlayScene/TileLayer/LightTile";
    static inline const std::string DarkTilePrefabPath = "Prefabs/PlayScene/TileLayer/DarkTile";
    static inline const std::string NodePrefabPath = "Prefabs/PlayScene/Node";
    static inline const std::string NodeBlurMaskPrefabPath = "Prefabs/PlayScene/NodeBlurMask";
    static inline const std::string Mask = "Prefabs/PlayScene/Mask";
    // A folder, not a prefab: the tile name goes straight after the slash. Appending DarkTile
    // gives the value of DarkTilePrefabPath.
    static inline const std::string TileBar = "Prefabs/PlayScene/TileLayer/";
    // The four side folders lie inside the TileBar folder, so moving that folder means changing
    // these strings and the three tile paths above as well.
    static inline const std::string TileBoardTop = "Prefabs/PlayScene/TileLayer/Top/";
    static inline const std::string TileBoardBottom = "Prefabs/PlayScene/TileLayer/Bottom/";
    static inline const std::string TileBoardRight = "Prefabs/PlayScene/TileLayer/Right/";
    static inline const std::string TileBoardLeft = "Prefabs/PlayScene/TileLayer/left/";
    // Walls, roads, exits.
    static inline const std::string verticalBar = "Prefabs/PlayScene/map_bar_d0";
    // The digit selects the direction here, 0 for vertical and 1 for horizontal, unlike the digits
    // in the cookie names.
    static inline const std::string horizontalBar = "Prefabs/PlayScene/map_bar_d1";
    static inline const std::string MapRoadAngle = "Textures/map/map_road_angle";
    static inline const std::string MapRoadBar = "Textures/map/map_road_bar";
    static inline const std::string map_exit = "Textures/map/map_exit";
    // Plain pieces.
    static inline const std::string cookiePrefix = "Prefabs/Cookies/f";
    // The constants count cookies from 1, the prefabs from 0. For colour c the path is
    // cookiePrefix followed by c - 1, so colour 3 gives Prefabs/Cookies/f2, the value of Cookie3.
    static inline const std::string Cookie1 = "Prefabs/Cookies/f0";
    static inline const std::string Cookie2 = "Prefabs/Cookies/f1";
    static inline const std::string Cookie3 = "Prefabs/Cookies/f2";
    static inline const std::string Cookie4 = "Prefabs/Cookies/f3";
    static inline const std::string Cookie5 = "Prefabs/Cookies/f4";
    static inline const std::string Cookie6 = "Prefabs/Cookies/f5";
    static inline const std::string CookieSpritePrefix = "Textures/symbol/f";
    // Stones.
    static inline const std::string Stone1 = "Prefabs/Items/stone1";
    // Stones keep their number, with no shift by one as for the cookies: Stone2 is stone2.
    static inline const std::string Stone2 = "Prefabs/Items/stone2";
    static inline const std::string Stone3 = "Prefabs/Items/stone3";
    static inline const std::string Stone4 = "Prefabs/Items/stone4";
    static inline const std::string Stone5 = "Prefabs/Items/stone5";
    static inline const std::string StoneOil = "Prefabs/Items/stone_oil";
    // A stem to be completed by the caller. TargetSpriteMoveStaticStone begins with the same text
    // but is a finished path.
    static inline const std::string MoveStaticStonePrefabPrefix = "Prefabs/Items/move_static_stone";
    static inline const std::string TargetSpriteMoveStaticStone = "Prefabs/Items/move_static_stone_target_sprite";
    static inline const std::string TargetSpriteHardStone = "Prefabs/Items/hard_stone_target_sprite";
    // The HardStone entry of typePrefixDict holds the same string, typed out again in
    // Configure.cpp, so the two must change together.
    static inline const std::string HardStone = "Sprites/hardstone";
    // Cats.
    static inline const std::string Cat1 = "Prefabs/Items/f12";
    static inline const std::string Cat2 = "Prefabs/Items/f13";
    // Ends in the first digit of the cats' numbers: adding 2 gives Textures/symbol/f12 and adding
    // 3 gives f13, the numbers used by Cat1 and Cat2. Adding the whole 12 would give f112.
    static inline const std::string CatSpritePrefix = "Textures/symbol/f1";
    // Coconuts.
    static inline const std::string Coconut1 = "Prefabs/Items/move_stone1";
    // Coconuts are called move_stone in the resource names and in the ratio keys, with the number
    // unchanged: radio_move_stone_2 leads to the kind one after Coconut1Layer.
    static inline const std::string Coconut2 = "Prefabs/Items/move_stone2";
    static inline const std::string Coconut3 = "Prefabs/Items/move_stone3";
    static inline const std::string Coconut4 = "Prefabs/Items/move_stone4";
    static inline const std::string Coconut5 = "Prefabs/Items/move_stone5";
    // Jelly and bears.
    static inline const std::string Jelly1 = "Prefabs/JellyBear/jelly1";
    static inline const std::string Jelly2 = "Prefabs/JellyBear/jelly2";
    static inline const std::string JellyBear = "Prefabs/JellyBear/jellybear";
    // Has the same last name as JellyBear in a different folder, so a lookup by file name alone
    // would confuse the two.
    static inline const std::string SpineJellyBear = "Prefabs/SpineAnim/jellybear";
    // Locks and oil.
    static inline const std::string Lock1 = "Prefabs/Items/lock1";
    static inline const std::string Lock2 = "Prefabs/Items/lock2";
    static inline const std::string Oil1 = "Prefabs/Items/Oil1";
    static inline const std::string Oil2 = "Prefabs/Items/Oil2";
    // The texture is spelled oil1 and the prefab Oil1. An exact string comparison tells them
    // apart, so one can't be derived from the other by swapping the folder.
    static inline const std::string Oil1Sprite = "Textures/symbol/oil1";
    static inline const std::string MovableOil = "Textures/symbol/moveoil";
    // Chocolate.
    static inline const std::string Chocolate1 = "Textures/sumbol/chocolate1";
    static inline const std::string Chocolate2 = "Textures/symbol/chocolate2";
    // From here to Chocolate6 the path is a prefab with an underscore before the number, while
    // Chocolate2 is a texture without one. These names therefore can't be built from
    // chocolatePrefix and a layer number.
    static inline const std::string Chocolate3 = "Prefabs/Items/chocolate_3";
    static inline const std::string Chocolate4 = "Prefabs/Items/chocolate_4";
    static inline const std::string Chocolate5 = "Prefabs/Items/chocolate_5";
    static inline const std::string Chocolate6 = "Prefabs/Items/chocolate_6";
    // On its own it is the typePrefixDict entry of ItemType::Chocolate; followed by 1 it is that
    // kind's path in TypeResourcePathDict.
    static inline const std::string chocolatePrefix = "Textures/symbol/chocolate";
    // Differs from Chocolate1 by the case of its first letter, and names a prefab, not a texture.
    static inline const std::string chocolate1 = "Prefabs/Items/chocolate1";
    // Monster.
    static inline const std::string monster = "Prefabs/Items/CW_mmc";
    static inline const std::string AnimMonster = "Prefabs/Items/monsterItem";
    // Butterflies and eggs.
    static inline const std::string butterflyPrefix = "Prefabs/Items/fish";
    // Equals butterflyPrefix followed by the colour minus one, as for the cookies: colour 6 gives
    // fish5.
    static inline const std::string butterfly1 = "Prefabs/Items/fish0";
    static inline const std::string butterfly2 = "Prefabs/Items/fish1";
    static inline const std::string butterfly3 = "Prefabs/Items/fish2";
    static inline const std::string butterfly4 = "Prefabs/Items/fish3";
    static inline const std::string butterfly5 = "Prefabs/Items/fish4";
    static inline const std::string butterfly6 = "Prefabs/Items/fish5";
    // Here the colour is appended unchanged. Colour 3 is the sprite fish3 but the prefab fish2;
    // subtracting one for the sprite as well would give the sprite of colour 2, and fish0 for
    // colour 1.
    static inline const std::string ButterflySpritePrefix = "Textures/symbol/fish";
    static inline const std::string eggPrefix = "Prefabs/Items/egg";
    // Eggs count like the butterfly prefabs, from egg0 for the first to egg5 for the sixth.
    static inline const std::string egg1 = "Prefabs/Items/egg0";
    static inline const std::string egg2 = "Prefabs/Items/egg1";
    static inline const std::string egg3 = "Prefabs/Items/egg2";
    static inline const std::string egg4 = "Prefabs/Items/egg3";
    static inline const std::string egg5 = "Prefabs/Items/egg4";
    static inline const std::string egg6 = "Prefabs/Items/egg5";
    // Time bombs.
    static inline const std::string timebombPrefix = "Prefabs/Items/timer_bomb";
    // A texture stem, while timebombPrefix points into the prefab folder, so the two load
    // different types of resource.
    static inline const std::string timebombNumberPrefix = "Textures/symbol/num";
    // Factories, firefly boxes, carpet, cakes.
    static inline const std::string factoryPrefix = "Sprites/basket";
    // Begins with the whole of factoryPrefix, so a search for resources by that stem would catch
    // the frame too.
    static inline const std::string basketFrame = "Sprites/basket_frame";
    static inline const std::string FireflyPrefab = "Prefabs/Items/target_firefly";
    static inline const std::string FireflyBoxPrefab = "Prefabs/Items/symbol_firfly_box";
    static inline const std::string FireflyAnim = "Prefabs/Anim/target_firefly_0";
    static inline const std::string FootclothPrefab = "Prefabs/Items/footcloth";
    // One texture per quarter of a cake. The four names differ just in left or right and bottom or
    // top, so a mix-up would load the wrong corner rather than fail.
    static inline const std::string CakeLeftBottom = "Textures/symbol/cake_left_bottom";
    static inline const std::string CakeLeftTop = "Textures/symbol/cake_left_top";
    static inline const std::string CakeRightBottom = "Textures/symbol/cake_right_bottom";
    static inline const std::string CakeRightTop = "Textures/symbol/cake_right_top";
    // Animated pieces and target icons.
    static inline const std::string SpineSymbol = "Prefabs/SpineAnim/SpineSymbol";
    // The three target paths write out the folder that TargetPrefabsFolder holds below, so moving
    // it takes four edits.
    static inline const std::string TargetBombPrefab = "Prefabs/Target/target_bomb";
    static inline const std::string TargetLinePrefab = "Prefabs/Target/target_Line";
    static inline const std::string TargetSamePrefab = "Prefabs/Target/target_same";
    // Words.
    static inline const std::string WordMissionComplete = "Textures/word/word_complete";
    static inline const std::string WordAmazing = "Textures/word/word_amaze";
    static inline const std::string WordExcited = "Textures/word/word_excited";
    static inline const std::string WordIncredible = "Textures/word/word_incredible";
    static inline const std::string WordNoMoreMove = "Textures/word/word_no_more_move";
    static inline const std::string WordNoMoreTime = "Textures/word/word_no_more_time";
    static inline const std::string WordNoMatchesShuffling = "Textures/word/word_shuffing";
    // Destruction effects.
    static inline const std::string FX_Explosion_ChocolatePrefix = "Effects/Common/effect_xiaochu_chocolate";
    static inline const std::string FX_Explosion_LockPrefix = "Effects/hd/effect_destroy_lock";
    static inline const std::string FX_Explosion_JellyPrefix = "Effects/hd/effect_destroy_jelly";
    // Lies under FX/, as the cake effect does, so neither CommonEffectsFolder nor HdEffectsFolder
    // fits in front of these two.
    static inline const std::string FX_Explosion_HardStonePrefix = "FX/FXExplosionHardStone";
    static inline const std::string FX_Explosion_CakePrefix = "FX/FXExplosionCake";
    static inline const std::string FX_Explosion_MoveStonePrefix = "Effects/hd/effect_xiaochu_move_stone";
    static inline const std::string FX_Explosion_StonePrefix = "Effects/hd/effect_xiaochu_stone";
    static inline const std::string FX_Explosion_OilePrefix = "Effects/Common/effect_xiaochu_move_oil";
    // Equal to FX_Explosion_OilePrefix, so both names lead to the same effect. Giving one of them
    // its own effect means changing its string, not the shared resource.
    static inline const std::string FX_Explosion_MoveOilPrefix = "Effects/Common/effect_xiaochu_move_oil";
    // A complete name, although it equals FX_Explosion_StonePrefix followed by _oil. Matching
    // resources by the stone stem would find this one too.
    static inline const std::string FX_Explosion_StoneOil = "Effects/hd/effect_xiaochu_stone_oil";
    static inline const std::string effect_xiaochu_f = "Effects/hd/effect_destroy_f";
    static inline const std::string effect_egg_f = "Effects/Common/effect_egg_f";
    static inline const std::string effect_shijianboom = "Effects/Common/effect_shijianboom";
    // Special effects.
    static inline const std::string effect_bomb_explode = "Effects/Common/effect_bomb_explode";
    // The same effect as effect_bomb_explode under a second name, so editing the resource itself
    // alters both uses.
    static inline const std::string effect_magic_bomb = "Effects/Common/effect_bomb_explode";
    static inline const std::string effect_shuxiao1 = "Effects/Common/effect_shuxiao_jianhua1";
    static inline const std::string effect_hengxiao1 = "Effects/Common/effect_hengxiao_jianhua1";
    // The value ends in 1 though the member name does not, so effect_same_fly_end can't be formed
    // by appending _end to it.
    static inline const std::string effect_same_fly = "Effects/Common/effect_same_fly1";
    static inline const std::string effect_same_shouji = "Effects/Common/effect_same_shouji";
    static inline const std::string effect_same_shouji_normal = "Effects/Common/effect_same_shouji_normal";
    static inline const std::string effect_same_fashe = "Effects/Common/effect_same_fashe";
    static inline const std::string effect_same_fly_end = "Effects/Common/effect_same_fly_end";
    static inline const std::string effect_collect = "Effects/Common/effect_collect";
    static inline const std::string effect_chuizi_daji = "Effects/Common/effect_chuizi_daji";
    static inline const std::string effect_chuansongmen = "Effects/Common/effect_chuansongmen";
    static inline const std::string effect_chuansongmen1 = "Effects/Common/effect_chuansongmen1";
    static inline const std::string effect_score_middle = "Effects/Common/effect_score_middle";
    static inline const std::string effect_same_tow = "Effects/Common/effect_same_tow";
    static inline const std::string effect_xiaochu_hengshuxiao_top = "Effects/Common/effect_xiaochu_hengshuxiao_top";
    static inline const std::string effect_xiaochu_same_tow1 = "Effects/Common/effect_xiaochu_same_tow1";
    static inline const std::string FX_Rainbow_Blast = "Effects/Common/effect_rainbow_blast";
    static inline const std::string effect_juneng_fly = "Effects/Common/effect_juneng_fly";
    // Animations.
    static inline const std::string MovieAnim = "Prefabs/Anim/movieAnim";
    static inline const std::string FlyingCoin = "Prefabs/Anim/effect_coin_6";
    static inline const std::string AnimMagicHammer = "Prefabs/Anim/hammer";
    static inline const std::string AnimMagicBomb = "Prefabs/Anim/bomb";
    static inline const std::string AnimMagicSame = "Prefabs/Anim/magicSame";
    static inline const std::string SpineImageGroup = "Prefabs/SpineAnim/SpineImageGroup";
    static inline const std::string SpineLiHe = "Prefabs/SpineAnim/Lihe";
    // Panels and scenes.
    static inline const std::string UIRankItem = "Prefabs/UI/UIRankItemTemplate";
    static inline const std::string UICanvasLoading = "Prefabs/UI/CanvasLoading";
    // A bare name without a folder, like LevelPlay; UIPrefabsFolder does not belong in front of
    // either.
    static inline const std::string LevelSelect = "LevelSelect";
    static inline const std::string LevelPlay = "Play";
    // Music and sounds.
    static inline const std::string SoundPath = "Sound/";
    // Contains the folder already. Joining it to SoundPath would ask for Sound/Sound/music_menu;
    // SoundPath is for names that come without a folder.
    static inline const std::string BGMMenu = "Sound/music_menu";
    static inline const std::string BGMGame = "Sound/music_gaming";
    static inline const std::string SoundFailed = "Sound/music_fail";
    static inline const std::string SoundSuccess = "Sound/music_succ";
    static inline const std::string SoundButtonClick = "Sound/sound_button_clicked";
    static inline const std::string SoundRoad = "Sound/sound_road";
    static inline const std::string SoundCreate = "Sound/sound_create";
    static inline const std::string Sound_Shuffling = "Sound/word_shuffling";
    static inline const std::string SoundMissionCompleted = "Sound/word_missioncompleted";
    static inline const std::string SoundDialogOut = "Sound/sound_dialog_out";
    static inline const std::string SoundNoSwap = "Sound/sound_no_swap";
    static inline const std::string SoundCollect = "Sound/sound_collect";
    static inline const std::string Sound_ClearBear = "Sound/sound_clear_bear";
    static inline const std::string Sound_ClearCollectable = "Sound/sound_clear_collectable";
    static inline const std::string SoundBuyMagic = "Sound/sound_buy_magic";
    static inline const std::string SoundClearChocolate = "Sound/sound_clear_chocolate";
    // The digit marks a second sound while the first has none, so appending a count from 1 to
    // SoundClearChocolate would miss the first. The two oil sounds are named the same way.
    static inline const std::string SoundClearChocolate2 = "Sound/sound_clear_chocolate2";
    static inline const std::string SoundClearEgg = "Sound/sound_clear_egg";
    static inline const std::string SoundClearLock = "Sound/sound_clear_lock";
    static inline const std::string SoundClearCoconut = "Sound/sound_clear_move_stone";
    static inline const std::string SoundClearOil = "Sound/sound_clear_oil";
    static inline const std::string SoundClearOil2 = "Sound/sound_clear_oil2";
    static inline const std::string SoundClearStone = "Sound/sound_clear_stone";
    // Named as a stem, unlike sound_tool_bomb1 and sound_tool_same_blast_2, whose digits belong to
    // finished names.
    static inline const std::string SoundComboPrefix = "Sound/sound_combo";
    static inline const std::string SoundToolLine = "Sound/sound_tool_line";
    static inline const std::string SoundToolSameSame = "Sound/sound_tool_samesame";
    static inline const std::string SoundToolBomb = "Sound/sound_tool_bomb1";
    static inline const std::string SoundToolBombLine = "Sound/sound_tool_bomb_line";
    static inline const std::string SoundItemBirdfly = "Sound/sound_item_birdfly";
    static inline const std::string SoundItemFirefly = "Sound/sound_item_firefly";
    static inline const std::string SoundRainbowTrailFly = "Sound/sound_rainbow_fly";
    static inline const std::string SoundMagicBombFly = "Sound/sound_magic_bomb_fly";
    static inline const std::string SoundMagicHammer = "Sound/sound_magic_hammer";
    static inline const std::string SoundMagicSame = "Sound/sound_magic_same";
    static inline const std::string SoundToolSameBlast = "Sound/sound_tool_same_blast_2";
    // Folder prefixes.
    static inline const std::string PrefabsFolder = "Prefabs/";
    // Ends in a slash like the other folders of this group, so the name is appended directly. A
    // second slash would make a different string and miss an exact lookup.
    static inline const std::string TargetPrefabsFolder = "Prefabs/Target/";
    static inline const std::string SymbolTexturesFolder = "Textures/symbol/";
    static inline const std::string WordTexturesFolder = "Textures/word/";
    static inline const std::string CommonEffectsFolder = "Effects/Common/";
    static inline const std::string HdEffectsFolder = "Effects/hd/";
    // Separate from the SpineAnim folder: AnimMagicHammer is in this one and SpineLiHe in the
    // next.
    static inline const std::string AnimPrefabsFolder = "Prefabs/Anim/";
    static inline const std::string SpineAnimPrefabsFolder = "Prefabs/SpineAnim/";
    static inline const std::string UIPrefabsFolder = "Prefabs/UI/";
    // Templates of the special pieces, by colour 1..6 at index 0..5.
    static inline const std::array<std::string, 6> ColumnBreakerPrefabs = {
        "Prefabs/Cookies/col0", "Prefabs/Cookies/col1", "Prefabs/Cookies/col2",
        "Prefabs/Cookies/col3", "Prefabs/Cookies/col4", "Prefabs/Cookies/col5"};
    // Index 3 is row3, for colour 4. operator[] on std::array checks no bounds, so a colour
    // outside 1 to 6 has to be ruled out before it is turned into an index.
    static inline const std::array<std::string, 6> RowBreakerPrefabs = {
        "Prefabs/Cookies/row0", "Prefabs/Cookies/row1", "Prefabs/Cookies/row2",
        "Prefabs/Cookies/row3", "Prefabs/Cookies/row4", "Prefabs/Cookies/row5"};
    static inline const std::array<std::string, 6> BombBreakerPrefabs = {
        "Prefabs/Cookies/bomb0", "Prefabs/Cookies/bomb1", "Prefabs/Cookies/bomb2",
        "Prefabs/Cookies/bomb3", "Prefabs/Cookies/bomb4", "Prefabs/Cookies/bomb5"};
    // The rainbow has no colour, hence one path instead of an array of six.
    static inline const std::string RainbowPrefab = "Prefabs/Cookies/same";
    // The templates by kind.
    static const std::string& Cookie1ColumnBreaker() { return ColumnBreakerPrefabs[0]; }
    // Returns a reference to an array element with static storage, so a caller may keep it without
    // copying the string. The number in the name is one above the index, here and in the other
    // coloured accessors.
    static const std::string& Cookie1RowBreaker() { return RowBreakerPrefabs[0]; }
    // Bombs have accessors for colours 2 and 6 only; for another colour c, read
    // BombBreakerPrefabs[c - 1].
    static const std::string& Cookie2BombBreaker() { return BombBreakerPrefabs[1]; }
    static const std::string& Cookie2ColumnBreaker() { return ColumnBreakerPrefabs[1]; }
    static const std::string& Cookie2RowBreaker() { return RowBreakerPrefabs[1]; }
    static const std::string& Cookie3ColumnBreaker() { return ColumnBreakerPrefabs[2]; }
    static const std::string& Cookie3RowBreaker() { return RowBreakerPrefabs[2]; }
    static const std::string& Cookie4ColumnBreaker() { return ColumnBreakerPrefabs[3]; }
    static const std::string& Cookie4RowBreaker() { return RowBreakerPrefabs[3]; }
    static const std::string& Cookie5ColumnBreaker() { return ColumnBreakerPrefabs[4]; }
    static const std::string& Cookie5RowBreaker() { return RowBreakerPrefabs[4]; }
    static const std::string& Cookie6BombBreaker() { return BombBreakerPrefabs[5]; }
    static const std::string& Cookie6ColumnBreaker() { return ColumnBreakerPrefabs[5]; }
    static const std::string& Cookie6RowBreaker() { return RowBreakerPrefabs[5]; }
    static const std::string& CookieRainbow() { return RainbowPrefab; }
    // Booster keys.
    static inline const std::string PROP_HAMMER = "prop_hammer";
    // Keys are told apart by their whole text: prop_bomb and prop_pre_bomb are two different
    // boosters, so the pre_ part must not be dropped.
    static inline const std::string PROP_BOMB = "prop_bomb";
    static inline const std::string PROP_SAME = "prop_same";
    static inline const std::string PROP_PRE_COLROW = "prop_pre_colrow";
    static inline const std::string PROP_PRE_BOMB = "prop_pre_bomb";
    static inline const std::string PROP_PRE_SAME = "prop_pre_same";
    static inline const std::string PROP_FIVE_MOVE = "prop_five_move";
    // Video-reward places.
    static inline const std::string USE_VIDEO_MAIN = "video_main";
    static inline const std::string USE_VIDEO_STORE = "video_store";
    // Shares the start video_buy_ with the next key, so compare whole keys rather than prefixes.
    static inline const std::string USE_VIDEO_BUY_PRE_ITEM = "video_buy_pre_item";
    static inline const std::string USE_VIDEO_BUY_PROP = "video_buy_prop";
    static inline const std::string USE_VIDEO_OUTMOVE = "video_outmove";
    static inline const std::string USE_VIDEO_WIN = "video_win";
    static inline const std::string USE_VIDEO_LOSE = "video_lose";
    // Sorting orders of the cell layers.
    static const int orderTIle = 0;
    // With the usual rule that a higher order is drawn over a lower one, the bear lies under the
    // jelly, the piece above both, then the oil. The values are adjacent whole numbers, so a new
    // layer between item and oil takes 4 and pushes oil to 5 and lock to 6.
    static const int orderBear = 1;
    static const int orderJelly = 2;
    static const int orderItem = 3;
    static const int orderOil = 4;
    // The highest order of a cell; something that must cover the lock needs 6 or more.
    static const int orderLock = 5;
};
