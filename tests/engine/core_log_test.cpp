// The log writes every message as one line without terminal codes, whatever text it carries.
#include "engine/Log.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

using engine::Log;

TEST(LogTest, ControlCharactersOfAMessageAreWrittenAsEscapes) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"plain text, tabs\tstay", "plain text, tabs\tstay"},
        {"two\nlines\r\n", "two\\nlines\\r\\n"},
        {"red \x1b[31mtext\x1b[0m and a bell\a", "red \\x1b[31mtext\\x1b[0m and a bell\\x07"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"delete\x7f", "delete\\x7f"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8d\xaa", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8d\xaa"},  // UTF-8 stays
        {"next line \xc2\x85, CSI \xc2\x9b", "next line \\u0085, CSI \\u009b"},                  // C1 codes
        {"line separator \xe2\x80\xa8.", "line separator \\u2028."},
        {"Latin-1 caf\xe9, lone \x9b, cut \xe2\x82", "Latin-1 caf\\xe9, lone \\x9b, cut \\xe2\\x82"},
        {"overlong \xc0\xaf, surrogate \xed\xa0\x80", "overlong \\xc0\\xaf, surrogate \\xed\\xa0\\x80"},
    };
    // Labelled with the escaped form, since the input would send its control characters to the
    // terminal.
    for (const Case& c : cases) EXPECT_EQ(Log::Escape(c.in), c.out) << c.out;
}

TEST(LogTest, AMessageWithOutsideTextReachesTheSinksAsOneLine) {
    testsupport::LogCapture log;
    // Carries a line break followed by what looks like an entry of its own, then a terminal title
    // sequence.
    std::string fromServer = "1.0\n[error] The save file is gone\x1b]0;owned\x07";
    Log::Warning("App list: the version name \"", fromServer, "\" is not a version");
    ASSERT_EQ(log.all().size(), 1u);
    const std::string line = log.all()[0];
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_EQ(line.find('\x1b'), std::string::npos);
    EXPECT_EQ(line, "App list: the version name \"1.0\\n[error] The save file is gone\\x1b]0;owned\\x07\" is not a version");
}
