#pragma once
// The start-up check of the game's data/: every file the game reads (the menus', the match's, the
// flip-books, the team kits, the advertising and power-up settings) is read once, through the same
// checked readers the scenes use, before any scene is built. A damaged install then stops with one
// line naming the file and the key, instead of a crash or a match whose first ball never comes.
#include <string>
#include <vector>

namespace runchase {

// Checks every data file under the running game's root; throws engine::DataError on the first bad one.
void CheckGameData();
// Checks one file, named as under data/ ("match/ball.json", "ShaderAndMaterials/TeamMaterials/KKR.json",
// "flipbooks/match_bowler.json", ...); a file of data/match/ is checked with the others of its folder,
// since they must agree. Throws engine::DataError when it is bad, or when the game reads no such file.
void CheckDataFile(const std::string& relativePath);
// The files CheckGameData reads, as under data/, in the order it reads them.
std::vector<std::string> GameDataFiles();

}  // namespace runchase
