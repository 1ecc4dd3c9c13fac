#pragma once
// The quick-challenge screen: a national and a franchise tab, each with the two team lists; the
// chosen teams' logos and names and the challenge that will be played, made anew at every change.
#include "engine/scene/Component.h"

namespace engine {
class Button;
class Image;
class Node;
class Text;
}  // namespace engine
class QC_SelectionTeams;

class ManagerScreenQcSelect : public engine::Component {
public:
    static constexpr double ACTION_DELAY = 1.0;

    engine::Node* InternationalHeadActive = nullptr;
    engine::Node* InternationalHeadBtn = nullptr;
    QC_SelectionTeams* InternationalPanel = nullptr;
    engine::Node* IPLHeadActive = nullptr;
    engine::Node* IPLHeadBtn = nullptr;
    QC_SelectionTeams* IPLPanel = nullptr;
    engine::Image* SelectedUserLogo = nullptr;
    engine::Image* SelectedOppLogo = nullptr;
    engine::Text* SelectedUserName = nullptr;
    engine::Text* SelectedOppName = nullptr;
    engine::Text* ChallengeText = nullptr;
    engine::Button* BtnBack = nullptr;  // held pressed while its action waits
    engine::Button* BtnPlay = nullptr;

    void Start() override;
    void OnIPLHead();
    void OnInternationalHead();
    void OnBack();
    void OnPlay();
    void DelayOnBack();
    void DelayOnPlay();
    // Shows the selections of the panel shown and makes the quick challenge for them.
    void SelectChallengeUser();

private:
    void ShowTab(bool national);
    // The tapped action acts: the press is let go.
    void ReleasePress();
    bool actionPending_ = false;  // back or play was tapped and waits for its delay
};
