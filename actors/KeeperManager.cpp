/*
 * Plays one keeper animation at a time and times the take of a delivery. SetKeepBall picks the
 * take and its delay, then a sequence waits that long before it switches animation, mirroring and
 * state together. Until then GetKeeperOffset still answers for the earlier state.
 */
#include "actors/KeeperManager.h"

#include <cmath>

#include "actors/AnimationManager.h"
#include "engine/scene/Node.h"
#include "progression/TeamData.h"

void KeeperManager::Start() {
    for (AnimationManager* a : {KeeperIdle, KeeperSit, KeeperKeepNormal, KeeperKeepJump})
        if (a) a->Init(TeamData::BowlingTeamColor(), TeamData::BowlingTeamMaterial(), nullptr, nullptr);
    animFlipped = false;
    Show(KeeperIdle);
    curState = KEEPER_ANIM_STATE::IDLE;
}

// The outgoing animation is reset before the new one plays, even when both are the same one.
void KeeperManager::Show(AnimationManager* anim) {
    if (currentKeeperAnim) currentKeeperAnim->Reset();
    currentKeeperAnim = anim;
    if (currentKeeperAnim) currentKeeperAnim->PlayAnim(false);
}

void KeeperManager::Reset() {
    animFlipped = false;
    Show(KeeperIdle);
    curState = KEEPER_ANIM_STATE::IDLE;
}

void KeeperManager::KeeperReady() {
    Show(KeeperSit);
    curState = KEEPER_ANIM_STATE::SIT_DOWN;
}

// Mirrored below x = 64; a dive from 120 up or from -40 down. So x = 130 dives unmirrored, x = 30
// is a mirrored normal take. With reachTime 0.9 and 0.6 seconds to the collecting frame, the delay
// is 0.3.
KeeperManager::Take KeeperManager::ChooseTake(float x, float reachTime) const {
    Take take;
    take.mirrored = x < 64;
    if (x >= 120 || x <= -40) {
        take.state = KEEPER_ANIM_STATE::KEEP_JUMP;
        take.delay = reachTime - (KeeperKeepJump ? KeeperKeepJump->GetTimeTillFrame(4) : 0);
    } else {
        take.state = KEEPER_ANIM_STATE::KEEP_NORMAL;
        take.delay = reachTime - (KeeperKeepNormal ? KeeperKeepNormal->GetTimeTillFrame(3) : 0);
    }
    return take;
}

void KeeperManager::SetKeepBall(engine::Vec3 pos, float reachTime) {
    const Take take = ChooseTake(pos.x, reachTime);
    StartSequence(TriggerKeeperKeep(take.delay, take.state, take.mirrored));
}

engine::Sequence KeeperManager::TriggerKeeperKeep(float t, KEEPER_ANIM_STATE keepState, bool isFlip) {
    // A negative delay means the lead-in is longer than the time left, so the take starts after
    // one frame.
    if (t < 0) co_await engine::WaitFrame();
    else co_await engine::WaitSeconds(t);
    if (keepState == KEEPER_ANIM_STATE::KEEP_JUMP) Show(KeeperKeepJump);
    else if (keepState == KEEPER_ANIM_STATE::KEEP_NORMAL) Show(KeeperKeepNormal);
    animFlipped = isFlip;
    if (currentKeeperAnim) {
        float& sx = currentKeeperAnim->node()->localScale.x;
        // Going through the absolute value keeps the size and stops repeated mirrored takes from
        // flipping him back.
        sx = isFlip ? -std::abs(sx) : std::abs(sx);
    }
    curState = keepState;
}

float KeeperManager::GetKeeperOffset() const {
    switch (curState) {
        case KEEPER_ANIM_STATE::KEEP_NORMAL: return animFlipped ? 40 : 110;
        case KEEPER_ANIM_STATE::KEEP_JUMP: return animFlipped ? -40 : 170;
        default: return 0;
    }
}
