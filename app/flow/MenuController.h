#pragma once
// The menu scene's switchboard: shows one of its five screens at a time, owns the menu-level pop-ups
// (power-up inventory, free power-up offer, reward panel), shows the loading overlay and asks for the
// match scene, and receives the rewards of watched videos. Exactly one exists while the menu scene
// is loaded; Instance() is null at any other time.
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/sched/Sequence.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine
class ManagerScreenHome;
class ManagerScreenQcSelect;
class ManagerScreenChallengeEnd;
class ManagerScreenTSelect;
class ManagerScreenTDetails;
class LoadingScreen;
class RewardAdPopUp;
class RewardResultPopup;

// The menu's screens. The values are part of the game's vocabulary and must not change.
enum class MENU_STATE : int32_t {
    HOME = 0,
    QC_SELECT = 1,
    TOURNAMENT_SELECT = 2,
    TOURNAMENT_STATUS = 3,
    CHALLENGE_END = 4,
};
// "HOME", "QC_SELECT", ...; "" for a value outside the list.
const char* MenuStateName(MENU_STATE state);

class MenuController : public engine::Component {
public:
    static constexpr const char* FIRST_INTRO_KEY = "first_power_up_intro";

    // The controller of the loaded menu scene, or nullptr.
    static MenuController* Instance();

    MENU_STATE CurrentMenu = MENU_STATE::HOME;
    ManagerScreenHome* HomeScreen = nullptr;
    ManagerScreenQcSelect* QuickChallenge = nullptr;
    ManagerScreenTSelect* TournamentSelect = nullptr;
    ManagerScreenTDetails* TournamentDetail = nullptr;
    ManagerScreenChallengeEnd* ChallengeResult = nullptr;
    LoadingScreen* LoadingTimeInfo = nullptr;
    engine::Node* PW_Inventory = nullptr;       // pop-up: one row per power-up kind
    RewardAdPopUp* RewardAdPop = nullptr;       // pop-up
    RewardResultPopup* RewardResult = nullptr;  // announces a pack earned in the inventory
    engine::Node* RewardPanel = nullptr;        // the small reward panel (pop-up) holding RewardResultIcon
    engine::Image* RewardResultIcon = nullptr;
    engine::Text* RewardResultName = nullptr;  // the name of the power-up granted by the offer
    engine::Node* currentScreen = nullptr;

    void Awake() override;
    void Start() override;
    void ReadInput() override;
    void OnDestroy() override;

    // Hides the screen shown and shows the one for `next`; the tournament status screen is rebuilt
    // from the season first.
    void ChangeScreen(MENU_STATE next);
    // Shows the loading overlay and asks for the match scene (the current challenge is set).
    void InitiateLoadingGame();
    // Loads `sceneName` asynchronously; ends when the load is done (or with this scene).
    engine::Sequence StartAsyncLoad(std::string sceneName);
    void StartIngameLoad(const std::string& sceneName);
    void OpenInventory();
    void OpenRewardAdPopUp();
    // A rewarded video was watched to its end: `pwUp` for the free power-up offer, else the retry.
    void RewardPowerUpReceived(bool pwUp);

    // One of the menu-level pop-ups is open.
    bool PopupOpen() const;
    // The back key: closes the top pop-up, else acts on the screen shown.
    void OnBackKey();

private:
    // The shown panel of RewardResult (its success panel), or nullptr.
    engine::Node* RewardResultPanel() const;
    void ShowScreen(MENU_STATE state, engine::Node* screen);
    engine::Node* ScreenNode(MENU_STATE state) const;
};
