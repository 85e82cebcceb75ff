/*
 * Gives each test an engine on a headless backend with its own temporary folders, and undoes the
 * global engine state afterwards. SetUp points the engine's paths at a fresh folder before the
 * engine is built, and TearDown takes things apart in the reverse direction, engine first. The
 * resource folder is made only when a test asks for it. Step and StepSeconds drive the frames by
 * hand, and LogCapture records log lines through a sink of its own.
 */
#include "support/EngineFixture.h"

#include "engine/AtomicFile.h"
#include "engine/Paths.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneBuilder.h"
#include "engine/Time.h"
#include "engine/platform/headless/HeadlessBackend.h"

#include <atomic>
#include <mutex>
#include <unistd.h>

namespace testsupport {
namespace fs = std::filesystem;

TempFolder::TempFolder() {
    static std::atomic<int> counter{0};
    // The process id keeps test programs running side by side apart, and the counter separates
    // folders within one program.
    path_ = fs::temp_directory_path() /
            ("cc-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // A folder left by an earlier process with the same id would otherwise bring its files into
    // this test.
    fs::remove_all(path_);
    fs::create_directories(path_);
}

TempFolder::~TempFolder() {
    // The error_code overload reports a failed removal without throwing, which matters in a
    // destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

LogCapture::LogCapture() : lines_(std::make_shared<std::vector<Line>>()) {
    // The sink holds its own shared pointer to the vector, not a pointer to this object.
    auto lines = lines_;
    sink_ = engine::Log::AddSink([lines](engine::LogLevel level, const std::string& text) {
        static std::mutex m;
        std::lock_guard lock(m);
        lines->push_back({level, text});
    });
}

LogCapture::~LogCapture() { engine::Log::RemoveSink(sink_); }

std::vector<std::string> LogCapture::At(engine::LogLevel level) const {
    std::vector<std::string> out;
    for (auto& l : *lines_)
        if (l.level == level) out.push_back(l.text);
    return out;
}

std::vector<std::string> LogCapture::all() const {
    std::vector<std::string> out;
    for (auto& l : *lines_) out.push_back(l.text);
    return out;
}

bool LogCapture::Contains(const std::string& part) const {
    for (auto& l : *lines_)
        if (l.text.find(part) != std::string::npos) return true;
    return false;
}

void LogCapture::Clear() { lines_->clear(); }

void EngineFixture::SetUp() {
    data_ = std::make_unique<TempFolder>();
    // The folder is switched before the prefs are reloaded and the engine is made, so both start
    // with the test's folder in place.
    engine::Paths::SetUserDataFolder(data_->path());
    engine::Prefs::Reload();
    engine::SceneBuilder::ClearTemplateCache();
    // A fixed seed makes the random sequence start the same way in each test.
    engine::Random::InitState(12345);
    engine_ = std::make_unique<engine::Engine>(std::make_unique<engine::HeadlessBackend>());
}

void EngineFixture::TearDown() {
    // The engine goes while its data and resource folders still exist.
    engine_.reset();
    if (resources_) {
        engine::Resources::ClearSearchFolders();
        engine::SceneBuilder::ClearTemplateCache();
        resources_.reset();
    }
    engine::Time::SetTimeScale(1);
    engine::Prefs::Reload();
    engine::Paths::SetUserDataFolder({});
    data_.reset();
}

const fs::path& EngineFixture::resourceFolder() {
    // The search folder is registered once, on the first call; later calls return the same path.
    if (!resources_) {
        resources_ = std::make_unique<TempFolder>();
        engine::Resources::AddSearchFolder(resources_->path());
    }
    return resources_->path();
}

void EngineFixture::WriteResource(const std::string& path, const std::string& bytes) {
    fs::path file = resourceFolder() / path;
    // The path may name subfolders: "a/b.json" needs "a" to be there before the write.
    fs::create_directories(file.parent_path());
    // A failed assertion leaves only this function, and the calling test goes on unless it checks
    // for the failure.
    ASSERT_TRUE(engine::WriteFileAtomically(file, bytes)) << file;
}

void EngineFixture::Step(int n, float dt) {
    for (int i = 0; i < n; ++i) engine_->Frame(dt);
}

void EngineFixture::StepSeconds(float seconds, float dt) {
    float until = engine::Time::time() + seconds;
    // The small margin absorbs float rounding that could otherwise cost an extra frame. In paused
    // frames the target moves closer instead of the clock: one second at 1/60, paused throughout,
    // ends after about 60 frames.
    while (engine::Time::time() + 1e-6f < until) {
        engine_->Frame(dt);
        // While the app is paused (a full-screen ad covers it) the game's clock stands still: such a
        // frame counts by its own length.
        if (engine::Time::deltaTime() == 0 && engine::Time::timeScale() > 0) until -= engine::Time::unscaledDeltaTime();
    }
}

void EngineFixture::LoadScene(const std::string& name) {
    engine_->RegisterScene(name);
    engine::SceneManager::LoadScene(name);
}

void EngineFixture::Restart() {
    // The old engine is destroyed before the new one is made, so the two never exist together. The
    // random generator is not seeded again here, unlike in SetUp.
    engine_.reset();
    engine::Prefs::Reload();
    engine_ = std::make_unique<engine::Engine>(std::make_unique<engine::HeadlessBackend>());
}

} // namespace testsupport
