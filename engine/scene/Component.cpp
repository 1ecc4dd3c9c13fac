/*
 * Passes a component's sequences and delayed calls to the current game's scheduler with the
 * component as owner; the calls that clean up by owner accept that there is no game, while the
 * others need one.
 */
#include "engine/scene/Component.h"

#include "engine/Game.h"
#include "engine/scene/Node.h"

namespace engine {

Component::~Component() {
    // A component can be destroyed when no game is current. Otherwise its work is withdrawn here,
    // before the owner's address goes stale.
    if (Game* g = Game::CurrentOrNull()) {
        g->scheduler().StopAll(this);
        g->scheduler().CancelInvokes(this);
    }
}

bool Component::IsActive() const { return node_ && node_->ActiveInHierarchy() && !IsDestroyed(); }

Game& Component::game() const { return Game::Current(); }

SequenceHandle Component::StartSequence(Sequence seq) {
    if (!IsActive()) return {};  // a hidden owner cannot run sequences
    return game().scheduler().Start(this, std::move(seq));
}

void Component::StopSequence(SequenceHandle& handle) {
    if (handle.Valid()) game().scheduler().Stop(handle);
    // Reset in either case, so the caller's handle no longer refers to the stopped sequence.
    handle = {};
}

void Component::StopAllSequences() {
    if (Game* g = Game::CurrentOrNull()) g->scheduler().StopAll(this);
}

bool Component::IsSequenceRunning(SequenceHandle handle) const { return game().scheduler().IsRunning(handle); }

uint64_t Component::Invoke(std::function<void()> fn, double seconds) {
    return game().scheduler().Invoke(this, std::move(fn), seconds);
}

void Component::CancelInvoke(uint64_t id) { game().scheduler().CancelInvoke(id); }

void Component::CancelInvokes() {
    if (Game* g = Game::CurrentOrNull()) g->scheduler().CancelInvokes(this);
}

}  // namespace engine
