#pragma once
// The score line at the foot of the match HUD: the batting team's logo and short name, runs and
// wickets, overs and the challenge line, all read from the active challenge.
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
struct ChallengeDataBundle;

// Footer of the match HUD.
class HUDFooter : public engine::Component {
public:
    engine::Image* Logo = nullptr;
    engine::Text* Score = nullptr;       // runs/wickets, e.g. "45/2"
    engine::Text* Over = nullptr;        // overs.balls, e.g. "3.4"
    engine::Text* InfoString = nullptr;  // the challenge line
    engine::Text* TeamName = nullptr;    // the batting team's short name, e.g. "KKR"
    // Longest line of the challenge line before it is broken at a space (0: one line).
    int InfoLineLength = 0;

    // "runs/wickets" and "overs.balls" of a challenge record.
    static std::string ScoreText(const ChallengeDataBundle& c);
    static std::string OverText(const ChallengeDataBundle& c);
    // `text` broken at spaces into lines of at most `lineLength` characters where it can be.
    static std::string Wrapped(const std::string& text, int lineLength);

    // Rewrites the three labels from the active challenge.
    void UpdateResult();
    void Reset() {}

    void Start() override;
};
