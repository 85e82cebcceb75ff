// The developer tool reads the game's own save files and writes ones the game reads.
#include "PlayerTestSupport.h"

#include "data/player/IOHelper.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/wait.h>

using namespace playertest;
namespace fs = std::filesystem;

namespace {

fs::path Tool() { return fs::path(TEST_BINARY_DIR) / "savefile"; }

// The single quotes stop the shell from splitting the path at a blank or expanding characters in
// it. The path must hold no single quote itself, since that would end the quoting.
std::string Quoted(const fs::path& p) {
    std::string q = "'";
    q.append(p.string()).append("'");
    return q;
}

// Runs the tool with its arguments (our own paths, quoted) and returns its exit code and output.
std::pair<int, std::string> RunTool(const std::string& args) {
    std::string command = Quoted(Tool());
    // Only standard output is captured. The tool's messages on stderr are dropped, so they cannot
    // mix with the JSON that the tests compare byte for byte.
    command.append(" ").append(args).append(" 2>/dev/null");
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {-1, ""};
    std::string out;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
    // pclose waits for the tool and returns a wait status, not an exit code, so WIFEXITED has to
    // be asked before WEXITSTATUS means anything. A tool ended by a signal gives -1, which no real
    // exit code (0 to 255) can equal.
    int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}


class SaveFileTool : public PlayerFixture {
protected:
    void SetUp() override {
        if (!fs::exists(Tool())) GTEST_SKIP() << "tools/savefile is not built";
        PlayerFixture::SetUp();
    }
};

} // namespace

TEST_F(SaveFileTool, DecodesTheGamesSaveAndEncodesItBack) {
    GameDataManager* m = CreateManager();
    m->SetCoinCount(2468);
    m->ClaimLevelTask(40);

    auto [rc, json] = RunTool("decode " + Quoted(SavePath()));
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(json, IOHelper::SerializeObject(m->gameData) + "\n");

    fs::path jsonFile = dataFolder() / "record.json";
    ASSERT_TRUE(engine::WriteFileAtomically(jsonFile, json));
    fs::path copy = dataFolder() / "copy.sav";
    ASSERT_EQ(RunTool("encode " + Quoted(jsonFile) + " " + Quoted(copy)).first, 0);
    // The JSON goes back in with the newline that decode put after it, so encode has to cope with
    // that. Equal bytes also need encryption to be repeatable: the same record must give the same
    // file each time.
    EXPECT_EQ(engine::ReadWholeFile(copy), engine::ReadWholeFile(SavePath()));
}

TEST_F(SaveFileTool, ReportsFilesTheGameWouldRefuse) {
    fs::path file = dataFolder() / "bad.sav";
    ASSERT_TRUE(engine::WriteFileAtomically(file, "not a save"));
    EXPECT_EQ(RunTool("decode " + Quoted(file)).first, 1);
    // This text decrypts properly but holds a negative coin count. That is exit code 2, with the
    // JSON still printed, while text that cannot be decoded at all is exit code 1.
    ASSERT_TRUE(engine::WriteFileAtomically(file, IOHelper::RijndaelEncrypt(R"({"coinCount":-3})", IOHelper::SaveKey())));
    auto [rc, json] = RunTool("decode " + Quoted(file));
    EXPECT_EQ(rc, 2);
    EXPECT_EQ(json, "{\"coinCount\":-3}\n");
}

TEST_F(SaveFileTool, DecodesEveryFileTheGameReads) {
    // Blanks around the text at either end, as editors and copy-and-paste leave them.
    GameData record = KnownRecord();
    fs::path file = dataFolder() / "spaced.sav";
    ASSERT_TRUE(engine::WriteFileAtomically(file, "\n \t" + IOHelper::EncodeSaveText(record) + " \t\r\n\n"));
    ASSERT_NO_THROW(IOHelper::GetData(file));
    auto [rc, json] = RunTool("decode " + Quoted(file));
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(json, IOHelper::SerializeObject(record) + "\n");
}
