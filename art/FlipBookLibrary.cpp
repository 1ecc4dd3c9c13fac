/*
 * Turns flip-book JSON into definitions, plus the solved key poses behind each figure picture.
 * LoadDirectory hands each file to LoadText, which passes each definition to ParseDef. There small
 * readers such as Number and Choice check single values, ParseOutfit settles the dress and
 * PoseTable resolves key poses. A posed frame goes into both the definition and a FigureFrames
 * list under one picture name. A value that cannot be used throws BadData with a label saying
 * where it stood, and LoadText catches it. Load before calling RegisterFigurePictures, which
 * covers just the books loaded so far.
 */
#include "art/FlipBookLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "engine/Game.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace art {

using nlohmann::json;

namespace {

// A reason a definition cannot be used.
struct BadData : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Figure units and degrees: a figure's box is about 150 units, so these bounds only keep out
// values no pose could mean, which would otherwise reach the rasteriser.
constexpr float kMaxCoordinate = 1000;
// Also the default range of Number, so a field read without its own bounds is held to plus or
// minus 720.
constexpr float kMaxDegrees = 720;

// "%g" drops trailing zeros, so a bound reads as "1000" in a message and not as "1000.000000".
std::string Shown(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", double(v));
    return buf;
}

float Number(const json& j, const std::string& what, float min = -kMaxDegrees, float max = kMaxDegrees) {
    if (!j.is_number()) throw BadData(what + " must be a number");
    const double v = j.get<double>();
    // The range is tested on the double, before narrowing: converting a value such as 1e300 to
    // float would be undefined. NaN compares false with both bounds, so isfinite has to be the
    // test that catches it.
    if (!std::isfinite(v) || v < min || v > max)
        throw BadData(what + " must be a number from " + Shown(min) + " to " + Shown(max));
    return float(v);
}

// One range serves both coordinates, and both report under the same label, so the message names
// the field and not which of the two was wrong.
engine::Vec2 Point(const json& j, const std::string& what, float min = -kMaxCoordinate, float max = kMaxCoordinate) {
    if (!j.is_array() || j.size() != 2) throw BadData(what + " must be [x, y]");
    return {Number(j[0], what, min, max), Number(j[1], what, min, max)};
}

float Sign(const json& j, const std::string& what) {
    float v = Number(j, what);
    // Exact comparison is fine here, since 1 and -1 have exact float forms; the file may write 1
    // or 1.0.
    if (v != 1 && v != -1) throw BadData(what + " must be 1 or -1");
    return v;
}

std::string Text(const json& j, const std::string& what) {
    if (!j.is_string()) throw BadData(what + " must be a string");
    return j.get<std::string>();
}

bool Flag(const json& j, const std::string& what) {
    if (!j.is_boolean()) throw BadData(what + " must be true or false");
    return j.get<bool>();
}

// Seconds a frame shows: a figure that holds a frame for longer than this has stopped.
float StayTime(const json& j, const std::string& what) { return Number(j, what, 0, 10); }

// One of a few names, mapped to its value.
template <class T>
T Choice(const json& j, const std::string& what, std::initializer_list<std::pair<const char*, T>> choices) {
    std::string text = Text(j, what);
    std::string names;
    for (const auto& [name, value] : choices) {
        if (text == name) return value;
        // The list grows as choices fail to match, so by the time the loop runs out it holds each
        // accepted name for the message: "both", "L", "R", "none" for a pose's hold.
        names += std::string(names.empty() ? "" : ", ") + "\"" + name + "\"";
    }
    throw BadData(what + " must be one of " + names);
}

using PoseField = std::function<void(const json&, FigurePose&, const std::string&)>;

// The fields a pose object may set.
const std::map<std::string, PoseField>& PoseFields() {
    // Built once, on the first call. Each setter gets the JSON value, the pose to change and the
    // label for its error message. In the paired fields index 0 is L and index 1 is R.
    static const std::map<std::string, PoseField> fields = {
        {"pelvis", [](const json& v, FigurePose& p, const std::string& w) { p.pelvis = Point(v, w); }},
        {"lean", [](const json& v, FigurePose& p, const std::string& w) { p.lean = Number(v, w); }},
        {"head", [](const json& v, FigurePose& p, const std::string& w) { p.head = Number(v, w); }},
        {"handL", [](const json& v, FigurePose& p, const std::string& w) { p.hand[0] = Point(v, w); }},
        {"handR", [](const json& v, FigurePose& p, const std::string& w) { p.hand[1] = Point(v, w); }},
        {"footL", [](const json& v, FigurePose& p, const std::string& w) { p.foot[0] = Point(v, w); }},
        {"footR", [](const json& v, FigurePose& p, const std::string& w) { p.foot[1] = Point(v, w); }},
        {"toeL", [](const json& v, FigurePose& p, const std::string& w) { p.toe[0] = Number(v, w); }},
        {"toeR", [](const json& v, FigurePose& p, const std::string& w) { p.toe[1] = Number(v, w); }},
        {"elbowL", [](const json& v, FigurePose& p, const std::string& w) { p.elbow[0] = Sign(v, w); }},
        {"elbowR", [](const json& v, FigurePose& p, const std::string& w) { p.elbow[1] = Sign(v, w); }},
        {"kneeL", [](const json& v, FigurePose& p, const std::string& w) { p.knee[0] = Sign(v, w); }},
        {"kneeR", [](const json& v, FigurePose& p, const std::string& w) { p.knee[1] = Sign(v, w); }},
        {"grip", [](const json& v, FigurePose& p, const std::string& w) { p.grip = Point(v, w); }},
        {"prop", [](const json& v, FigurePose& p, const std::string& w) { p.prop = Number(v, w); }},
        {"farArmFront", [](const json& v, FigurePose& p, const std::string& w) { p.farArmFront = Flag(v, w); }},
        {"propBehind", [](const json& v, FigurePose& p, const std::string& w) { p.propBehind = Flag(v, w); }},
        {"hold",
         [](const json& v, FigurePose& p, const std::string& w) {
             p.hold = Choice<Hold>(v, w, {{"both", Hold::Both}, {"L", Hold::L}, {"R", Hold::R}, {"none", Hold::None}});
         }},
    };
    return fields;
}

// Applies the fields of a pose object (all but "from") over `pose`.
void ApplyPoseFields(const json& j, FigurePose& pose, const std::string& where) {
    for (const auto& [key, value] : j.items()) {
        // PoseTable::Get has already used "from" to pick the starting pose; without this skip it
        // would be refused as unknown.
        if (key == "from") continue;
        auto field = PoseFields().find(key);
        // Refusing unknown keys means a slip such as "kneel" for "kneeL" stops the load instead of
        // leaving the knee quietly at its inherited value.
        if (field == PoseFields().end()) throw BadData(where + " has an unknown field \"" + key + "\"");
        field->second(value, pose, where + " \"" + key + "\"");
    }
}

// Resolves the named key poses of a figure book, following "from" chains.
class PoseTable {
public:
    // The table keeps a reference to `poses` and no copy, so the JSON must outlive it. `start` is
    // copied and supplies whatever a pose and its "from" chain leave unset.
    PoseTable(const json& poses, FigurePose start) : poses_(poses), start_(start) {
        if (!poses_.is_object()) throw BadData("\"poses\" must be an object");
    }

    // Solves a pose on first request and remembers it. The returned reference stays good while
    // later poses are added, because std::map does not move its entries; ParseDef relies on this
    // when it holds both ends of a tween.
    const FigurePose& Get(const std::string& name) {
        if (auto it = done_.find(name); it != done_.end()) return it->second;
        if (!poses_.contains(name)) throw BadData("no pose named \"" + name + "\" in \"poses\"");
        // Names still being resolved sit in visiting_. If a starts from b and b from a, then
        // Get(a) calls Get(b), which calls Get(a) again, and the second insert fails here instead
        // of recursing without end.
        if (!visiting_.insert(name).second) throw BadData("pose \"" + name + "\" starts from itself");
        const json& j = poses_[name];
        const std::string where = "pose \"" + name + "\"";
        if (!j.is_object()) throw BadData(where + " must be an object");
        FigurePose pose = start_;
        // The parent is resolved in full and copied, then this pose's own fields go on top. If
        // "backlift" is from "stance" and gives just "lean", everything else keeps stance's
        // values.
        if (j.contains("from")) pose = Get(Text(j["from"], where + " \"from\""));
        ApplyPoseFields(j, pose, where);
        visiting_.erase(name);
        return done_.emplace(name, pose).first->second;
    }

private:
    const json& poses_;
    FigurePose start_;
    std::map<std::string, FigurePose> done_;
    // The chain now being followed; a name leaves it once its pose is finished.
    std::set<std::string> visiting_;
};

using OutfitField = std::function<void(const json&, FigureOutfit&, FigureRig::FrameBox&, const std::string&)>;

void ColourField(const json& j, engine::Color& c, const std::string& what) {
    auto parsed = engine::Color::Parse(Text(j, what));
    if (!parsed) throw BadData(what + " must be a colour \"#RRGGBB\"");
    // Reached only after a successful parse, so a bad colour never overwrites the preset's.
    c = *parsed;
}

// The fields a figure object may override on its role's dress, and the picture box.
const std::map<std::string, OutfitField>& OutfitFields() {
    using B = FigureRig::FrameBox;
    // Same scheme as PoseFields, with the picture box as a second target for "box" and "pivot". A
    // box side is at least 1, so no picture has zero size. A pivot may run from -2 to 3, which
    // lets the figure's origin lie outside its picture.
    static const std::map<std::string, OutfitField> fields = {
        {"headgear",
         [](const json& v, FigureOutfit& o, B&, const std::string& w) {
             o.headgear = Choice<Headgear>(v, w,
                                           {{"none", Headgear::None},
                                            {"cap", Headgear::Cap},
                                            {"helmet", Headgear::Helmet},
                                            {"sunhat", Headgear::SunHat}});
         }},
        {"prop",
         [](const json& v, FigureOutfit& o, B&, const std::string& w) {
             o.prop =
                 Choice<PropKind>(v, w, {{"none", PropKind::None}, {"bat", PropKind::Bat}, {"ball", PropKind::Ball}});
         }},
        {"pads", [](const json& v, FigureOutfit& o, B&, const std::string& w) { o.pads = Flag(v, w); }},
        {"battingGloves",
         [](const json& v, FigureOutfit& o, B&, const std::string& w) { o.battingGloves = Flag(v, w); }},
        {"keeperGloves", [](const json& v, FigureOutfit& o, B&, const std::string& w) { o.keeperGloves = Flag(v, w); }},
        {"longSleeves", [](const json& v, FigureOutfit& o, B&, const std::string& w) { o.longSleeves = Flag(v, w); }},
        {"kit", [](const json& v, FigureOutfit& o, B&, const std::string& w) { o.kit = Flag(v, w); }},
        {"skin", [](const json& v, FigureOutfit& o, B&, const std::string& w) { ColourField(v, o.skin, w); }},
        {"hair", [](const json& v, FigureOutfit& o, B&, const std::string& w) { ColourField(v, o.hair, w); }},
        {"shoes", [](const json& v, FigureOutfit& o, B&, const std::string& w) { ColourField(v, o.shoes, w); }},
        {"shirt", [](const json& v, FigureOutfit& o, B&, const std::string& w) { ColourField(v, o.shirt, w); }},
        {"trousers", [](const json& v, FigureOutfit& o, B&, const std::string& w) { ColourField(v, o.trousers, w); }},
        {"box",
         [](const json& v, FigureOutfit&, B& box, const std::string& w) {
             // The box is rasterised at this size (times the screen's density).
             box.size = Point(v, w, 1, kMaxCoordinate);
         }},
        {"pivot", [](const json& v, FigureOutfit&, B& box, const std::string& w) { box.pivot = Point(v, w, -2, 3); }},
    };
    return fields;
}

FigureOutfit Preset(const std::string& role) {
    auto preset = FigureOutfit::Preset(role);
    // Turns a missing preset into BadData, so a misspelt role is reported like other bad fields.
    if (!preset) throw BadData("unknown figure \"" + role + "\"");
    return *preset;
}

// The dress of a figure book: a role name, or {"outfit": role, ...overrides}.
FigureOutfit ParseOutfit(const json& j, FigureRig::FrameBox& box) {
    // The short form takes the role's dress as it is and leaves `box` at the caller's defaults.
    if (j.is_string()) return Preset(j.get<std::string>());
    if (!j.is_object() || !j.contains("outfit"))
        throw BadData("\"figure\" must be a role name or an object with \"outfit\"");
    // The preset must be in place before the loop, because the overrides are written over it;
    // where "outfit" stands in the object makes no difference.
    FigureOutfit o = Preset(Text(j["outfit"], "\"outfit\""));
    for (const auto& [key, value] : j.items()) {
        if (key == "outfit") continue;
        auto field = OutfitFields().find(key);
        if (field == OutfitFields().end()) throw BadData("figure has an unknown field \"" + key + "\"");
        field->second(value, o, box, "figure \"" + key + "\"");
    }
    return o;
}

// How in-between frames of a tween are spaced.
enum class Ease { Linear, In, Out, InOut };

Ease ParseEase(const json& j, const std::string& what) {
    return Choice<Ease>(j, what,
                        {{"linear", Ease::Linear}, {"in", Ease::In}, {"out", Ease::Out}, {"inout", Ease::InOut}});
}

// Each curve takes 0 to 0 and 1 to 1 and differs between. At t = 0.25, Linear gives 0.25, In
// 0.0625, Out 0.4375 and InOut 0.15625.
float Eased(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::In: return t * t;
        case Ease::Out: return 1 - (1 - t) * (1 - t);
        case Ease::InOut: return t * t * (3 - 2 * t);
    }
    return t;
}

std::string FramePictureName(const std::string& book, size_t index) {
    char buf[16];
    // At least two digits: index 3 gives "_03" and index 120 gives "_120".
    std::snprintf(buf, sizeof buf, "_%02zu", index);
    return book + buf;
}

// Parses one definition; figure frames go to `figure` when the book has a figure.
FlipBookDef ParseDef(const json& j, std::vector<FigureFrames>& figures) {
    if (!j.is_object()) throw BadData("a definition must be an object");
    if (!j.contains("name")) throw BadData("a definition has no \"name\"");
    FlipBookDef def;
    def.name = Text(j["name"], "\"name\"");
    // The name is the library's key and begins the frame picture names, so it cannot be empty.
    if (def.name.empty()) throw BadData("\"name\" is empty");
    const std::string where = "\"" + def.name + "\"";
    if (j.contains("loop")) def.loop = Flag(j["loop"], where + " \"loop\"");
    // Read from the struct, so the built-in stay time is written in one place only.
    float defaultStay = FlipBookFrame{}.stayTime;
    if (j.contains("StayTime")) defaultStay = StayTime(j["StayTime"], where + " \"StayTime\"");
    if (!j.contains("frames") || !j["frames"].is_array() || j["frames"].empty())
        throw BadData(where + " needs a non-empty \"frames\" list");

    bool isFigure = j.contains("figure");
    FigureFrames figure;
    std::unique_ptr<PoseTable> poses;
    if (isFigure) {
        figure.flipBook = def.name;
        figure.outfit = ParseOutfit(j["figure"], figure.box);
        FigurePose start;
        // The starting pose depends on the final prop, overrides included, so ParseOutfit has to
        // run first. No pose field sets onHandle, whereas a pose can still change the hold given
        // for a ball.
        start.onHandle = figure.outfit.prop == PropKind::Bat;
        if (figure.outfit.prop == PropKind::Ball) start.hold = Hold::R;
        // Static because PoseTable keeps a reference: a temporary empty object here would be gone
        // before the first Get.
        static const json kNoPoses = json::object();
        poses = std::make_unique<PoseTable>(j.contains("poses") ? j["poses"] : kNoPoses, start);
    } else if (j.contains("poses")) {
        throw BadData(where + " has \"poses\" but no \"figure\"");
    }

    const json& frames = j["frames"];
    for (size_t i = 0; i < frames.size(); ++i) {
        const json& f = frames[i];
        // `i` counts entries in the file, for messages. It parts from the place in the book as
        // soon as a tween expands into several frames.
        const std::string fw = where + " frame " + std::to_string(i);
        if (!f.is_object()) throw BadData(fw + " must be an object");
        FlipBookFrame frame;
        frame.stayTime = defaultStay;
        // Settled before the keys are walked, because it decides which of them are allowed
        // whatever order they come in.
        bool tween = f.contains("tween");
        for (const auto& [key, value] : f.items()) {
            const std::string what = fw + " \"" + key + "\"";
            if (key == "StayTime") {
                frame.stayTime = StayTime(value, what);
            } else if (key == "picture" && !tween) {
                frame.picture = Text(value, what);
            } else if (key == "EventKey" && !tween) {
                // An explicit null means the same as leaving the key out: no event.
                frame.eventKey = value.is_null() ? std::string() : Text(value, what);
            } else if ((key == "pose" && !tween) || (tween && (key == "tween" || key == "steps" || key == "ease"))) {
                // Only the key's right to be here is checked; its value is read further down. This
                // check also guarantees that `poses` is not null when the tween and pose branches
                // use it.
                if (!isFigure) throw BadData(fw + " has a \"" + key + "\" but the book has no \"figure\"");
            } else {
                // A tween with "picture" or "EventKey" ends here too. It becomes several frames,
                // which would otherwise share one picture name or repeat the event.
                throw BadData(fw + " has an unknown field \"" + key + "\"");
            }
        }
        // Takes the frame by value, since a tween passes the same one for each step and each copy
        // needs its own picture name.
        auto addPosed = [&](const FigurePose& pose, FlipBookFrame posed) {
            // The number is the place in the finished book. A pose, a tween of 3 steps and a pose
            // give _00, then _01 to _03, then _04; a plain picture frame uses up a number as well.
            if (posed.picture.empty()) posed.picture = FramePictureName(def.name, def.frames.size());
            figure.frames.emplace_back(posed.picture, pose);
            def.frames.push_back(std::move(posed));
        };
        if (tween) {
            const json& t = f["tween"];
            if (!t.is_array() || t.size() != 2 || !t[0].is_string() || !t[1].is_string())
                throw BadData(fw + " \"tween\" must be [from, to]");
            if (!f.contains("steps")) throw BadData(fw + " \"tween\" needs \"steps\"");
            float steps = Number(f["steps"], fw + " \"steps\"");
            // Narrows Number's wide default range. The floor test turns away values such as 2.5,
            // so the cast to int below loses nothing.
            if (steps < 1 || steps > 60 || steps != std::floor(steps))
                throw BadData(fw + " \"steps\" must be a whole number 1 to 60");
            Ease ease = f.contains("ease") ? ParseEase(f["ease"], fw + " \"ease\"") : Ease::Linear;
            const FigurePose& a = poses->Get(t[0].get<std::string>());
            const FigurePose& b = poses->Get(t[1].get<std::string>());
            int n = int(steps);
            // Dividing by n + 1 leaves out both key poses: 3 steps give 0.25, 0.5 and 0.75. With
            // "in" easing those become 0.0625, 0.25 and 0.5625.
            for (int k = 1; k <= n; ++k) addPosed(FigurePose::Blend(a, b, Eased(ease, float(k) / float(n + 1))), frame);
        } else if (f.contains("pose")) {
            const json& p = f["pose"];
            FigurePose pose;
            if (p.is_string()) {
                pose = poses->Get(p.get<std::string>());
            } else if (p.is_array() && p.size() == 3 && p[0].is_string() && p[1].is_string()) {
                // Wider than 0 to 1, so a frame may ask for a blend past either key pose, such as
                // 1.2.
                float t = Number(p[2], fw + " \"pose\" blend", -1, 2);
                pose = FigurePose::Blend(poses->Get(p[0].get<std::string>()), poses->Get(p[1].get<std::string>()), t);
            } else {
                throw BadData(fw + " \"pose\" must be a pose name or [from, to, t]");
            }
            addPosed(pose, frame);
        } else {
            if (frame.picture.empty()) throw BadData(fw + " names no picture");
            // A ready-made picture, allowed in a figure book too. It skips figure.frames because
            // the rig has nothing to draw for it.
            def.frames.push_back(std::move(frame));
        }
    }
    if (isFigure) figures.push_back(std::move(figure));
    return def;
}

}  // namespace

// Needs a current game, whose services own the library.
FlipBookLibrary* FlipBookLibrary::GetInstance() { return &engine::Game::Current().services().Get<FlipBookLibrary>(); }

std::string FlipBookLibrary::DefaultDirectory() {
    return engine::Game::Current().platform().Root() + "/data/flipbooks";
}

// Works in two stages: everything is parsed and checked in local lists, and the members change
// only after the last check. That is how a file with one bad definition adds nothing.
bool FlipBookLibrary::LoadText(const std::string& text, const std::string& source, std::string* error) {
    std::vector<FlipBookDef> defs;
    std::vector<FigureFrames> figures;
    try {
        // The arguments after the text are no callback, throw on bad syntax and ignore comments.
        json doc = json::parse(text, nullptr, true, true);
        const json* list = &doc;
        if (doc.is_object() && doc.contains("flipbooks")) list = &doc["flipbooks"];
        if (list->is_array()) {
            for (const json& j : *list) defs.push_back(ParseDef(j, figures));
        } else {
            defs.push_back(ParseDef(*list, figures));
        }
        std::set<std::string> names;
        for (const FlipBookDef& d : defs) {
            // Two tests in one: against books loaded from earlier files, and against names already
            // seen in this file.
            if (defs_.count(d.name) || !names.insert(d.name).second)
                throw BadData("flip-book \"" + d.name + "\" is defined twice");
        }
    } catch (const std::exception& e) {
        // The JSON parser's own exceptions arrive here along with BadData, so bad syntax and bad
        // values are reported alike.
        if (error) *error = source + ": " + e.what();
        else engine::Log::Warning("Flip-book file " + source + " skipped: " + e.what());
        return false;
    }
    for (FlipBookDef& d : defs) {
        d.source = source;
        // Copied out first so that the key does not depend on `d`, which the next line moves from.
        std::string name = d.name;
        defs_.emplace(std::move(name), std::move(d));
    }
    for (FigureFrames& f : figures) figures_.push_back(std::move(f));
    return true;
}

int FlipBookLibrary::LoadDirectory(const std::string& directory) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(directory, ec)) {
        engine::Log::Warning("No flip-book directory " + directory);
        return 0;
    }
    std::vector<fs::path> files;
    // The comparison is case-sensitive, so "A.JSON" is passed over. The error code keeps these
    // checks from throwing.
    for (const auto& entry : fs::directory_iterator(directory, ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory order is unspecified. Sorting fixes which file wins when two define the same name:
    // the first one loads and the later one is refused.
    std::sort(files.begin(), files.end());
    size_t before = defs_.size();
    for (const fs::path& file : files) {
        auto text = engine::Platform::ReadAllText(file.string());
        if (!text) continue;  // logged by the platform
        // The result can be ignored: with no `error` argument LoadText logs the reason itself, and
        // the loop goes on to the next file.
        LoadText(*text, file.string());
    }
    return int(defs_.size() - before);
}

void FlipBookLibrary::EnsureLoaded() {
    if (loaded_) return;
    // Set before loading, so a missing directory or a bad file is not tried again on later calls.
    loaded_ = true;
    LoadDirectory(DefaultDirectory());
}

// The pointer stays valid as more files load, since map entries do not move and this class never
// erases one. Misses are noted in a mutable set, which lets a const lookup log each name once.
const FlipBookDef* FlipBookLibrary::Find(const std::string& name) const {
    auto it = defs_.find(name);
    if (it != defs_.end()) return &it->second;
    if (reportedMissing_.insert(name).second) engine::Log::Warning("No flip-book named \"" + name + "\"");
    return nullptr;
}

std::vector<std::string> FlipBookLibrary::Names() const {
    std::vector<std::string> names;
    // Map order, so the names come out sorted.
    for (const auto& [name, def] : defs_) names.push_back(name);
    return names;
}

void FlipBookLibrary::RegisterFigurePictures(const FigureRig& rig) const {
    for (const FigureFrames& f : figures_) f.Register(rig);
}

}  // namespace art
