// The diagnostic log: debug lines that cost nothing when off, and a log file that stays bounded.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

TEST(Log, DebugLinesAreWrittenOnlyWhenAskedForAndCostNothingOtherwise) {
    ASSERT_FALSE(Log::DebugEnabled()) << "off unless RUNCHASE_LOG_DEBUG=1";
    int formatted = 0;
    // Counts how often the text is built. The macro must test the switch before it evaluates its
    // argument; a plain function call would build the string first.
    auto line = [&] {
        ++formatted;
        return std::string("Ball connect offset: 12");
    };
    Log::BeginCapture();
    RUNCHASE_LOG_DEBUG(line());
    EXPECT_TRUE(Log::EndCapture().empty());
    EXPECT_EQ(formatted, 0) << "the text is not even made";

    Log::SetDebug(true);
    Log::BeginCapture();
    RUNCHASE_LOG_DEBUG(line());
    Log::Debug("plain");
    std::vector<std::string> lines = Log::EndCapture();
    // Turned off again before the checks, so later tests find the default.
    Log::SetDebug(false);
    EXPECT_EQ(formatted, 1);
    EXPECT_EQ(lines, (std::vector<std::string>{"Ball connect offset: 12", "plain"}));
}

TEST(Log, TheLogFileIsRotatedAtABoundedSize) {
    std::string tmpl = (fs::temp_directory_path() / "runchase-log-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so `tmpl` holds the real directory from here
    // on.
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    const fs::path path = fs::path(tmpl) / "runchase.log";
    const std::string text(99, 'x');
    Log::SetStderrLevel(LogLevel::Error);  // the lines stay off stderr
    Log::SetFile(path.string());
    const size_t written = 3 * 1024 * 1024;
    // A line takes 7 characters of "[info] ", 99 of text and a newline, 107 in all. Three
    // megabytes of them force more than one rotation.
    for (size_t n = 0; n < written; n += text.size() + 8) Log::Info(text);
    Log::Info("last");
    Log::SetFile("");
    Log::SetStderrLevel(LogLevel::Info);

    // A missing file counts as 0, since file_size would throw for it.
    const auto size = [](const fs::path& p) { return fs::exists(p) ? fs::file_size(p) : 0; };
    const fs::path old = path.string() + ".1";
    EXPECT_LE(size(path), 1024u * 1024u) << "a phone keeps at most a megabyte of log";
    EXPECT_LE(size(old), 1024u * 1024u);
    EXPECT_GT(size(old), 0u) << "the file before is kept";
    std::ifstream in(path);
    std::string line, last;
    while (std::getline(in, line)) {
        // Rotation has to fall between lines; a cut one would match neither text.
        if (line != "[info] last") EXPECT_EQ(line, "[info] " + text) << "the files hold whole lines";
        last = line;
    }
    EXPECT_EQ(last, "[info] last");
    fs::remove_all(tmpl);
}

}  // namespace
