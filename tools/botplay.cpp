// Developer tool: a headless player that plays levels to their end through the board's input path.
//   botplay --level 7            botplay --all --seed 3            botplay --resources DIR --all
// Each level opens the play scene on a headless engine and is played by the bot (hint moves, else
// any legal swap, and about one move in six a booster while the player has one: a new player's
// five of each, or --boosters N of each, N 0 for none) at a fixed 30
// frames a second of game time, as fast as it computes. One line per level: level, win or loss,
// moves used, boosters used, score, stars, game seconds, wall milliseconds. A turn that
// does not settle within its bound of game time fails the run with the board's flags and counters.
// Levels run in worker processes (--jobs, default up to 4), so a crash or a hang of one is reported
// for that level and the others go on. Exits non-zero when a level did not load, on a crash (a
// worker that ended other than by writing its line: a signal, a sanitizer's exit code), a hang or a
// watchdog failure.
#include "support/BotLevel.h"

#include "data/level/ConfigReader.h"
#include "data/player/GameData.h"
#include "data/player/IOHelper.h"

#include "engine/AtomicFile.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Resources.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Wall seconds after which a level's worker counts as hung.
constexpr int kHangSeconds = 300;

struct Outcome {
    int code = testsupport::kWorkerPlayed;
    std::string line;
};

// Plays one level in this process.
Outcome PlayOne(int level, uint32_t seed) {
    engine::Log::SetConsole(false);
    const testsupport::BotLevelRun r = testsupport::PlayShippedLevel(level, seed);
    Outcome o;
    std::ostringstream line;
    line << "level " << level << ": ";
    if (!r.opened) {
        o.code = testsupport::kWorkerNotLoaded;
        line << "not loaded: " << r.openError;
    } else if (r.run.end == testsupport::BotRun::End::Watchdog) {
        o.code = testsupport::kWorkerFailed;
        line << "WATCHDOG after " << r.run.swaps << " moves, game " << static_cast<int>(r.run.gameSeconds) << " s: " << r.run.failure;
    } else {
        char secs[32];
        std::snprintf(secs, sizeof secs, "%.1f", r.run.gameSeconds);
        line << (r.run.end == testsupport::BotRun::End::Win ? "win" : "loss") << ", moves " << r.run.movesUsed << ", boosters "
             << r.run.boostersUsed << ", score "
             << r.run.score << ", stars " << r.run.stars << ", game " << secs << " s, wall " << r.wallMs << " ms";
        if (r.run.end == testsupport::BotRun::End::Win && r.winShown >= 0 && r.winShown != 1) {
            o.code = testsupport::kWorkerFailed;
            line << " (the win panel opened " << r.winShown << " times)";
        }
    }
    for (const std::string& note : r.run.notes) line << " (" << note << ")";
    o.line = line.str();
    return o;
}

struct Worker {
    int level;
    pid_t pid;
    int fd;
    std::string out;
    std::chrono::steady_clock::time_point started;
};

// The record a level's game starts from, where the game keeps it in the worker's data folder: a
// new player's, with `boosters` of each booster.
bool WriteRecord(const fs::path& dataFolder, int boosters) {
    GameData d = GameData::NewRecord(1);
    d.singleBoosterCount = d.bombBoosterCount = d.sameBoosterCount = boosters;
    const fs::path file = dataFolder / "Save" / "GameData.sav";
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    return IOHelper::SetData(file, d);
}

int Usage() {
    std::cerr << "usage: botplay [--resources DIR] [--seed S] [--jobs N] [--boosters N] (--all | --level N...)\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<int> levels;
    bool all = false;
    uint32_t seed = 1;
    int jobs = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 4);
    int boosters = -1;  // a new player's record
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        int n = 0;
        auto number = [&](int& out) { return i + 1 < argc && ConfigReader::TryParseWholeNumber(argv[++i], out); };
        if (a == "--all") all = true;
        else if (a == "--resources" && i + 1 < argc) engine::Resources::AddSearchFolder(argv[++i]);
        else if (a == "--level" && number(n) && n > 0) levels.push_back(n);
        else if (a == "--seed" && number(n) && n >= 0) seed = static_cast<uint32_t>(n);
        else if (a == "--jobs" && number(n) && n > 0) jobs = n;
        else if (a == "--boosters" && number(n) && n >= 0) boosters = n;
        else return Usage();
    }
    if (all)
        for (int n : ConfigReader::LevelNumbers()) levels.push_back(n);
    if (levels.empty()) return Usage();

    // Analytics events and saves go to a fresh scratch folder, not the player's; each level's worker
    // has a folder of its own there, so no two workers write one save file and no folder left
    // behind by an earlier run is read.
    std::string pattern = (fs::temp_directory_path() / "botplay-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return 3;
    }
    const fs::path scratch = pattern;
    // The scratch folder goes at the end: its saves need not wait for the disk.
    engine::SetFlushWritesToDisk(false);
    // The cipher library reads its configuration on its first use (a few milliseconds): once here,
    // and every worker inherits it instead of reading it again for its save.
    (void)IOHelper::RijndaelEncrypt("", IOHelper::SaveKey());
    std::fflush(stdout);

    std::map<int, std::string> lines;
    std::vector<Worker> running;
    size_t next = 0, printed = 0;
    bool failed = false;
    auto printReady = [&] {
        while (printed < levels.size() && lines.count(static_cast<int>(printed))) {
            std::cout << lines[static_cast<int>(printed)] << "\n" << std::flush;
            ++printed;
        }
    };
    std::map<pid_t, size_t> indexOf;
    while (printed < levels.size()) {
        while (static_cast<int>(running.size()) < jobs && next < levels.size()) {
            int pipefd[2];
            if (pipe(pipefd) != 0) {
                std::perror("pipe");
                return 3;
            }
            const pid_t pid = fork();
            if (pid == 0) {
                close(pipefd[0]);
                const fs::path own = scratch / ("level-" + std::to_string(levels[next]));
                fs::create_directories(own);
                engine::Paths::SetUserDataFolder(own);
                if (boosters >= 0 && !WriteRecord(own, boosters)) _exit(4);
                const Outcome o = PlayOne(levels[next], seed);
                const std::string text = o.line;
                if (write(pipefd[1], text.data(), text.size()) < 0) _exit(4);
                close(pipefd[1]);
                std::fflush(nullptr);
                _exit(o.code);
            }
            close(pipefd[1]);
            indexOf[pid] = next;
            running.push_back({levels[next], pid, pipefd[0], {}, std::chrono::steady_clock::now()});
            ++next;
        }
        std::vector<pollfd> fds;
        for (auto& w : running) fds.push_back({w.fd, POLLIN, 0});
        poll(fds.data(), fds.size(), 200);
        for (size_t k = 0; k < running.size();) {
            Worker& w = running[k];
            char buf[4096];
            bool closed = false;
            if (fds.size() > k && (fds[k].revents & (POLLIN | POLLHUP))) {
                const ssize_t got = read(w.fd, buf, sizeof buf);
                if (got > 0) w.out.append(buf, static_cast<size_t>(got));
                else closed = true;
            }
            const bool late = std::chrono::steady_clock::now() - w.started > std::chrono::seconds(kHangSeconds);
            if (late && !closed) {
                kill(w.pid, SIGKILL);
                closed = true;
                w.out = "level " + std::to_string(w.level) + ": HANG (still running after " + std::to_string(kHangSeconds) + " s)";
            }
            if (!closed) {
                ++k;
                continue;
            }
            int status = 0;
            waitpid(w.pid, &status, 0);
            close(w.fd);
            const size_t at = indexOf[w.pid];
            bool bad = true;
            lines[static_cast<int>(at)] = late ? w.out : testsupport::WorkerLine(w.level, status, w.out, bad);
            failed |= bad;
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(k));
            fds.erase(fds.begin() + static_cast<std::ptrdiff_t>(k));
        }
        printReady();
    }
    std::error_code ec;
    fs::remove_all(scratch, ec);
    return failed ? 1 : 0;
}
