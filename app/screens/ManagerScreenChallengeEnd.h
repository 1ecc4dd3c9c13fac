#pragma once
// The first screen after every match: won or lost, the runs, balls and wickets of the match just
// played, the winner and loser and the margin. It records the result in the win history and leads
// on to the home screen (or the tournament), or after a lost tournament match offers a retry paid
// with a rewarded video, beside a decline that does what continue does.
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class Button;
class Image;
class Node;
class Text;
}  // namespace engine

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
    engine::Node* WaitingForVideo = nullptr;  // shown in the retry box while no video is ready

    // The margin line: "By 1 Run", "By 12 Runs", "By 1 Wicket", "By 4 Wickets".
    static std::string MarginText(int m, bool runs);

    // Hides the retry box and the screen (the menu shows it when a challenge was just played).
    void Init();
    void Start() override;
    void OnContinue();
    void OnRetry();
    void OnRetryAdConfirm();
    void OnRetryRewardReceived();
    // The back key closes the retry box; the result itself waits for a choice.
    void OnBackKey();
};
