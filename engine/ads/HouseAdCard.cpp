/*
 * Shows a full-screen house ad over the game, counts its seconds down and tells the ad service how
 * it ended. Open builds the nodes under the persistent root and starts Run, which first lets the
 * skip button appear and at the end swaps it for the close button. Clicks go through Skip or
 * CloseWatched into Close. The service hears at most one report per card, since closed_ and
 * service_ are settled before it is called; a detached card reports nothing.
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
    // `paint` is captured by value, so the drawer can be kept and run later. Cairo draws straight
    // into the caller's pixels and does not own them; the flush finishes pending drawing before
    // the surface goes. `scale` is pixels per picture unit: at 2, the 150-unit button is 300
    // pixels wide.
    return [paint](uint8_t* pixels, int w, int h, int stride, float scale) {
        cairo_surface_t* s = cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, w, h, stride);
        cairo_t* cr = cairo_create(s);
        cairo_scale(cr, scale, scale);
        paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(s);
        cairo_surface_destroy(s);
    };
}

// Only the four corner arcs are given; cairo joins each to the one before with a straight side.
// The new sub-path stops a line being drawn from an earlier point to the first arc. `r` may be at
// most half the shorter side.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void PaintPanel(cairo_t* cr) {
    // Night sky over a floodlit ground, a ball in flight above the title.
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 960);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.03, 0.06, 0.10);
    cairo_pattern_add_color_stop_rgb(sky, 0.62, 0.05, 0.14, 0.12);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.02, 0.08, 0.05);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);

    cairo_pattern_t* glow = cairo_pattern_create_radial(270, 300, 10, 270, 300, 330);
    // The glow fades to zero alpha at its outer circle, so painting the whole picture with it
    // leaves no visible edge.
    cairo_pattern_add_color_stop_rgba(glow, 0, 0.35, 0.55, 0.40, 0.35);
    cairo_pattern_add_color_stop_rgba(glow, 1, 0.35, 0.55, 0.40, 0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);

    // The pitch, narrowing towards the far end.
    cairo_move_to(cr, 215, 960);
    cairo_line_to(cr, 325, 960);
    cairo_line_to(cr, 295, 640);
    cairo_line_to(cr, 245, 640);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 0.78, 0.70, 0.50, 0.22);
    cairo_fill(cr);

    // The ball and its seam.
    cairo_arc(cr, 270, 300, 62, 0, 2 * kPi);
    // The inner circle sits up and to the left of the ball's centre, which puts the highlight
    // there and makes the ball look round.
    cairo_pattern_t* ball = cairo_pattern_create_radial(250, 280, 8, 270, 300, 62);
    cairo_pattern_add_color_stop_rgb(ball, 0, 0.95, 0.30, 0.25);
    cairo_pattern_add_color_stop_rgb(ball, 1, 0.55, 0.06, 0.06);
    cairo_set_source(cr, ball);
    cairo_fill(cr);
    cairo_pattern_destroy(ball);
    cairo_set_source_rgba(cr, 1, 0.95, 0.85, 0.85);
    cairo_set_line_width(cr, 3);
    // Each seam line is an arc of a circle centred 80 units to one side of the ball. It ends about
    // 55 units above and below the ball's centre (95 x sin 0.62), inside the radius of 62.
    cairo_arc(cr, 190, 300, 95, -0.62, 0.62);
    cairo_stroke(cr);
    cairo_arc(cr, 350, 300, 95, kPi - 0.62, kPi + 0.62);
    cairo_stroke(cr);
}

void PaintButton(cairo_t* cr) {
    // Inset by 2 because the 3-unit outline spreads 1.5 beyond the path and would be cut off at
    // the picture's edge. A radius of 26, half of the height 52, makes the ends half circles.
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

Text* AddLabel(Node* parent, const char* name, Vec2 at, std::string text, float size, Color color, bool bold) {
    Node* n = parent->CreateChild(name);
    n->localPosition = at;
    Text* t = n->AddComponent<Text>(std::move(text), size);
    t->color = color;
    t->bold = bold;
    return t;
}

}  // namespace

// Runs at every opening, so pictures already registered are left alone. The registry belongs to
// the current game, and a new game gets its own.
void HouseAdCard::RegisterPictures() {
    SpriteRegistry& sprites = Game::Current().services().Get<SpriteRegistry>();
    if (!sprites.Has(kPanelPicture)) sprites.Register(Picture{kPanelPicture, {540, 960}, {0.5f, 0.5f}, CairoDrawer(PaintPanel), {}, {}});
    if (!sprites.Has(kButtonPicture)) sprites.Register(Picture{kButtonPicture, {150, 56}, {0.5f, 0.5f}, CairoDrawer(PaintButton), {}, {}});
    if (!sprites.Has(kBadgePicture)) sprites.Register(Picture{kBadgePicture, {64, 64}, {0.5f, 0.5f}, CairoDrawer(PaintBadge), {}, {}});
}

HouseAdCard* HouseAdCard::Open(World& world, HouseAdService* service, bool rewarded) {
    RegisterPictures();
    Node* root = world.PersistentRoot()->CreateChild("HouseAd");
    Image* panel = root->AddComponent<Image>(kPanelPicture);
    panel->raycastTarget = true;  // nothing under the card takes touches while it shows

    // Positions count from the card's centre with y up, unlike the painted pictures: the ball,
    // painted 300 down from the top of 960, sits 180 above the centre.
    AddLabel(root, "Title", {0, 40}, "Run Chase", 72, Color::White(), true)->outline = 2;
    AddLabel(root, "Line", {0, -40}, "Play the next chase!", 32, Color{0.80f, 0.93f, 0.82f}, false);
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
    // Close shares its place with Skip, so the two must not be active together; Run hides one
    // before showing the other.
    close->SetActive(false);

    HouseAdCard* card = root->AddComponent<HouseAdCard>(service);
    card->countdown_ = countdown;
    card->skip_ = skip;
    card->close_ = close;
    // The buttons hold the card weakly, so a click that comes after the card is gone does nothing.
    Weak<HouseAdCard> weak(card);
    skip->AddComponent<Button>()->onClick = [weak] {
        if (HouseAdCard* c = weak.get()) c->Skip();
    };
    close->AddComponent<Button>()->onClick = [weak] {
        if (HouseAdCard* c = weak.get()) c->CloseWatched();
    };
    // Started last, because Run uses the countdown and button pointers set above.
    card->StartSequence(card->Run());
    return card;
}

// Wakes only when something on the card changes. Were the length 10 and skipping possible after
// 2.5, it would wake at 2, 2.5 and 3 and show 8, 8 and 7. At the end the card does not close by
// itself; it waits for the close button.
Sequence HouseAdCard::Run() {
    constexpr double kEps = 1e-9;
    double t = 0;
    while (t < HouseAdService::kLength - kEps) {
        // Rounds up, so the last second shows 1, not 0. Taking kEps off first keeps a tiny
        // rounding error from showing one second too many.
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

// The button's own active flag is the rule: Run switches it on when skipping is allowed. closed_
// is checked too, since a destroyed node can last until the frame's deferred destroys.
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
    // Set before Destroy so that OnDestroy finds the card closed and does not also report it lost.
    // service_ is emptied before Finish is called, so nothing that call sets off can make the card
    // report again.
    closed_ = true;
    node()->Destroy();
    if (HouseAdService* s = std::exchange(service_, nullptr)) s->Finish(result);
}

// Lets go of the service first, so the card disappears without calling back into it.
void HouseAdCard::Detach() {
    service_ = nullptr;
    if (!closed_) {
        closed_ = true;
        node()->Destroy();
    }
}

// Reached with closed_ still false only when something else destroyed the node, such as the world
// going down. The service then hears that the card was lost instead of getting a result.
void HouseAdCard::OnDestroy() {
    if (closed_) return;
    closed_ = true;
    if (HouseAdService* s = std::exchange(service_, nullptr)) s->CardLost();
}

}  // namespace engine
