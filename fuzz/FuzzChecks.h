#pragma once
// What every fuzz input must satisfy, shared by the libFuzzer targets and by the normal tests, which
// replay each input once kept in tests/fixtures/fuzz/. Each check returns "" when the input is handled
// soundly, else what went wrong.
#include <string>
#include <string_view>

namespace engine {
class Game;
}

namespace fuzz {

// `bytes` as the preference file: opens without a crash, holds only valid UTF-8, flushes, and reads
// back the same values. `dir` is a scratch directory.
std::string CheckPrefFile(std::string_view bytes, const std::string& dir);
// `bytes` as the older edition's preferences file, imported into `game`'s store (which the check
// points at a file in `dir`): no crash, the control keys untouched, a bounded valid diagnostic text,
// and a store that flushes and reads back the same.
std::string CheckLegacyImport(std::string_view bytes, engine::Game& game, const std::string& dir);
// `bytes` as an input script: parses or names its bad line; a parsed script holds a number of events
// in proportion to its size, in time order, within the time bound.
std::string CheckInputScript(std::string_view bytes);

// A fresh scratch directory under TMPDIR.
std::string MakeScratchDirectory(const char* name);

}  // namespace fuzz
