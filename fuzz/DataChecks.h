#pragma once
// What every fuzz input of the data-file target must satisfy, shared by the libFuzzer target and
// the normal tests (which replay tests/fixtures/data and tests/fixtures/fuzz/data). Kept apart from
// FuzzChecks.h because these checks need the game's own readers, not only the engine.
#include <string>
#include <string_view>

namespace fuzz {

// A copy of the game's data/ under a fresh scratch directory, to be the running game's root.
class DataRoot {
public:
    DataRoot();
    ~DataRoot();
    const std::string& Path() const { return root_; }

    // `bytes` as a data file: the first byte picks the file (a team's kit material or a file of
    // data/match/), the rest is its text. The start-up check of that file must accept it or refuse it
    // with one line of the engine::DataError kind naming the file; nothing else may happen (no other
    // exception, no crash, no huge allocation). The running game's root must be Path(). The file is
    // mended afterwards. "" when the input is handled soundly, else what went wrong.
    std::string Check(std::string_view bytes);

private:
    std::string root_;
};

}  // namespace fuzz
