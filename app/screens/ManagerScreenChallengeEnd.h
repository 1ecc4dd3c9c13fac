#pragma once
// The first screen after every match: won or lost, the runs, balls and wickets of the match just
// played, the winner and loser and the margin. It records the result in the win history and leads
// on to the home screen (or the tournament), or after a lost tournament match offers a retry paid
// with a rewarded video, beside a decline that does what continue does. As it opens it also books the
// match in the player's records and announces the records it beat; after a daily chase it offers the
// result's share line for the clipboard. Where the device offers downloads (the browser) it offers
// the match's replay file as one.
#include <string>

#include "engine/scene/Component.h"

struct ResultBundle;

namespace engine {
class Button;
class Image;
class Node;
class Text;
}  // namespace engine
struct ChallengeDataBundle;

class ManagerScreenChallengeEnd : public engine::Component {
public:
    std::string WinSprite = "heading_win", LoseSprite = "heading_lose";
    engine::Image* ResultHead = nullptr;
    engine::Text* RunsMade = nullptr;
    engine::Text* BallsFaced = nullptr;
    engine::Text* Wickets = nullptr;
    engine::Image* WinnerLogo = nullptr;
    engine::Text* WinnerName = nullptr;
    engine::Image* LoserLogo = nullptr;
    engine::Text* LoserName = nullptr;
    engine::Text* MatchResult = nullptr;
    engine::Node* ContinueButton = nullptr;
    engine::Node* RetrySet = nullptr;
    engine::Node* RetryConfirmAdPopup = nullptr;
    engine::Button* BtnConfirmAd = nullptr;
    engine::Node* WaitingForVideo = nullptr;   // shown in the retry box while no video is ready
    engine::Text* NewRecords = nullptr;        // "New record: 3 sixes in a match", a line for each
    engine::Node* ShareButton = nullptr;       // shown after a daily chase
    engine::Text* ShareNote = nullptr;         // the share line, then that it was copied
    engine::Node* SaveReplayButton = nullptr;  // where the device offers downloads: the match's replay file

    static constexpr int MAX_RECORD_LINES = 2;

    // The margin line of a challenge as it ended, as a scorecard gives it. A chase: won by the
    // wickets in hand ("By 4 Wickets"), lost by the runs the defending side had to spare ("By 12
    // Runs"), or "Scores Level" when the chase ended one short. A first-innings challenge: "With 3
    // Balls To Spare" when the required score was reached, else "Short By 7 Runs". One of a kind
    // is written in the singular ("By 1 Run").
    static std::string MarginText(const ChallengeDataBundle& c, bool won);

    // Hides the retry box and the screen (the menu shows it when a challenge was just played).
    void Init();
    // Shows the result, writes it to the win history and, for a tournament match, saves it as
    // pending (booked by Continue or No thanks, dropped by a paid retry), all in one flush.
    void Start() override;
    // Books the result (tournament) or clears the challenge (quick challenge), goes on to the next
    // screen, then shows the interstitial if one is due.
    void OnContinue();
    // Opens the retry box, its watch button enabled exactly when a video is ready.
    void OnRetry();
    // While the retry box is open: enables its watch button once a video is ready.
    void Update() override;
    void OnRetryAdConfirm();
    void OnRetryRewardReceived();
    // Copies the daily chase's share line to the clipboard.
    void OnShare();
    // Hands the replay file of the match just played to the player (a download in the browser).
    void OnSaveReplay();
    // The back key closes the retry box; the result itself waits for a choice.
    void OnBackKey();

private:
    // Books the match just played in the records and shows what it beat and the share control.
    void BookRecords(const ResultBundle& r);
    // The watch button enabled (ready) or greyed with the "looking for a video" spinner.
    void ShowVideoReady(bool ready);
};
