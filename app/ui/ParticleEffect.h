#pragma once
// The celebration burst: coloured paper ribbons thrown up from the bottom of the screen, one column
// in the middle or two at the corners. The ribbons come from a pool made once, when the effect first
// starts, so a burst during the match allocates nothing.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "match/MatchCollaborators.h"

namespace engine {
class Node;
}
class Ribbon;

// A burst of ribbons, from a pool of copies of its template.
class ParticleEffect : public engine::ComponentOf<ParticleEffect>, public MatchCelebration {
public:
    engine::Node* PF_Ribbon = nullptr;      // the ribbon template: an image and a Ribbon
    std::vector<std::string> RibbonSprtes;  // ribbon pictures; the last entry is held back
    int ParticlaCount = 12;                 // ribbons per column
    int PoolBursts = 2;                     // double bursts the pool holds at once

    // Where the columns start (canvas units, relative to the effect's object).
    static constexpr float kColumnY = -480, kColumnX = 270;

    // An effect object `name` under `parent` (at the canvas centre) with its ribbon template and the
    // game's ribbon pictures.
    static ParticleEffect* Build(engine::Node* parent, const std::string& name, int countPerColumn = 12);

    // One column of ribbons at x = 0, or two at the corners when `isDouble`.
    void StartEfect(bool isDouble) override;

    // The pooled ribbons (made on Start).
    const std::vector<Ribbon*>& Pool() const { return pool_; }
    // Ribbons in flight now.
    int InFlight() const;

    void Start() override;
    uint8_t UsedHooks() const override { return 0; }

private:
    void MakePool();
    void Column(float x);
    Ribbon* NextRibbon();

    std::vector<Ribbon*> pool_;
    size_t next_ = 0;
};
