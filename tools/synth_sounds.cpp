// Makes the game's sound clips: short, friendly synthesised sounds and two music loops, written as
// 16-bit mono WAV files into the folder given (the build stages them in BUILD/resources/Sound).
//   synth_sounds OUT_FOLDER
#include "engine/AtomicFile.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {
// Samples per second, used both for rendering and in the WAV header; the two must agree or the
// clips play at the wrong pitch and speed.
constexpr int kRate = 22050;
constexpr float kPi = 3.14159265f;

enum class Wave { Sine, Triangle, Square, Noise };

// Times are in seconds and pitches in hertz. The clip table fills this struct by position, so a
// reordered field would silently change the sounds. Both pitches must be above zero, because
// Render raises their ratio to a power.
struct Voice {
    float start, dur;
    float f0, f1;  // pitch glides from f0 to f1
    Wave wave = Wave::Sine;
    float vol = 0.5f;
    float attack = 0.005f, release = 0.08f;
};

// Twelve semitones double the frequency: 0 gives 440 Hz, 12 gives 880 Hz, and 3 gives the C at
// about 523 Hz that C() counts from.
float Note(int semitonesFromA4) { return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f); }
// C5 = 3 semitones above A4
float C(int octaveShift, int semis) { return Note(3 + 12 * octaveShift + semis); }

// Adds one voice on top of what the buffer already holds, so voices that overlap in time sound
// together. The generator is shared by the voices of a clip and advances only for noise.
void Render(std::vector<float>& buf, const Voice& v, std::mt19937& rng) {
    int s0 = static_cast<int>(v.start * kRate), n = static_cast<int>(v.dur * kRate);
    // The buffer only grows, and the new part is silence, so voices may come in any order of start
    // time. A voice from 0.5 s to 1 s needs 22050 samples.
    if (static_cast<int>(buf.size()) < s0 + n) buf.resize(static_cast<size_t>(s0 + n), 0);
    std::uniform_real_distribution<float> noise(-1, 1);
    float phase = 0, lp = 0;
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate, k = static_cast<float>(i) / static_cast<float>(n);
        // The glide is even in musical intervals, not in hertz: from 900 to 1800 Hz the middle is
        // about 1273 Hz, not 1350. With equal pitches the factor stays 1.
        float f = v.f0 * std::pow(v.f1 / v.f0, k);
        // Phase is counted in cycles and summed sample by sample, so a changing pitch causes no
        // jump in the wave. Wrapping it to the range from 0 up to 1 is what the triangle and
        // square formulas rely on.
        phase += f / kRate;
        phase -= std::floor(phase);
        float x = 0;
        switch (v.wave) {
        // The second term adds the octave above at a quarter of the strength, which lifts the peak
        // to about 1.1 before the volume is applied.
        case Wave::Sine: x = std::sin(2 * kPi * phase) + 0.25f * std::sin(4 * kPi * phase); break;
        case Wave::Triangle: x = 4 * std::fabs(phase - 0.5f) - 1; break;
        case Wave::Square: x = (phase < 0.5f ? 0.6f : -0.6f); break;
        case Wave::Noise: {
            // a simple low-pass whose cut-off follows the glide gives crunches and whooshes
            float a = std::min(1.0f, f / kRate * 6);
            // Each sample moves the filter a fraction of the way towards new noise. At 200 Hz the
            // fraction is about 0.05, a dull rumble; from 3675 Hz up it is 1 and the noise passes
            // unfiltered.
            lp += (noise(rng) - lp) * a;
            x = lp * 2;
            break;
        }
        }
        // The attack rises in a straight line from silence, which avoids a click at the start. The
        // lower bound prevents a division by zero when the attack is 0.
        float env = std::min(1.0f, t / std::max(1e-4f, v.attack));
        float left = v.dur - t;
        // The release fades to silence within the voice's length, not after it: a voice of 0.06 s
        // with a release of 0.04 s starts fading at 0.02 s. Attack and release multiply where they
        // overlap.
        if (left < v.release) env *= std::max(0.0f, left / v.release);
        env *= 1 - 0.5f * k;  // a gentle decay keeps the sounds soft
        buf[static_cast<size_t>(s0 + i)] += x * env * v.vol;
    }
}

// The same voices and seed give the same samples on each run with the same standard library, noise
// included.
std::vector<float> Mix(const std::vector<Voice>& voices, unsigned seed = 1) {
    std::vector<float> buf;
    std::mt19937 rng(seed);
    for (auto& v : voices) Render(buf, v, rng);
    float peak = 0;
    for (float x : buf) peak = std::max(peak, std::fabs(x));
    // Only mixes that are too loud are scaled, and as a whole, so the balance between voices is
    // kept. A peak of 1.9 halves each sample, while a quiet clip stays as quiet as its volumes
    // make it.
    if (peak > 0.95f)
        for (float& x : buf) x *= 0.95f / peak;
    return buf;
}

// The order of the writes below is the layout of the file: a 44-byte header, then the samples.
std::string Wav(const std::vector<float>& samples) {
    std::string out;
    // The bytes are written lowest first, as WAV requires, whatever the byte order of the machine.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 255);
    };
    auto u16 = [&](uint16_t v) {
        out += static_cast<char>(v & 255);
        out += static_cast<char>(v >> 8);
    };
    // Two bytes per mono sample. The RIFF size leaves out its own first 8 bytes, hence 36 plus the
    // data: 11025 samples give 22050 and 22086.
    uint32_t data = static_cast<uint32_t>(samples.size() * 2);
    out += "RIFF";
    u32(36 + data);
    out += "WAVEfmt ";
    // The format block: its length of 16, PCM, one channel, samples per second, bytes per second,
    // bytes per sample frame and bits per sample. A change to stereo or another sample size must
    // alter several of these together.
    u32(16);
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(data);
    // The clamp and the factor 32000 keep each value inside the 16-bit range; at Mix's ceiling of
    // 0.95 the largest is 30400.
    for (float x : samples) u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(x, -1.0f, 1.0f) * 32000))));
    return out;
}

// A run of notes, one after another.
std::vector<Voice> Arp(std::vector<float> freqs, float step, Wave w, float vol, float start = 0, float len = -1) {
    // Without a positive len each note lasts 1.6 steps and rings into the next one. With a step of
    // 0.08 s a note lasts 0.128 s and overlaps its successor by 0.048 s.
    std::vector<Voice> v;
    for (size_t i = 0; i < freqs.size(); ++i)
        v.push_back({start + step * static_cast<float>(i), len > 0 ? len : step * 1.6f, freqs[i], freqs[i], w, vol});
    return v;
}

// Joins two lists of voices but does not shift the second in time; start times count from the
// beginning of the clip, so both parts sound at the times they give.
std::vector<Voice> operator+(std::vector<Voice> a, const std::vector<Voice>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A loop of four chords (I V vi IV) with bass, arpeggio and a small tune.
std::vector<Voice> Music(int key, float bpm, const std::vector<int>& tune, Wave lead) {
    std::vector<Voice> v;
    // The piece is 16 beats long, and the last bass note ends exactly there, which sets the clip's
    // length: at 100 bpm a beat is 0.6 s and the loop 9.6 s.
    float beat = 60 / bpm;
    // Semitones above the key note, one row for each bar.
    const int chords[4][3] = {{0, 4, 7}, {7, 11, 14}, {9, 12, 16}, {5, 9, 12}};
    for (int bar = 0; bar < 4; ++bar) {
        float t0 = static_cast<float>(bar) * 4 * beat;
        const int* ch = chords[bar];
        v.push_back({t0, 4 * beat, C(-2, key + ch[0]), C(-2, key + ch[0]), Wave::Triangle, 0.35f, 0.01f, 0.3f});
        for (int k = 0; k < 8; ++k) {
            // Notes 3 to 5 repeat the chord an octave higher before it starts again low; the first
            // bar plays 0, 4, 7, 12, 16, 19, 0, 4.
            int n = ch[k % 3] + (k >= 3 && k < 6 ? 12 : 0);
            v.push_back({t0 + static_cast<float>(k) * beat / 2, beat * 0.45f, C(-1, key + n), C(-1, key + n), Wave::Sine, 0.12f});
        }
        for (int k = 0; k < 4; ++k) {
            // One tune note for each beat. A tune shorter than 16 notes starts over, but an empty
            // one would make the remainder divide by zero.
            int n = tune[static_cast<size_t>(bar * 4 + k) % tune.size()];
            if (n < -20) continue;  // a rest
            v.push_back({t0 + static_cast<float>(k) * beat, beat * 0.9f, C(0, key + n), C(0, key + n), lead, 0.16f, 0.02f, 0.15f});
        }
    }
    return v;
}

// The name gives both the file's name and the noise seed, so renaming a clip with noise in it also
// changes its sound slightly. The voices are built only when main calls make.
struct Clip {
    std::string name;
    std::function<std::vector<Voice>()> make;
};
} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: synth_sounds OUT_FOLDER\n");
        return 2;
    }
    std::filesystem::path out = argv[1];
    std::error_code ec;
    // An error here does not stop the run; the result of each write below decides what counts as a
    // failure.
    std::filesystem::create_directories(out, ec);

    std::vector<Clip> clips = {
        {"music_menu", [] { return Music(0, 100, {4, 7, 9, 7, 2, 4, 7, 11, 12, 9, 7, 4, 5, 4, 2, -99}, Wave::Sine); }},
        {"music_gaming", [] { return Music(2, 124, {0, 4, 7, 4, 7, 11, 7, 4, 9, 7, 4, 7, 5, 9, 7, -99}, Wave::Triangle); }},
        {"music_fail", [] { return Arp({C(0, 7), C(0, 5), C(0, 3), C(0, 0), C(-1, 7)}, 0.22f, Wave::Triangle, 0.4f, 0, 0.5f); }},
        {"popup_outofmoves", [] { return Arp({C(0, 3), C(-1, 10), C(-1, 8)}, 0.25f, Wave::Triangle, 0.4f, 0, 0.6f); }},
        {"music_succ",
         [] {
             // The last of the four quick notes ends near 0.6 s, so the two long notes that start
             // at 0.55 s take over without a gap.
             return Arp({C(0, 0), C(0, 4), C(0, 7), C(1, 0)}, 0.13f, Wave::Square, 0.25f) +
                    std::vector<Voice>{{0.55f, 0.9f, C(1, 4), C(1, 4), Wave::Sine, 0.35f, 0.01f, 0.4f},
                                       {0.55f, 0.9f, C(1, 0), C(1, 0), Wave::Sine, 0.25f, 0.01f, 0.4f}};
         }},
        {"sound_button_clicked", [] { return std::vector<Voice>{{0, 0.06f, 1400, 900, Wave::Sine, 0.5f, 0.002f, 0.04f}}; }},
        {"combo_cool", [] { return Arp({C(0, 0), C(0, 7)}, 0.08f, Wave::Sine, 0.4f); }},
        {"combo_good", [] { return Arp({C(0, 2), C(0, 9)}, 0.08f, Wave::Sine, 0.4f); }},
        {"combo_great", [] { return Arp({C(0, 4), C(0, 7), C(0, 11)}, 0.08f, Wave::Sine, 0.4f); }},
        {"combo_Excellent", [] { return Arp({C(0, 5), C(0, 9), C(1, 0), C(1, 5)}, 0.08f, Wave::Sine, 0.4f); }},
        {"combo_perfect", [] { return Arp({C(0, 7), C(0, 11), C(1, 2), C(1, 7), C(1, 11)}, 0.08f, Wave::Sine, 0.4f); }},
        {"CoinAdd", [] { return Arp({C(1, 11), C(2, 4)}, 0.07f, Wave::Square, 0.2f); }},
        {"sound_create", [] { return std::vector<Voice>{{0, 0.35f, 300, 900, Wave::Sine, 0.35f, 0.01f, 0.1f}}; }},
        {"sound_road", [] { return std::vector<Voice>{{0, 0.3f, 200, 260, Wave::Noise, 0.4f, 0.02f, 0.1f}}; }},
        {"sound_tool_bomb1", [] { return std::vector<Voice>{{0, 0.5f, 3000, 120, Wave::Noise, 0.8f, 0.002f, 0.3f}, {0, 0.4f, 110, 45, Wave::Sine, 0.6f}}; }},
        {"UI_Star_3", [] { return Arp({C(1, 0), C(1, 4), C(1, 7), C(2, 0)}, 0.09f, Wave::Sine, 0.35f); }},
        {"sound_dialog_out", [] { return std::vector<Voice>{{0, 0.25f, 600, 2200, Wave::Noise, 0.3f, 0.02f, 0.12f}}; }},
        {"sound_no_swap", [] { return Arp({C(-1, 4), C(-1, 1)}, 0.09f, Wave::Square, 0.2f); }},
        {"sound_collect", [] { return std::vector<Voice>{{0, 0.18f, 900, 1800, Wave::Sine, 0.35f, 0.005f, 0.08f}}; }},
        {"sound_buy_magic", [] { return Arp({C(0, 0), C(0, 4), C(0, 7), C(0, 11), C(1, 2)}, 0.05f, Wave::Sine, 0.35f); }},
        {"sound_tool_samesame", [] { return std::vector<Voice>{{0, 0.8f, 400, 2400, Wave::Sine, 0.35f, 0.02f, 0.3f}, {0, 0.8f, 600, 3600, Wave::Sine, 0.2f}}; }},
        {"sound_star1", [] { return Arp({C(1, 4), C(2, 4)}, 0.06f, Wave::Sine, 0.35f); }},
        {"sound_star2", [] { return Arp({C(1, 7), C(2, 7)}, 0.06f, Wave::Sine, 0.35f); }},
        {"sound_star3", [] { return Arp({C(2, 0), C(3, 0)}, 0.06f, Wave::Sine, 0.35f); }},
        {"sound_clear_chocolate", [] { return std::vector<Voice>{{0, 0.25f, 900, 300, Wave::Noise, 0.5f, 0.002f, 0.1f}}; }},
        {"sound_clear_chocolate2", [] { return std::vector<Voice>{{0, 0.3f, 700, 200, Wave::Noise, 0.5f, 0.002f, 0.12f}}; }},
        {"sound_clear_move_stone", [] { return std::vector<Voice>{{0, 0.3f, 500, 150, Wave::Noise, 0.6f, 0.002f, 0.1f}, {0, 0.2f, 180, 90, Wave::Sine, 0.4f}}; }},
        {"sound_clear_stone", [] { return std::vector<Voice>{{0, 0.28f, 1200, 250, Wave::Noise, 0.6f, 0.002f, 0.12f}}; }},
        {"sound_clear_egg", [] { return std::vector<Voice>{{0, 0.15f, 2500, 1200, Wave::Noise, 0.4f, 0.001f, 0.06f}, {0.05f, 0.2f, C(1, 4), C(1, 9), Wave::Sine, 0.25f}}; }},
        {"sound_clear_oil", [] { return std::vector<Voice>{{0, 0.3f, 250, 600, Wave::Sine, 0.4f, 0.01f, 0.12f}}; }},
        {"sound_clear_oil2", [] { return std::vector<Voice>{{0, 0.35f, 200, 500, Wave::Sine, 0.4f, 0.01f, 0.12f}}; }},
        {"sound_clear_lock", [] { return Arp({2600, 1800}, 0.05f, Wave::Square, 0.2f); }},
        {"sound_clear_bear", [] { return Arp({C(0, 0), C(0, 4), C(0, 7), C(1, 0)}, 0.07f, Wave::Triangle, 0.35f); }},
        {"sound_clear_collectable", [] { return Arp({C(1, 0), C(1, 7)}, 0.07f, Wave::Triangle, 0.35f); }},
        {"sound_item_birdfly", [] { return std::vector<Voice>{{0, 0.25f, 1800, 2600, Wave::Sine, 0.3f}, {0.12f, 0.2f, 2000, 2900, Wave::Sine, 0.25f}}; }},
        {"sound_item_firefly", [] { return std::vector<Voice>{{0, 0.4f, 2200, 3000, Wave::Sine, 0.2f, 0.05f, 0.2f}}; }},
        {"sound_magic_bomb_fly", [] { return std::vector<Voice>{{0, 0.45f, 300, 1500, Wave::Noise, 0.4f, 0.05f, 0.1f}}; }},
        {"sound_magic_hammer", [] { return std::vector<Voice>{{0, 0.12f, 3000, 800, Wave::Noise, 0.6f, 0.001f, 0.05f}, {0, 0.3f, 160, 80, Wave::Sine, 0.6f}}; }},
        {"sound_magic_same", [] { return std::vector<Voice>{{0, 0.9f, 500, 1500, Wave::Sine, 0.3f, 0.05f, 0.4f}, {0.1f, 0.8f, 750, 2250, Wave::Sine, 0.2f, 0.05f, 0.4f}}; }},
        {"sound_rainbow_fly", [] { return std::vector<Voice>{{0, 0.35f, 700, 2100, Wave::Triangle, 0.3f, 0.02f, 0.15f}}; }},
        {"sound_tool_same_blast_2", [] { return std::vector<Voice>{{0, 0.6f, 2500, 200, Wave::Noise, 0.6f, 0.002f, 0.3f}, {0, 0.5f, C(1, 0), C(0, 0), Wave::Sine, 0.3f}}; }},
        {"sound_tool_bomb_line", [] { return std::vector<Voice>{{0, 0.55f, 4000, 300, Wave::Noise, 0.6f, 0.002f, 0.25f}, {0, 0.5f, 90, 50, Wave::Sine, 0.5f}}; }},
        {"sound_tool_line", [] { return std::vector<Voice>{{0, 0.4f, 600, 4000, Wave::Noise, 0.5f, 0.002f, 0.15f}}; }},
        {"word_missioncompleted", [] { return Arp({C(0, 0), C(0, 4), C(0, 7), C(1, 0), C(0, 7), C(1, 0)}, 0.12f, Wave::Triangle, 0.35f); }},
        {"word_shuffling", [] { return Arp({C(0, 7), C(0, 4), C(0, 7), C(0, 4), C(0, 7)}, 0.07f, Wave::Triangle, 0.3f); }},
    };
    for (int i = 0; i <= 7; ++i) {
        // The step is captured by value because make runs after this loop has ended. Step 0 plays
        // the chord on C, and step 7 plays it 14 semitones higher.
        clips.push_back({"sound_combo" + std::to_string(i), [i] {
                             int b = 2 * i;  // each step of a combo a little higher
                             return Arp({C(0, b), C(0, b + 4), C(0, b + 7)}, 0.06f, Wave::Sine, 0.4f);
                         }});
    }
    int failures = 0;
    for (auto& c : clips) {
        // Seeding from the name gives a clip the same noise wherever it stands in the table.
        auto samples = Mix(c.make(), static_cast<unsigned>(std::hash<std::string>{}(c.name)));
        // A failed write is counted and the remaining clips are still made; the exit code reports
        // it at the end.
        if (!engine::WriteFileAtomically(out / (c.name + ".wav"), Wav(samples))) ++failures;
    }
    std::printf("synth_sounds: %zu clips in %s\n", clips.size() - static_cast<size_t>(failures), out.string().c_str());
    return failures ? 1 : 0;
}
