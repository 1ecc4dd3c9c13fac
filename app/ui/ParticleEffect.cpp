/*
 * Throws ribbons from a fixed pool of template copies. StartEfect makes sure the pool exists and
 * calls Column once or twice; Column takes each ribbon from NextRibbon, places it, gives it a
 * random picture and launches it. The index `next_` carries over between bursts, so ribbons are
 * handed out in rotation.
 */
#include "app/ui/ParticleEffect.h"

#include "app/ui/Ribbon.h"
#include "engine/Game.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"

ParticleEffect* ParticleEffect::Build(engine::Node* parent, const std::string& name, int countPerColumn) {
    engine::Node* root = parent->CreateChild(name);
    engine::Node* tmpl = root->CreateChild("RibbonTemplate");
    tmpl->AddComponent<engine::Image>("ribbon_0");
    tmpl->AddComponent<Ribbon>();
    // The template stays hidden, as it serves only to be cloned.
    tmpl->SetActive(false);
    auto* fx = root->AddComponent<ParticleEffect>();
    fx->PF_Ribbon = tmpl;
    fx->RibbonSprtes = {"ribbon_0", "ribbon_1", "ribbon_2", "ribbon_3"};
    fx->ParticlaCount = countPerColumn;
    return fx;
}

void ParticleEffect::Start() { MakePool(); }

void ParticleEffect::MakePool() {
    // Does nothing once the pool exists, so both Start and StartEfect can call it. Changing the
    // counts afterwards does not resize the pool.
    if (!pool_.empty() || !PF_Ribbon) return;
    // The 2 stands for the two columns of a double burst: 12 per column and 2 bursts give 48
    // ribbons. A PoolBursts of 0 or less counts as 1.
    const int size = 2 * ParticlaCount * (PoolBursts > 0 ? PoolBursts : 1);
    pool_.reserve(size_t(size));
    for (int i = 0; i < size; ++i) {
        engine::Node* copy = PF_Ribbon->Clone(node());
        copy->name = "Ribbon" + std::to_string(i);
        auto* r = copy->GetComponent<Ribbon>();
        if (!r) r = copy->AddComponent<Ribbon>();
        // Points each ribbon at the image on its own copy, which Column then changes.
        r->RibbonImage = copy->GetComponent<engine::Image>();
        copy->SetActive(false);
        pool_.push_back(r);
    }
    // Showing every ribbon once now sizes the frame loop's lists for a full pool in flight, so the
    // first burst of the match does not grow them.
    for (Ribbon* r : pool_) r->node()->SetActive(true);
    // A separate loop, so that all ribbons are active together before the first is hidden.
    for (Ribbon* r : pool_) r->node()->SetActive(false);
}

Ribbon* ParticleEffect::NextRibbon() {
    // A free ribbon if there is one; otherwise the one thrown longest ago is thrown again.
    for (size_t i = 0; i < pool_.size(); ++i) {
        // The search starts at `next_` and wraps: in a pool of 48 with `next_` at 47 it tries 47,
        // 0, 1 and so on. The modulo needs a pool that is not empty, which StartEfect checks.
        const size_t k = (next_ + i) % pool_.size();
        if (!pool_[k]->InFlight()) {
            next_ = (k + 1) % pool_.size();
            return pool_[k];
        }
    }
    Ribbon* r = pool_[next_];
    next_ = (next_ + 1) % pool_.size();
    return r;
}

void ParticleEffect::Column(float x) {
    engine::Random& random = game().random();
    // Converted to int before subtracting, so an empty list gives -1 instead of wrapping round.
    // With one picture or none, ribbons keep the picture they have.
    const int pictures = int(RibbonSprtes.size()) - 1;
    for (int i = 0; i < ParticlaCount; ++i) {
        Ribbon* r = NextRibbon();
        // A ribbon reused in mid-flight is moved back to the column's start before it is launched
        // again.
        r->node()->localPosition = {x, kColumnY, 0};
        if (r->RibbonImage && pictures > 0) {
            const std::string& picture = RibbonSprtes[size_t(random.Range(0, pictures))];
            if (r->RibbonImage->picture() != picture) r->RibbonImage->setPicture(picture);
            r->RibbonImage->SetNativeSize();
        }
        r->Launch();
    }
}

void ParticleEffect::StartEfect(bool isDouble) {
    MakePool();
    if (pool_.empty()) return;
    if (isDouble) {
        Column(-kColumnX);
        Column(kColumnX);
    } else {
        Column(0);
    }
}

// Counted afresh from the pool at each call, so there is no tally to keep in step with launches
// and landings.
int ParticleEffect::InFlight() const {
    int n = 0;
    for (const Ribbon* r : pool_) n += r->InFlight() ? 1 : 0;
    return n;
}
