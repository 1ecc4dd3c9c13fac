#pragma once
#include <cstdint>

#include "match/MatchSounds.h"

// Decides whether a commentary line may be spoken and picks one of the recorded lines for a kind of
// event. Lines play on the sound player's one-shot pool. A process-wide single instance that reads
// its switch from the preference store once, when it is created.
class Commentry {
public:
    // The kind of event a line is spoken for.
    using COMMENTRY_ID = ::COMMENTRY_ID;

    static constexpr const char* SAVE_DATA_COMMENTRY = "commentry_state";

    Commentry();
    static Commentry* GetInstance();

    // Speaks a random line of this kind, unless the music switch or the commentary switch is off.
    void PlayCommentry(COMMENTRY_ID type);
    // Switches commentary on or off and stores it at once.
    void SetEnableCommentry(bool state);
    bool CommentryEnable() const { return isCommentryEnable; }

private:
    bool isCommentryEnable = true;
};
