#include "scenes/GameScene.h"

#include <algorithm>
#include <string>

#include "actors/BallResult.h"
#include "actors/BowlerManager.h"
#include "actors/FielderManager.h"
#include "actors/FieldingAttribute.h"
#include "actors/KeeperManager.h"
#include "actors/MiniGround.h"
#include "actors/RBTWControl.h"
#include "app/flow/MatchAppLink.h"
#include "app/flow/QuickMatch.h"
#include "app/flow/ReplayRecorder.h"
#include "app/flow/RootGameController.h"
#include "app/screens/HUDManager.h"
#include "app/screens/InstantReplay.h"
#include "app/screens/PauseScreen.h"
#include "app/ui/ParticleEffect.h"
#include "art/FlipBookLibrary.h"
#include "art/TeamLogos.h"
#include "engine/platform/DataFile.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "match/BallDynamics.h"
#include "match/BattingControl.h"
#include "match/GamePlayController.h"
#include "match/UmpireManager.h"
#include "match/WicketManager.h"
#include "progression/ChallengeManager.h"
#include "scenes/MatchActors.h"
#include "scenes/MatchHudLayout.h"
#include "scenes/ReplayOverlay.h"

namespace runchase {

namespace {

using engine::Node;

// Ribbons in each column of the boundary burst.
constexpr int kRibbonsPerColumn = 18;

}  // namespace

void BuildGameScene(Node* root) {
    // Straight from the command line the next quick challenge starts here; from the menus the
    // challenge is already chosen.
    QuickMatch* quick = QuickMatch::GetInstance();
    if (quick->direct) {
        quick->StartChallenge();
        // Without the menus no team list has registered the logos the card and the footer show.
        const ChallengeDataBundle c = ChallengeManager::GetInstance()->CurrentChallenge();
        for (TEAM_IDS team : {c.battingTeamId, c.bowlingTeamId})
            if (TeamData::GetLogo(team).empty()) TeamData::SetLogoRef(team, TeamLogos::PictureName(team));
    } else {
        RootGameController::GetController()->OnMatchStarted();
    }
    // A replay of the match starts here (or, playing one back, the match goes on from its start).
    ReplayRecorder::GetInstance()->BeginMatch(quick->direct ? quick->matchesPlayed + 1
                                                            : RootGameController::GetController()->matchesPlayed);
    MatchLayout L;
    L.Load(engine::DataFile::Load("match/scene.json"));
    using A = MatchActors;

    auto* ctrl = root->AddComponent<GamePlayController>();
    ctrl->LoadSceneData();
    ctrl->collaborators.leaveMatch = [quick] {
        ReplayRecorder::GetInstance()->EndMatch(true);
        if (quick->direct) quick->LeaveMatch();
        else RootGameController::GetController()->LeaveMatch();
    };
    root->AddComponent<MatchAppLink>()->Install(ctrl);
    // Before every figure: each tick it records the field as the last tick and frame left it.
    auto* replay = root->AddComponent<InstantReplay>();

    // ---- the field: everything below moves and zooms with it --------------------------------------
    Node* field = root->CreateChild("FieldGround");
    field->AddComponent<engine::Image>("ground");
    ctrl->FieldGround = field;

    // Far end first: drawn behind what is nearer the camera.
    Node* nonStriker =
        A::Place(field->CreateChild("StumpsNonStriker"), L.stumpsNonStriker, ctrl->DepthScale(L.stumpsNonStriker.y));
    ctrl->Umpire = A::Umpire(field, *ctrl, L.umpire);
    ctrl->Bowler = A::Bowler(field, *ctrl);
    // The running batsmen, then the fielders (before the ball, so that a fielder's tick comes first).
    const RunnerBooks runners = A::Runners(field, L.nonStrikerFar);
    ctrl->Fielders = A::Fielders(field, L.fielderCount);
    ctrl->Wickets = A::Wickets(field, nonStriker, L.stumpsStriker, *ctrl);
    Node* marker = A::PitchMarker(field);
    ctrl->Batsman = A::Batsman(field, L.batsmanRoot);
    // The wicket-keeper, nearest the camera.
    ctrl->Keeper = A::Keeper(field, *ctrl, L.keeper);
    ctrl->Ball = A::Ball(field, marker);
    A::RunUpPaths(ctrl->Bowler, *ctrl->Ball, *ctrl);

    // ---- the canvas: controls and HUD ---------------------------------------------------------------
    Node* hudRoot = root->CreateChild("Canvas");
    MiniGround* map = A::MiniMap(hudRoot, L);
    ctrl->Fielders->HudMap = map;
    ctrl->BattingUI = A::BattingControls(hudRoot, ctrl->Batsman->node()->Find("Arrows"), L);
    ctrl->Rbtw = A::RunningControl(ctrl->BattingUI, runners, L);

    // The boundary's ribbon burst, over the field and under the result display and the HUD, so the
    // ribbons never hide a six's badge or its distance.
    ParticleEffect* celebration = ParticleEffect::Build(hudRoot, "Celebration", kRibbonsPerColumn);
    ctrl->collaborators.celebration = celebration;

    BallResult* result = A::BallResultDisplay(hudRoot, L);
    result->endBallCycle = [ctrl] { ctrl->EndBallCycle(); };

    // HUD, next-ball panel, popups and the pause menu.
    MatchHudLayout::Parts hud = MatchHudLayout::Build(hudRoot, ctrl);
    hud.hud->BallCycleFeedBack = result;
    hud.hud->MiniGroundManager = map;
    hud.hud->RunningPanel = ctrl->Rbtw->node();

    // The instant replay, over the field and the HUD (the pre-match card goes over it).
    BuildReplayOverlay(replay, hudRoot, result->node(), hud.pause ? hud.pause->node() : nullptr, ctrl, result);

    A::StartCard(hudRoot, hud.hud);

    ctrl->Rbtw->Reset();  // the non-striker takes his place
}

void CheckMatchData(const art::FlipBookLibrary* books) {
    MatchLayout L;
    const engine::DataFile scene = engine::DataFile::Load("match/scene.json");
    L.Load(scene);
    GamePlayController ctrl;
    ctrl.LoadSceneData();
    BowlerManager bowler;
    bowler.LoadSceneData();
    const engine::DataFile fielding = engine::DataFile::Load("match/fielding.json");
    FieldingAttribute places;
    places.LoadSceneValues(fielding);
    FielderManager fielders;
    fielders.LoadSceneValues(fielding);
    // A fielder without a place in a set would be left where the last set put him.
    for (int s = 0; s < 6; ++s)
        if (places.FieldSet(s).size() < size_t(L.fielderCount))
            fielding["FieldSet" + std::to_string(s + 1)].Fail("places " + std::to_string(places.FieldSet(s).size()) +
                                                              " fielders, but " + scene.Name() + " has FielderCount " +
                                                              std::to_string(L.fielderCount));
    WicketManager wickets;
    wickets.LoadSceneValues(engine::DataFile::Load("match/wickets.json"));
    BallDynamics ball;
    ball.LoadSceneData();
    if (!books) return;
    // The ball leaves the hand on a run-up's release frame; without one it would never be bowled.
    for (const char* name : MatchActors::kRunUpBooks) {
        const art::FlipBookDef* def = books->Contains(name) ? books->Find(name) : nullptr;
        const bool releases =
            def && std::any_of(def->frames.begin(), def->frames.end(),
                               [](const art::FlipBookFrame& f) { return f.eventKey == BowlerManager::RELEASE_EVENT; });
        if (!def)
            throw engine::DataError("data/flipbooks: no flip-book \"" + std::string(name) + "\" (the bowler's run-up)");
        if (!releases)
            throw engine::DataError(def->source + ": \"" + name + "\": no frame has the EventKey \"" +
                                    BowlerManager::RELEASE_EVENT + "\"");
    }
}

}  // namespace runchase
