#pragma once
// A headless engine for tests: its own user data folder, a fixed frame step, and helpers to load
// a scene and step frames.
#include "engine/Engine.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// A fresh, empty folder under the system temp folder, removed at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Collects log lines while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    std::vector<std::string> errors() const { return At(engine::LogLevel::Error); }
    std::vector<std::string> warnings() const { return At(engine::LogLevel::Warning); }
    std::vector<std::string> all() const;
    bool Contains(const std::string& part) const;
    void Clear();

private:
    std::vector<std::string> At(engine::LogLevel level) const;
    struct Line {
        engine::LogLevel level;
        std::string text;
    };
    int sink_;
    std::shared_ptr<std::vector<Line>> lines_;
};

class EngineFixture : public ::testing::Test {
protected:
    static constexpr float kStep = 1.0f / 60.0f;

    void SetUp() override;
    void TearDown() override;

    engine::Engine& engine() { return *engine_; }
    // Steps n frames of `dt` seconds.
    void Step(int n = 1, float dt = kStep);
    // Steps until `seconds` of game time have passed (frames while the app is paused count by their
    // length).
    void StepSeconds(float seconds, float dt = kStep);
    void LoadScene(const std::string& name);
    // Starts a fresh engine over the same data folder (a restart of the game).
    void Restart();
    const std::filesystem::path& dataFolder() const { return data_->path(); }
    // Writes a resource file into a folder of the test's own, read before the packed resources.
    void WriteResource(const std::string& path, const std::string& bytes);
    const std::filesystem::path& resourceFolder();

    std::unique_ptr<TempFolder> data_;
    std::unique_ptr<TempFolder> resources_;
    std::unique_ptr<engine::Engine> engine_;
};

} // namespace testsupport
