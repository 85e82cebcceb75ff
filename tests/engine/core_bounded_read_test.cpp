// Reading files and JSON from outside: only regular files below a cap, never a blocking read, and
// JSON only within a depth.
#include "engine/BoundedRead.h"
#include "engine/AtomicFile.h"
#include "support/EngineFixture.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace engine;
namespace fs = std::filesystem;
using Status = SmallFile::Status;

TEST(BoundedReadTest, OnlyARegularFileWithinTheCapIsRead) {
    testsupport::TempFolder dir;
    const fs::path d = dir.path();
    std::ofstream(d / "small") << "12345";
    std::ofstream(d / "empty");
    fs::create_directories(d / "folder");
    ASSERT_EQ(::mkfifo((d / "fifo").c_str(), 0600), 0);
    // The type that counts is that of the link's target: /dev/zero never ends, so a reader that
    // went by the link alone would read without stopping.
    fs::create_symlink("/dev/zero", d / "endless");
    fs::create_symlink(d / "small", d / "link-to-small");
    fs::create_symlink(d / "nowhere", d / "dangling");
    struct Case {
        const char* name;
        size_t cap;
        Status status;
        const char* text;
    };
    // The cap is inclusive: the five bytes of "small" are read with a cap of 5 and refused with 4.
    // A path that runs through a plain file, like a dangling link, counts as missing and not as a
    // fault.
    const Case cases[] = {
        {"small", 5, Status::Read, "12345"},
        {"small", 4, Status::TooLarge, ""},
        {"empty", 4, Status::Read, ""},
        {"link-to-small", 5, Status::Read, "12345"},
        {"missing", 5, Status::Missing, ""},
        {"dangling", 5, Status::Missing, ""},
        {"small/under-a-file", 5, Status::Missing, ""},
        {"folder", 5, Status::NotRegular, ""},
        {"fifo", 5, Status::NotRegular, ""},  // no writer: a blocking open would never return
        {"endless", 5, Status::NotRegular, ""},
    };
    for (const Case& c : cases) {
        SmallFile f = ReadSmallFile(d / c.name, c.cap);
        EXPECT_EQ(f.status, c.status) << c.name << ": " << f.problem;
        EXPECT_EQ(f.text, c.text) << c.name;
        EXPECT_EQ(f.read(), c.status == Status::Read) << c.name;
        // Whatever the reason, a refused read gives an empty text and says why in problem.
        if (!f.read()) {
            EXPECT_FALSE(f.problem.empty()) << c.name;
        }
    }
    EXPECT_NE(ReadSmallFile(d / "fifo", 5).problem.find("FIFO"), std::string::npos);
}

TEST(BoundedReadTest, AHugeFileCostsNoMemoryAndAFaultReadsAsUnreadable) {
    testsupport::TempFolder dir;
    fs::path huge = dir.path() / "huge";
    std::ofstream(huge).close();
    fs::resize_file(huge, 1ull << 30);  // sparse: a gigabyte that takes no disk
    // The file is 2^30 bytes and the cap 2^20, so it is 1024 times too large.
    SmallFile f = ReadSmallFile(huge, 1 << 20);
    EXPECT_EQ(f.status, Status::TooLarge);
    EXPECT_TRUE(f.text.empty());
    // An empty string can still own a large buffer; the capacity shows that not even the allowed
    // megabyte was set aside.
    EXPECT_EQ(f.text.capacity() < 4096, true);

    fs::path file = dir.path() / "file";
    std::ofstream(file) << "x";
    // The hook returns an errno value to fail an access, or 0 to let it through. It holds a
    // reference to the local path, so it is cleared right after the one read it is meant for.
    SetFileFaultForTests([&](const fs::path& p, FileAccess a) { return p == file && a == FileAccess::Read ? EIO : 0; });
    SmallFile faulted = ReadSmallFile(file, 10);
    SetFileFaultForTests({});
    EXPECT_EQ(faulted.status, Status::Unreadable);
    // A file that is there but fails to read still counts as present, which keeps it apart from a
    // missing one.
    EXPECT_TRUE(faulted.present());
    EXPECT_NE(faulted.problem.find("Input/output error"), std::string::npos) << faulted.problem;
    EXPECT_TRUE(ReadSmallFile(file, 10).read());
}

TEST(BoundedReadTest, JsonDeeperThanTheBoundIsRefusedUnparsed) {
    // Depth 2 gives "[[]]": valid JSON whose only difficulty is its depth.
    auto nested = [](int depth) { return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']'); };
    EXPECT_TRUE(JsonDepthWithin(nested(64)));
    EXPECT_FALSE(JsonDepthWithin(nested(65)));
    // The escaped quote in "b" does not end that text, so the braces after it are still inside a
    // string and only the outer object counts: depth 1.
    EXPECT_TRUE(JsonDepthWithin(R"({"a": "[[[[[[[[[[[[[[", "b": "\"{{{{{{{{{{{"})", 1)) << "brackets in texts do not count";
    EXPECT_FALSE(JsonDepthWithin(R"({"a": {"b": 1}})", 1));
    // A bare value opens no bracket, so it fits even a bound of 0.
    EXPECT_TRUE(JsonDepthWithin("3", 0));

    // The 7 is a marker: a refused or failed parse must not touch the output.
    nlohmann::json out = 7;
    std::string why;
    EXPECT_FALSE(ParseOutsideJson(nested(20000), out, &why));
    EXPECT_EQ(why, "nested deeper than 64 levels");
    EXPECT_EQ(out, 7) << "left as it was";
    // One open brace is well within the depth, so this failure comes from the parser and carries
    // the other prefix.
    EXPECT_FALSE(ParseOutsideJson("{\"a\": ", out, &why));
    EXPECT_EQ(why.rfind("not JSON: ", 0), 0u) << why;
    ASSERT_TRUE(ParseOutsideJson(nested(64), out, &why));
    EXPECT_TRUE(out.is_array());
}

TEST(BoundedReadTest, AValueForTheLogIsShort) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < 100000; ++i) list.push_back(i);
    std::string shown = JsonForLog(list);
    // 83 is 80 characters of the value and the three dots that mark the cut. A value that fits,
    // like the small object below, is shown whole and without dots.
    EXPECT_LE(shown.size(), 83u);
    EXPECT_EQ(shown.rfind("[0,1,2,", 0), 0u) << shown;
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    EXPECT_EQ(JsonForLog(nlohmann::json::parse(R"({"a":[1,true,null]})")), R"({"a":[1,true,null]})");
    EXPECT_EQ(JsonForLog(std::string(200, 'x')).size(), 83u);
}
