#pragma once
// The 17 team logos, drawn procedurally: a badge (a shield for franchise teams, a roundel for national
// teams) in the team's kit colour and trim with its short name across it. Registered as "logo_" + the
// short name, 128 x 128 canvas units.
#include <cstdint>
#include <string>

#include "engine/core/Color.h"
#include "progression/TeamData.h"

namespace engine {
class SpriteRegistry;
}

class TeamLogos {
public:
    static constexpr float kSize = 128;  // canvas units, square

    TeamLogos() = delete;

    // "logo_" + short name; "" for NONE, TOTAL or out of range.
    static std::string PictureName(TEAM_IDS team);
    // Registers one picture per team. The trim colour comes from the team's kit material (white when it
    // has none).
    static void Register(engine::SpriteRegistry& registry);
    // Registers into the running game's sprite registry.
    static void Register();

    // Draws one badge into premultiplied ARGB32 pixels at `scale` pixels per canvas unit.
    static void Draw(uint8_t* pixels, int width, int height, int stride, float scale, const std::string& shortName,
                     bool roundel, engine::Color main, engine::Color trim);
};
