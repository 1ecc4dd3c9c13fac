/*
 * Holds the constant team tables and turns a team identifier into names, colours, kit materials
 * and logos. Most lookups index a table directly, but the team colour is found by name in a list
 * with its own order. ReadKitMaterial throws when a kit file is damaged; LoadTeamMaterial and
 * GetKitColor catch that and fall back. Logos and the current kit live in a Slots object of the
 * running game, so the functions that use them need a current game. SetMatchKits brings materials
 * and colours together for a match.
 */
#include "progression/TeamData.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

#include "engine/Game.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFile.h"

namespace {
constexpr int kTeams = TeamData::kTeamCount;

int Index(TEAM_IDS team) { return static_cast<int>(team); }

// Position equals the identifier's value. GetTeamColorString compares these spellings with
// upper-cased names, so they have to stay in capitals.
const std::array<std::string, kTeams> kEnumeratorNames = {
    "KKR",       "MI",       "CSK",         "RCB",      "DD",      "KXIP",       "RR",         "SRH",   "INDIA",
    "AUSTRALIA", "PAKISTAN", "SOUTHAFRICA", "SRILANKA", "ENGLAND", "BANGLADESH", "NEWZEALAND", "NEPAL",
};

// The lambda takes unsigned char because std::toupper is undefined for negative char values.
std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}
}  // namespace

// The per-game part of the catalogue: the logo registry and the current-kit slots.
struct TeamData::Slots {
    std::array<std::string, kTeams> LogoRefList{};
    engine::MaterialRef BattingTeamMaterial;
    engine::MaterialRef BowlingTeamMaterial;
    engine::Color BattingTeamColor = engine::Color::White();
    engine::Color BowlingTeamColor = engine::Color::White();
    // Kit materials as read from their files, each read once a game (matches dress from these).
    std::array<engine::MaterialRef, kTeams> KitMaterials{};
    // A separate flag is needed because a null material can mean either "not read yet" or "read
    // and found damaged".
    std::array<bool, kTeams> KitMaterialRead{};
};

// GetIdFromName compares with these exactly, so a change of spelling or letter case stops the old
// name from resolving.
const std::array<std::string, kTeams> TeamData::TeamFullNameList = {
    "Kolkata King Royals",
    "Bombay Riders",
    "Chennai Rockers",
    "Lion Banglore",
    "Deadly Delhi",
    "King of Punjub",
    "Roaring Rajasthan",
    "Slam Riksy Hyderabad",
    "India",
    "Australia",
    "Pakistan",
    "SouthAfrica",
    "Srilanka",
    "England",
    "Bangladesh",
    "Newzealand",
    "Nepal",
};

// SavedKeys::TypeOf expects these at the start of the standings keys; changing one makes keys
// already saved under the old name unknown.
const std::array<std::string, kTeams> TeamData::TeamShortNameList = {
    "KKR", "MI", "CSK", "RCB", "DD", "KXIP", "RR", "SRH", "IND", "AUS", "PAK", "SA", "SL", "ENG", "BAN", "NZ", "NEPAL",
};

const std::array<std::array<float, 2>, kTeams> TeamData::TeamStrengthList = {{
    {81, 91},
    {85, 83},
    {92, 84},
    {96, 86},
    {84, 85},
    {78, 82},
    {82, 80},
    {84, 88},
    {20, 20},
    {90, 80},
    {88, 84},
    {80, 82},
    {86, 90},
    {85, 85},
    {86, 82},
    {78, 80},
    {82, 92},
}};

// ReadKitMaterial appends ".json" to these, and LoadTeamMaterial takes the part after the last
// slash as the material's name.
const std::array<std::string, kTeams> TeamData::TeamMaterialPathList = {
    "ShaderAndMaterials/TeamMaterials/KKR",        "ShaderAndMaterials/TeamMaterials/MI",
    "ShaderAndMaterials/TeamMaterials/CSK",        "ShaderAndMaterials/TeamMaterials/RCB",
    "ShaderAndMaterials/TeamMaterials/DD",         "ShaderAndMaterials/TeamMaterials/KXIP",
    "ShaderAndMaterials/TeamMaterials/RR",         "ShaderAndMaterials/TeamMaterials/SRH",
    "ShaderAndMaterials/TeamMaterials/India",      "ShaderAndMaterials/TeamMaterials/Australia",
    "ShaderAndMaterials/TeamMaterials/Pakistan",   "ShaderAndMaterials/TeamMaterials/SouthAfrica",
    "ShaderAndMaterials/TeamMaterials/Srilanka",   "ShaderAndMaterials/TeamMaterials/England",
    "ShaderAndMaterials/TeamMaterials/Bangladesh", "ShaderAndMaterials/TeamMaterials/Newzealand",
    "ShaderAndMaterials/TeamMaterials/Nepal",
};

// The index here is not a team identifier: India is entry 0 but identifier 8. Upper-cased, each
// entry must equal a name in kEnumeratorNames, or that team finds no colour.
const std::array<std::string, kTeams> TeamData::TeamFullNameListColor = {
    "India", "Australia", "Pakistan", "SouthAfrica", "Srilanka", "England", "Bangladesh", "Newzealand", "Nepal",
    "KKR",   "MI",        "CSK",      "RCB",         "DD",       "KXIP",    "RR",         "SRH",
};

// Colours repeat, so a colour does not identify a team: India (entry 0) and KKR (entry 9) are both
// "#747693".
const std::vector<std::string> TeamData::ColorList = {
    "#747693", "#BEB3B1", "#CCC2C0", "#C8B2AE", "#649C56", "#784DAA", "#5B254E", "#0C0D54", "#649C56",
    "#747693", "#BEB3B1", "#CCC2C0", "#C8B2AE", "#649C56", "#784DAA", "#5B254E", "#0C0D54",
};

// Must hold before Index is used as a subscript: NONE would give -1 and TOTAL 17, one past the
// end.
bool TeamData::IsTeam(TEAM_IDS team) { return Index(team) >= 0 && Index(team) < kTeams; }

const std::string& TeamData::TeamIdName(TEAM_IDS team) {
    // Static, so that the reference returned for a non-team stays valid after the call.
    static const std::string none;
    return IsTeam(team) ? kEnumeratorNames[Index(team)] : none;
}

TEAM_IDS TeamData::GetIdFromName(const std::string& name) {
    for (int i = 0; i < kTeams; ++i)
        if (TeamFullNameList[i] == name) return static_cast<TEAM_IDS>(i);
    return TEAM_IDS::NONE;
}

std::string TeamData::GetTeamColorString(TEAM_IDS team) {
    const std::string& id = TeamIdName(team);
    if (id.empty()) return {};
    // Example: SOUTHAFRICA (11) has the name "SOUTHAFRICA", which matches "SouthAfrica" at entry 3
    // and gives "#C8B2AE". ColorList is a vector whose length is not tied to the name array, hence
    // the second bound.
    for (size_t i = 0; i < TeamFullNameListColor.size() && i < ColorList.size(); ++i)
        if (Upper(TeamFullNameListColor[i]) == id) return ColorList[i];
    return {};
}

engine::Color TeamData::GetTeamColor(TEAM_IDS team) {
    auto c = engine::Color::Parse(GetTeamColorString(team));
    if (!c) return engine::Color::White();
    c->a = 1;
    return *c;
}

TeamData::KitValues TeamData::ReadKitMaterial(TEAM_IDS team) {
    // Thrown as a DataError, like damage in a file, so one catch in the caller covers both cases.
    if (!IsTeam(team)) throw engine::DataError("no kit material for a team that does not exist");
    const engine::DataFile f = engine::DataFile::Load(TeamMaterialPathList[Index(team)] + ".json");
    KitValues kit;
    kit.kit = f["kit"].Flag();
    kit.primary = f["primary"].Colour();
    // Only the primary colour is forced opaque; the trim keeps the alpha it was read with.
    kit.primary.a = 1;
    kit.trim = f["trim"].Colour();
    return kit;
}

engine::MaterialRef TeamData::LoadTeamMaterial(TEAM_IDS team) {
    // Tested before the read so that NONE gives a null material without a warning in the log.
    if (!IsTeam(team)) return nullptr;
    const std::string& resource = TeamMaterialPathList[Index(team)];
    KitValues kit;
    try {
        kit = ReadKitMaterial(team);
    } catch (const engine::DataError& e) {
        engine::Log::Warning(std::string("Kit material not used: ") + e.what());
        return nullptr;
    }
    auto material = std::make_shared<engine::Material>();
    // "ShaderAndMaterials/TeamMaterials/KKR" gives "KKR". Without a slash, rfind returns npos, and
    // npos + 1 wraps to 0, which keeps the whole string.
    material->name = resource.substr(resource.rfind('/') + 1);
    material->tinted = kit.kit;
    material->hasTrim = true;
    material->trim = kit.trim;
    return material;
}

engine::Color TeamData::GetKitColor(TEAM_IDS team) {
    if (!IsTeam(team)) return GetTeamColor(team);
    try {
        return ReadKitMaterial(team).primary;
    } catch (const engine::DataError& e) {
        engine::Log::Warning(std::string("Kit colour not used: ") + e.what());
        return GetTeamColor(team);
    }
}

// Looked up on each call instead of being held in a static, so the slots are those of the game
// that is current at that moment.
TeamData::Slots& TeamData::State() { return engine::Game::Current().services().Get<Slots>(); }

void TeamData::SetLogoRef(TEAM_IDS team, const std::string& logo) {
    if (IsTeam(team)) State().LogoRefList[Index(team)] = logo;
}

std::string TeamData::GetLogo(TEAM_IDS team) { return IsTeam(team) ? State().LogoRefList[Index(team)] : std::string(); }

engine::MaterialRef& TeamData::BattingTeamMaterial() { return State().BattingTeamMaterial; }
engine::MaterialRef& TeamData::BowlingTeamMaterial() { return State().BowlingTeamMaterial; }
engine::Color& TeamData::BattingTeamColor() { return State().BattingTeamColor; }
engine::Color& TeamData::BowlingTeamColor() { return State().BowlingTeamColor; }

void TeamData::SetMatchKits(TEAM_IDS battingTeam, TEAM_IDS bowlingTeam) {
    Slots& s = State();
    // Returns the cached material of a team, loading it on first use. Later matches in the same
    // game therefore share one Material object per team.
    auto kit = [&s](TEAM_IDS team) -> engine::MaterialRef {
        if (!IsTeam(team)) return nullptr;
        const size_t i = size_t(Index(team));
        if (!s.KitMaterialRead[i]) {
            s.KitMaterials[i] = LoadTeamMaterial(team);
            // Set even when the load returned null, so a damaged file is not loaded and logged
            // again here for the next match.
            s.KitMaterialRead[i] = true;
        }
        return s.KitMaterials[i];
    };
    s.BattingTeamMaterial = kit(battingTeam);
    s.BowlingTeamMaterial = kit(bowlingTeam);
    s.BattingTeamColor = GetKitColor(battingTeam);
    s.BowlingTeamColor = GetKitColor(bowlingTeam);
}
