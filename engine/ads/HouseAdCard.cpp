/*
 * Builds a full-screen ad as a tree of nodes over pictures painted with cairo, and runs its
 * countdown as a sequence. Open makes the nodes, hands them to the card and starts Run, which
 * switches the Skip and Close buttons on and off as time passes. Those switches also decide what a
 * press may do, since Skippable and Closable read them. closed_ is set on every way out, so the
 * service hears of the end at most once.
 */
#include "engine/ads/HouseAdCard.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/Game.h"
#include "engine/ads/HouseAdService.h"
#include "engine/render/Sprites.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// Runs `paint` on a cairo context over the picture's pixels, in picture units with y down.
template <class F>
PictureDrawer CairoDrawer(F paint) {
    // Scaling the context lets paint work in picture units at any pixel size: at scale 2 the
    // button's 146 units cover 292 pixels.
    return [paint](uint8_t* pixels, int w, int h, int stride, float scale) {
        cairo_surface_t* s = cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, w, h, stride);
        cairo_t* cr = cairo_create(s);
        cairo_scale(cr, scale, scale);
        paint(cr);
        cairo_destroy(cr);
        // The surface only borrows the pixels, so pending drawing is flushed into them before it
        // goes.
        cairo_surface_flush(s);
        cairo_surface_destroy(s);
    };
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // The new sub-path keeps cairo from joining an earlier point to the first arc; the straight
    // sides come from cairo linking the arcs. r must be at most half the shorter side.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void PaintPanel(cairo_t* cr) {
    cairo_set_source_rgb(cr, 0.04, 0.06, 0.08);
    cairo_paint(cr);
}

void PaintButton(cairo_t* cr) {
    // Radius 26 is half the height of 52, so the ends are half circles. The stroke reaches 1.5
    // past the path, from 0.5 to 149.5 across, inside the picture's 150.
    RoundedRect(cr, 2, 2, 146, 52, 26);
    cairo_set_source_rgb(cr, 0.96, 0.84, 0.30);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.55, 0.40, 0.05);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void PaintBadge(cairo_t* cr) {
    cairo_arc(cr, 32, 32, 29, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.55);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

}  // namespace

Text* HouseAdCard::AddLabel(Node* parent, const char* name, Vec2 at, std::string text, float size, Color color,
                            bool bold) {
    Node* n = parent->CreateChild(name);
    n->localPosition = at;
    Text* t = n->AddComponent<Text>(std::move(text), size);
    t->color = color;
    t->bold = bold;
    return t;
}

void HouseAdCard::RegisterPictures() {
    SpriteRegistry& sprites = Game::Current().services().Get<SpriteRegistry>();
    if (!sprites.Has(kPanelPicture))
        sprites.Register(Picture{kPanelPicture, {540, 960}, {0.5f, 0.5f}, CairoDrawer(PaintPanel), {}, {}});
    if (!sprites.Has(kButtonPicture))
        sprites.Register(Picture{kButtonPicture, {150, 56}, {0.5f, 0.5f}, CairoDrawer(PaintButton), {}, {}});
    if (!sprites.Has(kBadgePicture))
        sprites.Register(Picture{kBadgePicture, {64, 64}, {0.5f, 0.5f}, CairoDrawer(PaintBadge), {}, {}});
}

HouseAdCard* HouseAdCard::Open(World& world, HouseAdService* service, bool rewarded) {
    RegisterPictures();
    Node* root = world.PersistentRoot()->CreateChild("HouseAd");
    const HouseAdFace* face = Game::Current().services().Find<HouseAdFace>();
    bool ownPanel = face && !face->panelPicture.empty();
    Image* panel = root->AddComponent<Image>(ownPanel ? face->panelPicture : std::string(kPanelPicture));
    panel->raycastTarget = true;  // nothing under the card takes touches while it shows
    if (face && face->decorate) face->decorate(root);

    AddLabel(root, "Ad", {0, -440}, "Ad", 20, Color{1, 1, 1, 0.6f}, false);
    if (rewarded) AddLabel(root, "RewardLine", {0, -120}, kRewardLine, 26, Color{1, 0.88f, 0.35f}, true);

    Node* badge = root->CreateChild("Countdown");
    badge->localPosition = {210, 420};
    badge->AddComponent<Image>(kBadgePicture);
    Text* countdown = AddLabel(badge, "Seconds", {0, 0}, "", 30, Color::White(), true);

    Node* skip = root->CreateChild("Skip");
    skip->localPosition = {-170, 420};
    skip->AddComponent<Image>(kButtonPicture);
    AddLabel(skip, "Label", {0, 0}, "Skip", 28, Color{0.18f, 0.12f, 0.02f}, true);
    skip->SetActive(false);

    Node* close = root->CreateChild("Close");
    close->localPosition = {-170, 420};
    close->AddComponent<Image>(kButtonPicture);
    AddLabel(close, "Label", {0, 0}, "Close", 28, Color{0.18f, 0.12f, 0.02f}, true);
    close->SetActive(false);

    HouseAdCard* card = root->AddComponent<HouseAdCard>(service);
    card->countdown_ = countdown;
    card->skip_ = skip;
    card->close_ = close;
    // A press that comes after the card is gone finds the weak handle empty and does nothing.
    Weak<HouseAdCard> weak(card);
    skip->AddComponent<Button>()->onClick = [weak] {
        if (HouseAdCard* c = weak.get()) c->Skip();
    };
    close->AddComponent<Button>()->onClick = [weak] {
        if (HouseAdCard* c = weak.get()) c->CloseWatched();
    };
    // Run uses countdown_, skip_ and close_ unchecked, so they are set before it starts.
    card->StartSequence(card->Run());
    return card;
}

// t adds up the planned waits, and kEps absorbs rounding so that a whole second isn't rounded up
// to the next. If the length were 15 and skipping began at 5.5, the wake at 5 would show 10 and
// wait 0.5, the wake at 5.5 would still show 10 but turn Skip on, and the one at 6 would show 9.
Sequence HouseAdCard::Run() {
    constexpr double kEps = 1e-9;
    double t = 0;
    while (t < HouseAdService::kLength - kEps) {
        secondsLeft_ = int(std::ceil(HouseAdService::kLength - t - kEps));
        countdown_->text = std::to_string(secondsLeft_);
        skip_->SetActive(t >= HouseAdService::kSkippableAfter - kEps);
        // Wake at the next whole second, and at the moment skipping becomes possible.
        double next = std::min(std::floor(t + kEps) + 1, HouseAdService::kLength);
        if (t < HouseAdService::kSkippableAfter - kEps) next = std::min(next, HouseAdService::kSkippableAfter);
        co_await WaitSeconds(next - t);
        t = next;
    }
    secondsLeft_ = 0;
    countdown_->node()->Parent()->SetActive(false);
    skip_->SetActive(false);
    close_->SetActive(true);
}

bool HouseAdCard::Skippable() const { return !closed_ && skip_ && skip_->ActiveSelf(); }

void HouseAdCard::Skip() {
    if (Skippable()) Close(ShowResult::Skipped);
}

bool HouseAdCard::Closable() const { return !closed_ && close_ && close_->ActiveSelf(); }

void HouseAdCard::CloseWatched() {
    if (Closable()) Close(ShowResult::Finished);
}

void HouseAdCard::Close(ShowResult result) {
    if (closed_) return;
    // Set before Destroy so that OnDestroy doesn't report the same card again as lost.
    closed_ = true;
    node()->Destroy();
    if (HouseAdService* s = std::exchange(service_, nullptr)) s->Finish(result);
}

void HouseAdCard::Detach() {
    // Cleared first, so nothing here calls back into a service that is being destroyed.
    service_ = nullptr;
    if (!closed_) {
        closed_ = true;
        node()->Destroy();
    }
}

void HouseAdCard::OnDestroy() {
    // A card still open here was destroyed by something other than Close or Detach; the service is
    // told so that it doesn't stay in its showing state.
    if (closed_) return;
    closed_ = true;
    if (HouseAdService* s = std::exchange(service_, nullptr)) s->CardLost();
}

}  // namespace engine
