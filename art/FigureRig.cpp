/*
 * Turns a pose into joint positions and paints the figure with cairo, once as a base picture and,
 * when the outfit has a kit, twice more as masks. Registering a frame stores closures that later
 * solve the skeleton and run the whole drawing for one layer. Filled and stroked shapes go through
 * in the same order on the three layers; the layer decides whether a shape is coloured, written as
 * a mask tone or used to erase. Drawing order is therefore depth order, in the masks as in the
 * base picture, and moving a part changes all three.
 */
#include "art/FigureRig.h"

#include <algorithm>
#include <cmath>

#include "art/Painter.h"

namespace art {

using engine::Color;
using engine::Vec2;

namespace {

constexpr float kFarTone = 0.80f;
constexpr float kStrokeOutline =
    0.6f;                        // outline each side of thin stroked parts            // far limbs are a little darker
const Vec2 kLight{-0.9f, 1.3f};  // shift of the lit copy of a shape: light from the upper left
const Color kShirtTone{1, 1, 1, 1};                // mask greys: shirt full colour,
const Color kTrouserTone{0.62f, 0.62f, 0.62f, 1};  // trousers a darker shade of it,
const Color kHeadgearTone{0.92f, 0.92f, 0.92f, 1};
const Color kGrille{0.45f, 0.47f, 0.50f, 1};
const Color kGloveWhite{0.97f, 0.97f, 0.96f, 1};
const Color kGloveDetail{0.70f, 0.73f, 0.78f, 1};
const Color kSole{0.30f, 0.31f, 0.34f, 1};
const Color kBatGrip{0.55f, 0.12f, 0.14f, 1};
const Color kBatSticker{0.85f, 0.20f, 0.16f, 1};
const Color kBall{0.78f, 0.12f, 0.15f, 1};

Vec2 Dir(float radians) { return {std::cos(radians), std::sin(radians)}; }
// A quarter turn counter-clockwise with y up: (1, 0) becomes (0, 1).
Vec2 Perp(Vec2 v) { return {-v.y, v.x}; }

// The middle joint of a two-bone limb from `root` towards `target`.
Vec2 Bend(Vec2 root, Vec2 target, float l1, float l2, float sign) {
    Vec2 d = target - root;
    float len = d.Length();
    // With root and target in the same place there is no direction to follow, so the limb is taken
    // to point straight down.
    float base = len > 1e-4f ? std::atan2(d.y, d.x) : -engine::kPi / 2;
    // Keeps the distance inside what the two bones can span. A target too far away gives an almost
    // straight limb, and the small margin keeps the divisor below above zero even when both bones
    // are equally long.
    len = engine::Clamp(len, std::fabs(l1 - l2) + 1e-3f, l1 + l2 - 1e-3f);
    // Law of cosines for the angle at the root. Bones of 10 and 10 with the target 10 away give c
    // = 100 / 200 = 0.5, so the joint lies 60 degrees off the line to the target. The clamp stops
    // rounding from pushing acos out of its domain.
    float c = engine::Clamp((l1 * l1 + len * len - l2 * l2) / (2 * l1 * len), -1, 1);
    float alpha = std::acos(c);
    return root + Dir(base + (sign >= 0 ? alpha : -alpha)) * l1;
}

// Puts the end of a limb exactly one bone length from its middle joint, on the line to the target.
// A target out of reach thus leaves the hand or foot short of it instead of stretching the bone.
// If joint and target coincide, the bone hangs straight down.
Vec2 Reach(Vec2 from, Vec2 target, float length) {
    Vec2 d = target - from;
    float len = d.Length();
    if (len < 1e-4f) return from + Vec2{0, -length};
    return from + d * (length / len);
}

// What a shape is, for the three layers.
enum class Kind { Other, Kit, Trim };

// Paints shapes for one layer. Base: everything as authored, kit in neutral grey. Kit mask: kit and
// trim shapes in greys, everything else erases what is behind it. Trim mask: trim shapes in white,
// everything else erases.
class PartPainter {
public:
    PartPainter(cairo_t* cr, FigureRig::Layer layer, bool kit) : cr_(cr), layer_(layer), kit_(kit) {}

    FigureRig::Layer layer() const { return layer_; }

    // A filled shape. `color` is the authored colour (Other), or the mask grey (Kit, Trim);
    // `asAuthored` is used for Kit and Trim shapes when the figure has no kit.
    void Fill(Kind kind, Color color, float tone, const DrawFn& path, Color asAuthored = {}) {
        // Without a kit the shape becomes an ordinary one before visibility and tone are worked
        // out, so it takes its authored colour and no neutral grey.
        if (!kit_ && kind != Kind::Other) {
            kind = Kind::Other;
            color = asAuthored;
        }
        bool show = Shows(kind);
        if (!show) {
            Erase(path);
            return;
        }
        Color fill = Tone(kind, color, tone);
        cairo_new_path(cr_);
        path(cr_);
        // The whole shape goes down in a darker shade first; the lit copy, shifted by kLight and
        // clipped to the shape, then covers all but a dark rim at the lower right. The path
        // function runs three times in all, counting the outline, so it must give the same path on
        // repeated calls.
        Painter::SetColor(cr_, Painter::Shade(fill, 0.78f));
        cairo_fill_preserve(cr_);
        cairo_save(cr_);
        cairo_clip(cr_);
        cairo_translate(cr_, kLight.x, kLight.y);
        path(cr_);
        Painter::SetColor(cr_, fill);
        cairo_fill(cr_);
        // Drops the clip and the shift before the outline is drawn; under the clip the outer half
        // of the line would be cut away.
        cairo_restore(cr_);
        Outline(path, Painter::kOutline);
    }

    // A stroked line shape (grille bars, seams): `width` wide with the outline around it.
    void Stroke(Kind kind, Color color, float width, const DrawFn& path) {
        if (!Shows(kind)) {
            cairo_save(cr_);
            cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
            cairo_new_path(cr_);
            path(cr_);
            // Clears the full outlined width, so a hidden stroke removes as much from the mask as
            // a visible one covers.
            cairo_set_line_width(cr_, width + kStrokeOutline * 2);
            cairo_stroke(cr_);
            cairo_restore(cr_);
            return;
        }
        cairo_new_path(cr_);
        path(cr_);
        // The outline is a wider stroke under the coloured one: a width of 1.6 is first stroked
        // 1.6 + 2 * 0.6 = 2.8 wide, which leaves 0.6 on either side.
        cairo_set_line_width(cr_, width + kStrokeOutline * 2);
        cairo_save(cr_);
        if (layer_ == FigureRig::Layer::Base) {
            Painter::SetColor(cr_, palette::Outline);
        } else {  // masks leave the outline of the base visible
            cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
        }
        cairo_stroke_preserve(cr_);
        // Restores the operator but not the path, which cairo keeps outside its saved state, so
        // the narrower stroke below can reuse it.
        cairo_restore(cr_);
        Painter::SetColor(cr_, Tone(kind, color, 1));
        cairo_set_line_width(cr_, width);
        cairo_stroke(cr_);
    }

    // A detail painted only on the base picture (eyes, pad ridges, seams), inside shapes already drawn.
    void Detail(Color color, float width, const DrawFn& path, bool fill = false) {
        if (layer_ != FigureRig::Layer::Base) return;
        cairo_new_path(cr_);
        path(cr_);
        Painter::SetColor(cr_, color);
        if (fill) {
            cairo_fill(cr_);
        } else {
            cairo_set_line_width(cr_, width);
            cairo_stroke(cr_);
        }
    }

    void Shadow(Vec2 centre, float rx, float ry) {
        if (layer_ == FigureRig::Layer::Base) Painter::SoftEllipseShadow(cr_, centre, rx, ry);
    }

private:
    // Trim shapes appear on both masks, Kit shapes on the kit mask alone. On the trim mask a Kit
    // shape therefore erases, which is how a stripe or a sleeve cuts into the trim beneath it.
    bool Shows(Kind kind) const {
        switch (layer_) {
            case FigureRig::Layer::Base: return true;
            case FigureRig::Layer::Kit: return kind != Kind::Other;
            case FigureRig::Layer::Trim: return kind == Kind::Trim;
        }
        return true;
    }
    Color Tone(Kind kind, Color color, float tone) const {
        if (kind == Kind::Other) return Painter::Shade(color, tone);
        // Only the red channel is read, so the tones passed for Kit and Trim shapes have to be
        // neutral greys. Trousers on the far leg come to 0.62 * 0.80 = 0.496, which shades the
        // neutral colour on the base and is the grey itself on the kit mask.
        float grey = color.r * tone;
        if (layer_ == FigureRig::Layer::Base) return Painter::Shade(palette::KitNeutral, grey);
        // The shape's own grey is left out here: trousers and helmet shell are equally white on
        // the trim mask, and only the near or far tone darkens them.
        if (layer_ == FigureRig::Layer::Trim) return Painter::Shade(Color::White(), tone);
        return {grey, grey, grey, 1};
    }
    void Erase(const DrawFn& path) {
        cairo_save(cr_);
        cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
        cairo_new_path(cr_);
        path(cr_);
        // Fill and outline are both cleared, so the hole has the same extent as the shape with its
        // outline on the base picture. Clearing the fill alone would leave a thin edge of the part
        // behind it.
        cairo_fill_preserve(cr_);
        cairo_set_line_width(cr_, Painter::kOutline);
        cairo_stroke(cr_);
        cairo_restore(cr_);
    }
    void Outline(const DrawFn& path, float width) {
        cairo_new_path(cr_);
        path(cr_);
        cairo_set_line_width(cr_, width);
        if (layer_ == FigureRig::Layer::Base) {
            Painter::SetColor(cr_, palette::Outline);
            cairo_stroke(cr_);
        } else {  // masks leave the outlines of the base visible
            cairo_save(cr_);
            cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
            cairo_stroke(cr_);
            cairo_restore(cr_);
        }
        cairo_new_path(cr_);
    }

    cairo_t* cr_;
    FigureRig::Layer layer_;
    bool kit_;
};

// Runs `draw` in a frame at `origin` turned by `angle` (radians): local +x along the angle.
template <class F>
void InFrame(cairo_t* cr, Vec2 origin, float angle, F draw) {
    cairo_save(cr);
    // Translating before rotating makes `origin` the centre of the turn. With y up, a positive
    // angle turns local +x towards +y.
    cairo_translate(cr, origin.x, origin.y);
    cairo_rotate(cr, angle);
    draw();
    cairo_restore(cr);
}

// Draws one solved figure.
class FigureDrawing {
public:
    FigureDrawing(cairo_t* cr, const FigureRig::Proportions& p, const FigureRig::Skeleton& s, const FigurePose& pose,
                  const FigureOutfit& o, FigureRig::Layer layer)
        : cr_(cr), p_(p), s_(s), pose_(pose), o_(o), pp_(cr, layer, o.kit) {}

    void Draw() {
        // Uses the solved ankles, not the posed feet, so the shadow stays under the legs as drawn.
        // Ankles 12 apart give a horizontal radius of 14 + 6 = 20.
        float spread = std::fabs(s_.ankle[0].x - s_.ankle[1].x);
        pp_.Shadow({(s_.ankle[0].x + s_.ankle[1].x) / 2, 1.0f}, 14 + spread / 2, 4.5f);
        const bool bat = o_.prop == PropKind::Bat;
        // The far hand on a bat in front of the body is drawn over the handle, after the bat.
        const bool deferHand = bat && pose_.Holds(Side::L) && !pose_.propBehind;
        if (bat && pose_.propBehind) Bat();
        // The far arm is drawn at one of two depths, behind the legs and body or after the head.
        // When its hand is deferred, the arm leaves it out here, and it is painted once the bat is
        // in place so that the fingers close over the handle.
        if (!pose_.farArmFront) Arm(Side::L, kFarTone, !deferHand);
        Leg(Side::L, kFarTone);
        Torso();
        Leg(Side::R, 1.0f);
        Head();
        if (pose_.farArmFront) Arm(Side::L, kFarTone, !deferHand);
        if (bat && !pose_.propBehind) Bat();
        if (deferHand) Hand(Side::L, kFarTone);
        // The near arm comes after the bat in both bat orders, so its hand needs no deferring.
        Arm(Side::R, 1.0f, true);
        // The ball goes on last and lies over the hand, even when the far hand holds it.
        if (o_.prop == PropKind::Ball) Ball();
    }

private:
    void Arm(Side side, float tone, bool withHand) {
        int i = int(side);
        Vec2 sh = s_.shoulder[i], el = s_.elbow[i], ha = s_.hand[i];
        Color skin = o_.skin;
        // The forearm goes first so that the upper arm covers the join at the elbow; the long
        // sleeve below keeps the same order.
        pp_.Fill(Kind::Other, skin, tone,
                 [&](cairo_t* cr) { Painter::Capsule(cr, el, p_.elbowRadius, ha, p_.wristRadius); });
        pp_.Fill(Kind::Other, skin, tone,
                 [&](cairo_t* cr) { Painter::Capsule(cr, sh, p_.upperArmRadius, el, p_.elbowRadius); });
        // The sleeve over the arm; a short sleeve ends in a trim cuff that shows past its end.
        float sleeveR = p_.upperArmRadius + 0.9f;
        if (o_.longSleeves) {
            Vec2 wrist = ha + (el - ha).Normalized() * 1.5f;
            pp_.Fill(
                Kind::Kit, kShirtTone, tone,
                [&](cairo_t* cr) { Painter::Capsule(cr, el, p_.elbowRadius + 0.8f, wrist, p_.wristRadius + 0.8f); },
                o_.shirt);
            pp_.Fill(
                Kind::Kit, kShirtTone, tone,
                [&](cairo_t* cr) { Painter::Capsule(cr, sh, sleeveR, el, p_.elbowRadius + 0.8f); }, o_.shirt);
        } else {
            // The trim sleeve reaches 62% of the way to the elbow, and the kit sleeve painted over
            // it stops 2.8 sooner, which leaves the cuff showing. An upper arm of 20 has trim to
            // 12.4 and kit to 9.6.
            Vec2 end = sh + (el - sh) * 0.62f;
            Vec2 inner = end - (el - sh).Normalized() * 2.8f;
            pp_.Fill(
                Kind::Trim, kShirtTone, tone,
                [&](cairo_t* cr) { Painter::Capsule(cr, sh, sleeveR - 0.2f, end, sleeveR - 0.5f); },
                Painter::Shade(o_.shirt, 0.85f));
            pp_.Fill(
                Kind::Kit, kShirtTone, tone,
                [&](cairo_t* cr) { Painter::Capsule(cr, sh, sleeveR, inner, sleeveR - 0.4f); }, o_.shirt);
        }
        if (withHand) Hand(side, tone);
    }

    void Hand(Side side, float tone) {
        int i = int(side);
        Vec2 h = s_.hand[i];
        Vec2 fore = (s_.hand[i] - s_.elbow[i]).Normalized();
        // Keeper gloves win if both glove flags are set. The shapes extend along the forearm
        // direction, so gloves turn with the arm.
        if (o_.keeperGloves) {
            pp_.Fill(Kind::Other, kGloveWhite, tone,
                     [&](cairo_t* cr) { Painter::Capsule(cr, h - fore * 1.5f, 3.6f, h + fore * 2.5f, 5.0f); });
            pp_.Detail(kGloveDetail, 0.8f, [&](cairo_t* cr) {
                Vec2 c = h + fore * 2.5f;
                cairo_arc(cr, c.x, c.y, 3.0f, 0, 2 * engine::kPi);
            });
        } else if (o_.battingGloves) {
            pp_.Fill(Kind::Other, kGloveWhite, tone,
                     [&](cairo_t* cr) { Painter::Capsule(cr, h - fore * 2.6f, 3.0f, h, 3.9f); });
            pp_.Detail(kGloveDetail, 0.8f, [&](cairo_t* cr) {
                Vec2 n = Perp(fore);
                // The finger lines stay on the glove: the outer ones end 1.6 across and 2.8 along,
                // about 3.2 from the hand point, where the glove's radius is 3.9.
                for (float k : {-1.6f, 0.0f, 1.6f}) {
                    Vec2 a = h + n * k + fore * 0.6f, b = h + n * k + fore * 2.8f;
                    cairo_move_to(cr, a.x, a.y);
                    cairo_line_to(cr, b.x, b.y);
                }
            });
        } else {
            pp_.Fill(Kind::Other, o_.skin, tone, [&](cairo_t* cr) { Painter::Circle(cr, h + fore * 0.8f, 2.9f); });
        }
    }

    void Leg(Side side, float tone) {
        int i = int(side);
        Vec2 hip = s_.hip[i], knee = s_.knee[i], ankle = s_.ankle[i];
        // Kit trousers are in the team's second colour (the trim mask), with a stripe of the first.
        pp_.Fill(
            Kind::Trim, kTrouserTone, tone,
            [&](cairo_t* cr) { Painter::Capsule(cr, hip, p_.thighRadius, knee, p_.kneeRadius); }, o_.trousers);
        pp_.Fill(
            Kind::Trim, kTrouserTone, tone,
            [&](cairo_t* cr) { Painter::Capsule(cr, knee, p_.kneeRadius, ankle, p_.ankleRadius); }, o_.trousers);
        // Left out under pads, which would cover most of its lower half, and without a kit, since
        // Stroke takes no authored colour to use instead. The line stops 15% short of the hip and
        // of the ankle.
        if (!o_.pads && o_.kit) {
            Vec2 a = hip + (knee - hip) * 0.15f, b = ankle + (knee - ankle) * 0.15f;
            pp_.Stroke(Kind::Kit, kShirtTone, 1.0f, [&](cairo_t* cr) {
                cairo_move_to(cr, a.x, a.y);
                cairo_line_to(cr, knee.x, knee.y);
                cairo_line_to(cr, b.x, b.y);
            });
        }
        Shoe(side, tone);
        if (o_.pads) Pad(side, tone);
    }

    void Shoe(Side side, float tone) {
        int i = int(side);
        // The origin is the ankle, so the foot pivots there when the toes lift. With a level sole
        // its lower edge at the heel is 3.4 + 0.9 = 4.3 below the ankle; changing that or p_.ankle
        // shifts the shoe against the ground.
        InFrame(cr_, s_.ankle[i], s_.toe[i] * engine::kDeg2Rad, [&] {
            pp_.Fill(Kind::Other, o_.shoes, tone, [](cairo_t* cr) {
                Painter::Capsule(cr, {-0.8f, -1.2f}, 2.6f, {6.8f, -1.9f}, 1.8f);
            });
            pp_.Fill(Kind::Other, kSole, tone, [](cairo_t* cr) {
                Painter::Capsule(cr, {-1.6f, -3.4f}, 0.9f, {7.6f, -3.4f}, 0.8f);
            });
        });
    }

    void Pad(Side side, float tone) {
        int i = int(side);
        Vec2 knee = s_.knee[i], ankle = s_.ankle[i];
        Vec2 thighDir = (s_.hip[i] - knee).Normalized();
        // The pad starts 4 above the knee along the thigh, not along the shin, so its top follows
        // a bent leg.
        Vec2 top = knee + thighDir * 4.0f;
        Vec2 bottom = ankle + (knee - ankle).Normalized() * 1.0f;
        pp_.Fill(Kind::Other, palette::PadWhite, tone,
                 [&](cairo_t* cr) { Painter::Capsule(cr, top, 5.0f, bottom, 4.6f); });
        // Ridges down the pad and the knee roll.
        Vec2 along = (bottom - knee).Normalized(), n = Perp(along);
        pp_.Detail(kGloveDetail, 0.7f, [&](cairo_t* cr) {
            for (float k : {-2.0f, 0.0f, 2.0f}) {
                Vec2 a = knee + n * k + along * 2.5f, b = bottom + n * k - along * 0.5f;
                cairo_move_to(cr, a.x, a.y);
                cairo_line_to(cr, b.x, b.y);
            }
        });
        // Drawn after the ridges to hide their upper ends: the middle one starts 2.5 below the
        // knee, while this circle reaches 0.3 + 4.8 = 5.1 down.
        pp_.Fill(Kind::Other, palette::PadWhite, tone,
                 [&](cairo_t* cr) { Painter::Circle(cr, knee + along * 0.3f, 4.8f); });
    }

    void Torso() {
        Vec2 u = Dir(s_.spineAngle);
        Vec2 f = Perp(u) * -1.0f;  // forward: +x when upright
        Vec2 pelvis = s_.pelvis;
        // The seat of the trousers goes down before the shirt, which overlaps its top and hides
        // the join at the waist.
        pp_.Fill(
            Kind::Trim, kTrouserTone, 1,
            [&](cairo_t* cr) { Painter::Circle(cr, pelvis - u * 0.5f, p_.waistRadius + 0.4f); }, o_.trousers);
        Vec2 chest = s_.chest + f * 0.8f;
        pp_.Fill(
            Kind::Kit, kShirtTone, 1,
            [&](cairo_t* cr) { Painter::Capsule(cr, pelvis + u * 3.5f, p_.waistRadius, chest, p_.chestRadius); },
            o_.shirt);
    }

    void Head() {
        Vec2 u = Dir(s_.spineAngle);
        const float r = p_.headRadius;
        pp_.Fill(Kind::Other, o_.skin, 0.92f, [&](cairo_t* cr) {
            Painter::Capsule(cr, s_.neckBase - u * 2.0f, p_.neckRadius, s_.head, p_.neckRadius);
        });
        // The collar, round the base of the neck.
        Vec2 f = Perp(u) * -1.0f;
        // The back end lies 1.0 below the neck base and the front end 2.6 below, so the collar
        // slopes down towards the chest. It is drawn between neck and head, covering the foot of
        // the neck.
        Vec2 a = s_.neckBase - f * 3.6f - u * 1.0f, b = s_.neckBase + f * 3.0f - u * 2.6f;
        pp_.Fill(
            Kind::Trim, kShirtTone, 1, [&](cairo_t* cr) { Painter::Capsule(cr, a, 1.9f, b, 1.7f); },
            Painter::Shade(o_.shirt, 0.85f));
        // An upright head has an angle of 90 degrees, hence the quarter turn taken off. A nod of
        // 20 on an upright spine gives 70 - 90 = -20, which tips the face forward and down.
        InFrame(cr_, s_.head, s_.headAngle - engine::kPi / 2, [&] {
            // Local frame: +x forward, +y up.
            pp_.Fill(Kind::Other, o_.skin, 1, [&](cairo_t* cr) { Painter::Circle(cr, {0, 0}, r); });
            pp_.Fill(Kind::Other, o_.skin, 1, [&](cairo_t* cr) {
                Painter::Circle(cr, {r * 0.95f, -r * 0.12f}, r * 0.2f);
            });
            if (o_.headgear != Headgear::Helmet) {
                pp_.Fill(Kind::Other, o_.hair, 1, [&](cairo_t* cr) {
                    cairo_new_sub_path(cr);
                    // With y up the arc runs from 63 degrees, just ahead of the crown, over the
                    // back of the head to 234 degrees at the nape. The line to a point near the
                    // centre then forms the hairline.
                    cairo_arc(cr, 0, 0, r * 1.02f, engine::kPi * 0.35f, engine::kPi * 1.3f);
                    cairo_line_to(cr, -r * 0.1f, -r * 0.1f);
                    cairo_close_path(cr);
                });
            }
            pp_.Fill(Kind::Other, Painter::Shade(o_.skin, 0.9f), 1, [&](cairo_t* cr) {
                Painter::Ellipse(cr, {-r * 0.12f, -r * 0.1f}, r * 0.17f, r * 0.24f);
            });
            pp_.Detail(
                palette::Outline, 0,
                [&](cairo_t* cr) {
                    Painter::Ellipse(cr, {r * 0.52f, r * 0.12f}, r * 0.1f, r * 0.15f);
                },
                true);
            pp_.Detail(palette::Outline, 0.8f, [&](cairo_t* cr) {
                cairo_move_to(cr, r * 0.38f, r * 0.36f);
                cairo_line_to(cr, r * 0.68f, r * 0.40f);
                cairo_move_to(cr, r * 0.55f, -r * 0.48f);
                cairo_line_to(cr, r * 0.80f, -r * 0.45f);
            });
            // Still inside the head's frame, so headgear is laid out around (0, 0) and follows
            // lean and nod. It comes after the face so that its brim or peak covers the forehead.
            switch (o_.headgear) {
                case Headgear::None: break;
                case Headgear::Cap: Cap(r); break;
                case Headgear::Helmet: Helmet(r); break;
                case Headgear::SunHat: SunHat(r); break;
            }
        });
    }

    void Cap(float r) {
        // The peak is painted before the crown, which hides its inner end.
        pp_.Fill(
            Kind::Kit, kHeadgearTone, 0.85f,
            [&](cairo_t* cr) {
                Painter::Capsule(cr, {r * 0.5f, r * 0.2f}, r * 0.16f, {r * 1.45f, r * 0.12f}, r * 0.12f);
            },
            o_.shirt);
        pp_.Fill(
            Kind::Kit, kHeadgearTone, 1,
            [&](cairo_t* cr) {
                cairo_new_sub_path(cr);
                cairo_arc(cr, 0, r * 0.05f, r * 1.05f, engine::kPi * -0.02f, engine::kPi * 1.08f);
                cairo_close_path(cr);
            },
            o_.shirt);
        pp_.Fill(
            Kind::Trim, kShirtTone, 1,
            [&](cairo_t* cr) {
                Painter::Circle(cr, {-r * 0.05f, r * 1.08f}, r * 0.14f);
            },
            o_.shirt);
    }

    // The helmet shell is in the team's second colour, with a stripe of the first over the crown.
    void Helmet(float r) {
        float R = r * 1.15f;
        pp_.Fill(
            Kind::Trim, kHeadgearTone, 1,
            [&](cairo_t* cr) {
                cairo_new_sub_path(cr);
                cairo_move_to(cr, -R * 0.55f, -R * 0.82f);  // neck guard
                // The negative arc sweeps from 216 degrees down to 3.6, up the back and over the
                // crown to the front. A plain cairo_arc would run the other way, under the chin
                // and across the face.
                cairo_arc_negative(cr, 0, R * 0.02f, R, engine::kPi * 1.2f, engine::kPi * 0.02f);
                cairo_line_to(cr, R * 1.32f, R * 0.02f);  // peak
                cairo_line_to(cr, R * 1.28f, -R * 0.12f);
                cairo_line_to(cr, R * 0.5f, -R * 0.06f);
                // Brings the edge back behind the face to the neck guard, which leaves the face
                // open for the grille.
                cairo_curve_to(cr, R * 0.1f, -R * 0.1f, -R * 0.05f, -R * 0.5f, -R * 0.15f, -R * 0.85f);
                cairo_close_path(cr);
            },
            o_.shirt);
        pp_.Stroke(Kind::Kit, kShirtTone, 1.6f, [&](cairo_t* cr) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0, R * 0.02f, R * 0.8f, engine::kPi * 0.2f, engine::kPi * 0.9f);
        });
        // The grille in front of the face.
        pp_.Stroke(Kind::Other, kGrille, 0.9f, [&](cairo_t* cr) {
            cairo_move_to(cr, R * 1.02f, -R * 0.08f);
            cairo_curve_to(cr, R * 1.12f, -R * 0.45f, R * 0.95f, -R * 0.8f, R * 0.55f, -R * 0.95f);
            cairo_line_to(cr, R * 0.15f, -R * 0.6f);
            cairo_move_to(cr, R * 1.1f, -R * 0.38f);
            cairo_line_to(cr, R * 0.3f, -R * 0.25f);
            cairo_move_to(cr, R * 0.95f, -R * 0.72f);
            cairo_line_to(cr, R * 0.28f, -R * 0.55f);
        });
    }

    void SunHat(float r) {
        Color hat = o_.kit ? o_.shirt : Color{0.95f, 0.93f, 0.86f, 1};
        pp_.Fill(Kind::Other, hat, 0.9f, [&](cairo_t* cr) {
            Painter::Capsule(cr, {-r * 1.5f, r * 0.35f}, r * 0.14f, {r * 1.55f, r * 0.35f}, r * 0.14f);
        });
        pp_.Fill(Kind::Other, hat, 1, [&](cairo_t* cr) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0, r * 0.3f, r * 0.95f, 0, engine::kPi);
            cairo_close_path(cr);
        });
        pp_.Detail(palette::Outline, 1.2f, [&](cairo_t* cr) {
            // The band fits the crown: at 0.55 r the crown is sqrt(0.95² - 0.25²), about 0.92 r,
            // wide on either side, and the line stops at 0.9 r.
            cairo_move_to(cr, -r * 0.9f, r * 0.55f);
            cairo_line_to(cr, r * 0.9f, r * 0.55f);
        });
    }

    void Bat() {
        // The handle starts 2.5 behind the grip so that its end shows past the top hand. In this
        // frame the left hand is at x = 2.5 and the right at 2.5 + 6 = 8.5, both on a handle that
        // runs to 13.
        Vec2 base = s_.grip - Dir(s_.propAngle) * 2.5f;
        InFrame(cr_, base, s_.propAngle, [&] {
            pp_.Fill(Kind::Other, kBatGrip, 1, [](cairo_t* cr) {
                Painter::Capsule(cr, {0, 0}, 1.5f, {13.0f, 0}, 1.5f);
            });
            pp_.Fill(Kind::Other, palette::Willow, 1, [](cairo_t* cr) {
                cairo_new_sub_path(cr);
                // The blade begins at 12, inside the handle's end at 13, so no gap opens between
                // them.
                cairo_move_to(cr, 12.0f, -1.7f);
                cairo_curve_to(cr, 14.0f, -1.8f, 14.8f, -4.3f, 17.0f, -4.3f);
                cairo_line_to(cr, 39.0f, -4.3f);
                cairo_curve_to(cr, 41.2f, -4.3f, 41.2f, 4.3f, 39.0f, 4.3f);
                cairo_line_to(cr, 17.0f, 4.3f);
                cairo_curve_to(cr, 14.8f, 4.3f, 14.0f, 1.8f, 12.0f, 1.7f);
                cairo_close_path(cr);
            });
            pp_.Detail(Painter::Shade(palette::Willow, 0.8f), 1.6f, [](cairo_t* cr) {
                cairo_move_to(cr, 20.0f, -1.2f);
                cairo_line_to(cr, 38.0f, -1.2f);
            });
            pp_.Detail(
                kBatSticker, 0, [](cairo_t* cr) { cairo_rectangle(cr, 18.0f, -3.4f, 4.0f, 6.8f); }, true);
            pp_.Detail(palette::Outline, 0.7f, [](cairo_t* cr) {
                for (float x : {3.0f, 6.0f, 9.0f}) {
                    cairo_move_to(cr, x, -1.4f);
                    cairo_line_to(cr, x + 0.8f, 1.4f);
                }
            });
        });
    }

    void Ball() {
        // The near hand is preferred when both are marked as holding; with neither, nothing is
        // drawn.
        int holder = pose_.Holds(Side::R) ? 1 : (pose_.Holds(Side::L) ? 0 : -1);
        if (holder < 0) return;
        Vec2 fore = (s_.hand[holder] - s_.elbow[holder]).Normalized();
        Vec2 c = s_.hand[holder] + fore * 2.0f;
        pp_.Fill(Kind::Other, kBall, 1, [&](cairo_t* cr) { Painter::Circle(cr, c, 2.5f); });
        // The seam is a short arc of a circle centred 3.0 to the left with radius 3.2, so it
        // crosses 0.2 right of the ball's centre. It does not turn with the hand.
        pp_.Detail(Color{0.98f, 0.92f, 0.85f, 1}, 0.5f,
                   [&](cairo_t* cr) { cairo_arc(cr, c.x - 3.0f, c.y, 3.2f, -0.6f, 0.6f); });
    }

    cairo_t* cr_;
    const FigureRig::Proportions& p_;
    const FigureRig::Skeleton& s_;
    const FigurePose& pose_;
    const FigureOutfit& o_;
    PartPainter pp_;
};

}  // namespace

FigureRig::Skeleton FigureRig::Solve(const FigurePose& pose) const {
    Skeleton s;
    // Lean is measured from upright and the angle from +x: a lean of 20 gives 70 degrees, a spine
    // tipped towards the facing side.
    s.spineAngle = (90.0f - pose.lean) * engine::kDeg2Rad;
    Vec2 u = Dir(s.spineAngle);
    s.pelvis = pose.pelvis;
    s.neckBase = pose.pelvis + u * p_.spine;
    s.chest = s.neckBase - u * p_.shoulderDrop;
    s.headAngle = s.spineAngle - pose.head * engine::kDeg2Rad;
    // The centre is only 0.9 of a radius past the neck's end, so head and neck overlap by a tenth
    // of a radius.
    s.head = s.neckBase + Dir(s.headAngle) * (p_.neck + p_.headRadius * 0.9f);
    s.shoulder[1] = s.chest;
    s.shoulder[0] = s.chest + p_.farOffset;
    s.hip[1] = pose.pelvis;
    s.hip[0] = pose.pelvis + p_.farOffset * 0.6f;
    for (int i = 0; i < 2; ++i) {
        Vec2 hand = pose.HandAt(Side(i));
        s.elbow[i] = Bend(s.shoulder[i], hand, p_.upperArm, p_.forearm, pose.elbow[i]);
        // Bend only finds the elbow; the hand is then set from it at full forearm length. The knee
        // and ankle below work the same way.
        s.hand[i] = Reach(s.elbow[i], hand, p_.forearm);
        // The posed foot is a point on the ground, and the joint sits p_.ankle above it whatever
        // the sole angle.
        Vec2 ankle = pose.foot[i] + Vec2{0, p_.ankle};
        s.knee[i] = Bend(s.hip[i], ankle, p_.thigh, p_.shin, pose.knee[i]);
        s.ankle[i] = Reach(s.knee[i], ankle, p_.shin);
        s.toe[i] = pose.toe[i];
    }
    // The grip is taken as posed, without regard to the arms' reach, so a grip too far away shows
    // the hands short of the handle.
    s.grip = pose.grip;
    s.propAngle = pose.prop * engine::kDeg2Rad;
    return s;
}

void FigureRig::Draw(cairo_t* cr, const FigurePose& pose, const FigureOutfit& outfit, Layer layer) const {
    FigurePose p = pose;
    // The outfit's prop overrides the pose's own flag, so one pose can serve a figure with or
    // without a bat. This must come before Solve, which places the hands by it.
    p.onHandle = outfit.prop == PropKind::Bat;
    Skeleton s = Solve(p);
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    FigureDrawing(cr, p_, s, p, outfit, layer).Draw();
    cairo_restore(cr);
}

// Registers the base picture and, for a kit, its two masks, with the same size, pivot and pose so
// that they line up. The closures hold copies of the rig, pose, outfit and box because they may
// run long after this call; references could by then be dangling.
void FigureRig::RegisterFrame(const std::string& name, const FigurePose& pose, const FigureOutfit& outfit,
                              const FrameBox& box) const {
    auto drawLayer = [rig = *this, pose, outfit, box](Layer layer) {
        return [rig, pose, outfit, box, layer](cairo_t* cr) {
            // The pivot is a fraction of the box: a box of 100 by 120 with pivot (0.5, 0.1) moves
            // the figure's origin, the ground point under it, to (50, 12).
            cairo_translate(cr, box.pivot.x * box.size.x, box.pivot.y * box.size.y);
            rig.Draw(cr, pose, outfit, layer);
        };
    };
    std::string mask = outfit.kit ? KitMaskName(name) : std::string();
    Painter::Register(name, box.size, drawLayer(Layer::Base), box.pivot, Axis::YUp, mask);
    if (outfit.kit) {
        Painter::Register(KitMaskName(name), box.size, drawLayer(Layer::Kit), box.pivot, Axis::YUp);
        Painter::Register(TrimMaskName(name), box.size, drawLayer(Layer::Trim), box.pivot, Axis::YUp);
    }
}

}  // namespace art
