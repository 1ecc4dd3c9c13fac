#pragma once
// The instant replay of the last ball: a per-tick recording of what the field shows from the release
// to the end of the ball (the ball, every figure's place and pose, the camera), played again over the
// live scene at normal speed, slowing to a quarter around the contact and around the moment the
// result came (the boundary, the stumps, the catch, the run-out). It plays by itself after a four, a
// six or a wicket (once a ball, unless switched off), or when the result banner's Replay button is
// pressed; a tap skips it. It books nothing: the match is held while it plays and put back as it was.
//
// The recording keeps, per tick, only the objects that changed since the tick before (some 20 to
// 40 KB a ball), in buffers sized once for the usual ball, so recording allocates nothing in play.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Node;
class Image;
class Text;
}  // namespace engine
class GamePlayController;
class BallResult;

class InstantReplay : public engine::ComponentOf<InstantReplay> {
public:
    // The saved switch for automatic replays: 1 on (the default), 0 off.
    static constexpr const char* PREF_AUTO = "auto_replay_state";
    static bool AutoReplaysOn();
    static void SetAutoReplays(bool on);

    static constexpr int kMaxTicks = 900;  // 18 s from the release: longer balls keep their start
    static constexpr int kSlowTicks = 20;  // a quarter speed within 0.4 s of a key moment
    static constexpr int kTailTicks = 50;  // the clip goes on 1 s after the result came
    static constexpr float kSlowSpeed = 0.25f;

    uint8_t UsedHooks() const override { return kUsesUpdate | kUsesFixedUpdate; }

    // Scene references, set by the scene.
    GamePlayController* Controller = nullptr;
    BallResult* Result = nullptr;
    engine::Node* Field = nullptr;            // the field picture: the camera, parent of every figure
    engine::Node* Overlay = nullptr;          // tap-to-skip area with the tag and the timing badge
    engine::Image* TimingBadge = nullptr;     // the contact's timing class, shown at the contact
    engine::Node* ReplayButton = nullptr;     // on the result banner
    engine::Text* AutoToggleLabel = nullptr;  // the pause menu's switch

    // Collects the field's objects to record (call once the scene is built).
    void Track();
    // The result display has ended: plays the replay first when one is due, then calls `then`.
    void OnResultDisplayEnd(std::function<void()> then);
    // The Replay button.
    void Request();
    // A tap during the replay.
    void Skip();
    // The pause menu's switch of automatic replays (saved at once).
    void ToggleAuto();
    bool Playing() const { return playing_; }
    // The recorded clip: ticks from the release, and where the contact and the result fall in it
    // (-1 when they did not come).
    int ClipTicks() const { return int(tickStart_.size()); }
    int ContactTick() const { return contactTick_; }
    int ResultTick() const { return resultTick_; }
    // The tick of the clip being shown (fractional in slow motion).
    float Cursor() const { return cursor_; }

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;

private:
    // One object as a tick shows it.
    struct Pose {
        bool active = false;
        int16_t frame = -1;  // the flip-book frame shown (-1: none or not a flip-book)
        engine::Vec3 position;
        float scaleX = 0, scaleY = 0;
        bool operator==(const Pose&) const = default;
    };
    struct Change {
        uint16_t node = 0;
        Pose pose;
    };

    engine::Sequence EveryTick();
    void RecordTick();
    void BeginClip();
    Pose Read(size_t i) const;
    void Apply(size_t i, const Pose& p);
    void ApplyTick(int tick);
    void Play(bool automatic);
    void PlayTick();
    void Finish(bool skipped);
    bool AutoDue() const;

    std::vector<engine::Node*> nodes_;
    std::vector<bool> flipBook_;
    std::vector<Pose> last_;   // as last recorded
    std::vector<Pose> saved_;  // the live scene while a replay plays
    std::vector<Change> changes_;
    std::vector<uint32_t> tickStart_;  // first change of each tick
    std::vector<engine::Node*> hiddenTrail_;
    bool recording_ = false;
    int recordedDelivery_ = 0;
    int contactTick_ = -1;
    int resultTick_ = -1;
    int resultScore_ = 0;
    int resultOut_ = 3;
    std::string contactTiming_;
    bool autoOn_ = true;
    bool playedThisBall_ = false;
    bool playing_ = false;
    bool wasPaused_ = false;
    float cursor_ = 0;
    int shownTick_ = -1;
    std::function<void()> pendingEnd_;
};
