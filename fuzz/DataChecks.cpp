/*
 * Runs one damaged data file at a time through the game's own start-up check. DataRoot makes a
 * private copy of data/ when built and deletes it when destroyed, so the source tree is never
 * written to. Check overwrites one file of that copy, runs the check and puts the old text back,
 * which lets a single DataRoot serve many inputs in turn.
 */
#include "fuzz/DataChecks.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/platform/DataFile.h"
#include "fuzz/FuzzChecks.h"
#include "scenes/DataCheck.h"

namespace fuzz {

namespace {

namespace fs = std::filesystem;

const char* const kFiles[] = {"ShaderAndMaterials/TeamMaterials/KKR.json",
                              "match/ball.json",
                              "match/bowler.json",
                              "match/controller.json",
                              "match/fielding.json",
                              "match/scene.json",
                              "match/wickets.json"};

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const fs::path& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

}  // namespace

DataRoot::DataRoot() : root_(MakeScratchDirectory("runchase-fuzz-data")) {
    fs::copy(fs::path(RUNCHASE_SOURCE_DIR) / "data", fs::path(root_) / "data", fs::copy_options::recursive);
}

DataRoot::~DataRoot() {
    std::error_code ec;
    fs::remove_all(root_, ec);
}

std::string DataRoot::Check(std::string_view bytes) {
    if (bytes.empty()) return "";
    // The cast to unsigned char keeps bytes from 0x80 up from turning into huge indexes. A first
    // byte of 200 gives 200 % 7 = 4, which is match/fielding.json.
    const std::string file = kFiles[size_t(static_cast<unsigned char>(bytes[0])) % std::size(kFiles)];
    const fs::path path = fs::path(root_) / "data" / file;
    const std::string original = ReadFile(path);
    WriteFile(path, bytes.substr(1));
    std::string problem;
    try {
        runchase::CheckDataFile(file);
    } catch (const engine::DataError& e) {
        const std::string line = e.what();
        if (line.find("data/" + file) == std::string::npos)
            problem = file + ": the refusal does not name the file: " + line;
        else if (line.find('\n') != std::string::npos) problem = file + ": the refusal is more than one line: " + line;
        else if (line.size() > 512) problem = file + ": the refusal is " + std::to_string(line.size()) + " bytes long";
    } catch (const std::exception& e) {
        problem = file + ": threw something other than a data error: " + e.what();
    }
    // Reached after a refusal as well as after an acceptance, since both catches fall through to
    // here. Without it the next input would meet two damaged files.
    WriteFile(path, original);
    return problem;
}

}  // namespace fuzz
