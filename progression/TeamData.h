#pragma once
// The fixed catalogue of the 17 teams: identifiers, names, ratings, kit colours and kit material paths,
// the logo registry and the four current-kit slots the match scene reads when it dresses its figures.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Material.h"

// Team identifier. The numeric values are stored in saved data and must not change.
enum class TEAM_IDS : int32_t {
    NONE = -1,
    KKR = 0,
    MI = 1,
    CSK = 2,
    RCB = 3,
    DD = 4,
    KXIP = 5,
    RR = 6,
    SRH = 7,
    INDIA = 8,
    AUSTRALIA = 9,
    PAKISTAN = 10,
    SOUTHAFRICA = 11,
    SRILANKA = 12,
    ENGLAND = 13,
    BANGLADESH = 14,
    NEWZEALAND = 15,
    NEPAL = 16,
    TOTAL = 17,
};

// Class-level team tables and slots; never instantiated. The constant tables are usable at any time;
// the logo registry and the current-kit slots belong to the running game (engine::Game::Current()),
// so a fresh game starts with them empty.
class TeamData {
public:
    using TEAM_IDS = ::TEAM_IDS;
    static constexpr int kTeamCount = static_cast<int>(TEAM_IDS::TOTAL);

    TeamData() = delete;

    // Full names, indexed by team identifier.
    static const std::array<std::string, kTeamCount> TeamFullNameList;
    // Short names, indexed by team identifier.
    static const std::array<std::string, kTeamCount> TeamShortNameList;
    // [team][0] = batting rating, [team][1] = bowling rating, 0..100.
    static const std::array<std::array<float, 2>, kTeamCount> TeamStrengthList;
    // Resource path of each team's kit material, indexed by team identifier.
    static const std::array<std::string, kTeamCount> TeamMaterialPathList;
    // Team names in the order of ColorList (national teams first).
    static const std::array<std::string, kTeamCount> TeamFullNameListColor;
    // "#RRGGBB" colours, position for position with TeamFullNameListColor.
    static const std::vector<std::string> ColorList;

    // The enumerator name of a team ("KKR", "SOUTHAFRICA", ...); "" for NONE, TOTAL or out of range.
    static const std::string& TeamIdName(TEAM_IDS team);
    // True for identifiers 0..16.
    static bool IsTeam(TEAM_IDS team);

    // First identifier (from 0 upwards) whose full name equals `name` exactly; NONE if there is none.
    static TEAM_IDS GetIdFromName(const std::string& name);

    // Kit colour text of a team, found by name in the colour list; "" when the team has none.
    static std::string GetTeamColorString(TEAM_IDS team);
    // The kit colour, opaque; white when the team has none.
    static engine::Color GetTeamColor(TEAM_IDS team);

    // What a team's kit material file holds: "kit" (true: the kit mask is tinted), "primary" (the
    // first colour, shirt and cap) and "trim" (the second), each required.
    struct KitValues {
        bool kit = true;
        engine::Color primary, trim;
    };
    // Reads and checks the kit material file of a team; engine::DataError naming the file and key
    // when it is missing or damaged (the start-up check reads every team's file this way).
    static KitValues ReadKitMaterial(TEAM_IDS team);
    // Loads the kit material of a team; nullptr (and a log line) when the file is missing or
    // damaged. Its trim is the kit's second colour.
    static engine::MaterialRef LoadTeamMaterial(TEAM_IDS team);
    // The kit's first colour: the material's "primary", or the team colour when the file is missing
    // or damaged. Several team colours are near-identical; the materials' colours tell the teams apart.
    static engine::Color GetKitColor(TEAM_IDS team);

    // Logo registry: the picture name of each team's logo, "" when none was registered.
    static void SetLogoRef(TEAM_IDS team, const std::string& logo);
    static std::string GetLogo(TEAM_IDS team);

    // Current-kit slots of the match being entered.
    static engine::MaterialRef& BattingTeamMaterial();
    static engine::MaterialRef& BowlingTeamMaterial();
    static engine::Color& BattingTeamColor();
    static engine::Color& BowlingTeamColor();
    // Fills all four slots for a match between `battingTeam` and `bowlingTeam` (colours: GetKitColor;
    // each kit material is read from its file once a game).
    static void SetMatchKits(TEAM_IDS battingTeam, TEAM_IDS bowlingTeam);

private:
    struct Slots;
    static Slots& State();
};
