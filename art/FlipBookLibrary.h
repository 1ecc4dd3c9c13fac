#pragma once
// Every flip-book definition of the art, read from the JSON files (comments allowed) in
// data/flipbooks. A file holds one definition, an array of them, or {"flipbooks": [...]}:
//
//   {
//     "name": "demo_batsman_idle",      // required, unique across all files
//     "loop": true,                     // optional, default false
//     "StayTime": 0.12,                 // optional default stay of this book's frames (else 0.15)
//     "frames": [                        // required, not empty
//       {"picture": "ui_circle", "StayTime": 0.1, "EventKey": "pop"},
//       ...
//     ]
//   }
//
// A figure flip-book adds "figure" (a role preset name, or {"outfit": role, ...overrides}) and
// "poses" (named key poses; a pose may start "from" another one and change some of its fields).
// Its frames name a pose instead of a picture: {"pose": "stance"} or a blend of two key poses,
// {"pose": ["stance", "backlift", 0.5]}; {"tween": ["stance", "backlift"], "steps": 3} expands into
// that many in-between frames (the two key poses themselves excluded), spaced by "ease" ("linear",
// the default, "in", "out" or "inout"), all with the frame's StayTime. Their pictures are drawn by
// the figure rig and named "<book>_00", "<book>_01", ... by their place in the book, unless the
// frame gives "picture". Pose fields (figure units, y up,
// facing +x; see FigurePose): "pelvis" [x, y], "lean", "head", "handL"/"handR" [x, y],
// "footL"/"footR" [x, y], "toeL"/"toeR", "elbowL"/"elbowR"/"kneeL"/"kneeR" (+1 or -1),
// "grip" [x, y], "prop" (degrees), "hold" ("both", "L", "R", "none"), "farArmFront" and
// "propBehind" (true or false: drawing order).
//
// Numbers are bounded: coordinates within 1000 figure units, angles within 720 degrees, a box of 1
// to 1000 units, a stay of 0 to 10 seconds. A broken file (bad JSON, a missing, mistyped or
// out-of-range field, an unknown pose field or pose name, a duplicate name) is skipped whole with a
// log line; the other files still load. The game checks every file before it starts (see
// scenes/DataCheck.h) and does not start when one would be skipped.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "art/FigureFrames.h"
#include "art/FlipBookDef.h"

namespace art {

// The loaded flip-book definitions, by name.
class FlipBookLibrary {
public:
    static FlipBookLibrary* GetInstance();
    // Where the game's definitions live: the data root + "/data/flipbooks".
    static std::string DefaultDirectory();

    // Loads every *.json file of `directory` in name order; returns how many definitions were added.
    // A missing directory is logged and adds nothing.
    int LoadDirectory(const std::string& directory);
    // Loads the default directory once; later calls do nothing.
    void EnsureLoaded();
    // Parses one file's text (`source` names it in log lines). False, with nothing added, when any
    // definition in it is broken: the reason, "<source>: ...", goes to `error` when given, else to
    // a log line.
    bool LoadText(const std::string& text, const std::string& source, std::string* error = nullptr);

    // The definition named `name`, or nullptr (with one log line per missing name).
    const FlipBookDef* Find(const std::string& name) const;
    bool Contains(const std::string& name) const { return defs_.count(name) != 0; }
    std::vector<std::string> Names() const;
    size_t Count() const { return defs_.size(); }
    // The figure frames the definitions ask the rig to draw.
    const std::vector<FigureFrames>& Figures() const { return figures_; }
    // Registers the pictures of every figure frame with `rig`.
    void RegisterFigurePictures(const FigureRig& rig = FigureRig()) const;

private:
    std::map<std::string, FlipBookDef> defs_;
    std::vector<FigureFrames> figures_;
    bool loaded_ = false;
    mutable std::set<std::string> reportedMissing_;
};

}  // namespace art
