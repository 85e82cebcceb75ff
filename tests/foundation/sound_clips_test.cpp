// Every sound the game plays exists among the packed resources (made by tools/synth_sounds at
// build time), is a readable clip, and music is long enough to loop.
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace engine;

// Loads every listed clip and compares their lengths and contents. A sound that the game starts to
// play has to be added to this list by hand to be covered.
TEST(SoundClips, EveryPathTheGamePlaysIsThere) {
    std::vector<std::string> names = {
        "music_menu", "music_gaming", "music_fail", "popup_outofmoves", "music_succ", "sound_button_clicked", "combo_cool",
        "combo_good", "combo_great", "combo_Excellent", "combo_perfect", "CoinAdd", "sound_create", "sound_road",
        "sound_tool_bomb1", "UI_Star_3", "sound_dialog_out", "sound_no_swap", "sound_collect", "sound_buy_magic",
        "sound_tool_samesame", "sound_star1", "sound_star2", "sound_star3", "sound_clear_chocolate", "sound_clear_chocolate2",
        "sound_clear_move_stone", "sound_clear_stone", "sound_clear_egg", "sound_clear_oil", "sound_clear_oil2",
        "sound_clear_lock", "sound_clear_bear", "sound_clear_collectable", "sound_item_birdfly", "sound_item_firefly",
        "sound_magic_bomb_fly", "sound_magic_hammer", "sound_magic_same", "sound_rainbow_fly", "sound_tool_same_blast_2",
        "sound_tool_bomb_line", "sound_tool_line", "word_missioncompleted", "word_shuffling"};
    // Adds sound_combo0 to sound_combo7, both ends included.
    for (int i = 0; i <= 7; ++i) names.push_back("sound_combo" + std::to_string(i));
    std::set<std::string> distinct;
    for (auto& n : names) {
        auto clip = AudioClip::Load("Sound/" + n);
        // A missing clip ends the test here, because the next lines read through the pointer.
        ASSERT_NE(clip, nullptr) << n;
        EXPECT_GT(clip->length, 0.03f) << n;
        // The search from position 0 is true only for names that begin with "music_". Those may
        // last up to 20 s, all others less than 3 s.
        EXPECT_LT(clip->length, n.rfind("music_", 0) == 0 ? 20.0f : 3.0f) << n;
        // The set holds the full bytes of each clip, so two equal files count once and the size
        // falls below the number of names.
        distinct.insert(*clip->bytes);
    }
    EXPECT_EQ(distinct.size(), names.size());  // no two sounds alike
    EXPECT_GT(AudioClip::Load("Sound/music_menu")->length, 6);
    EXPECT_GT(AudioClip::Load("Sound/music_gaming")->length, 6);
}

TEST(SoundClips, BrokenWavFilesAreRefused) {
    std::string why;
    // This text has the outer markers but no chunks to read.
    EXPECT_EQ(AudioClip::FromWav("x", "RIFF....WAVE", &why), nullptr);
    // a data chunk that claims more than the file holds
    std::string bad = std::string("RIFF") + std::string(4, '\0') + "WAVEfmt " + std::string("\x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x40\x1f\0\0\x01\0\x08\0", 20) +
                      "data" + std::string("\xff\xff\0\0", 4) + "ab";
    // Only the two bytes "ab" follow the chunk's header, fewer than its size field states.
    EXPECT_EQ(AudioClip::FromWav("x", bad, &why), nullptr);
    // The reason is checked too, so that a refusal over some other part of the header doesn't pass
    // for this one.
    EXPECT_NE(why.find("past the end"), std::string::npos);
}
