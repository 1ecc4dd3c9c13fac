/*
 * Builds the whole menu as one tree of nodes under a single root, with the MenuController on the
 * root holding the pieces. Each builder places pictures, labels and buttons, fills the fields of
 * its screen's component and binds the buttons to that component's methods. The handlers capture
 * plain pointers, so a component has to last as long as the buttons that call it. Screens come
 * first, then the pop-ups of the whole menu, then the loading overlay, because later nodes are
 * drawn over earlier ones.
 */
#include "scenes/MenuScene.h"

#include <string>
#include <vector>

#include "app/flow/LoadingScreen.h"
#include "app/flow/MenuController.h"
#include "app/screens/LogoIconSelection.h"
#include "app/screens/MainMenuControllerNew.h"
#include "app/screens/ManagerScreenChallengeEnd.h"
#include "app/screens/ManagerScreenHome.h"
#include "app/screens/ManagerScreenQcSelect.h"
#include "app/screens/MenuPopups.h"
#include "app/screens/QC_SelectionTeams.h"
#include "app/screens/RewardAdPopUp.h"
#include "app/screens/TimingCalibration.h"
#include "app/screens/WagonWheel.h"
#include "app/ui/AutoTween.h"
#include "app/ui/BorderEmitter.h"
#include "app/ui/LoadingRotator.h"
#include "app/ui/PopupTransform.h"
#include "art/TeamLogos.h"
#include "engine/Game.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "scenes/DailyScreens.h"
#include "scenes/MatchCard.h"
#include "scenes/MenuData.h"
#include "scenes/PowerUpInventoryLayout.h"
#include "scenes/TournamentScreens.h"
#include "scenes/UiBuild.h"

namespace runchase {

namespace {

using B = UiBuild;
using engine::Node;
using engine::Vec2;

constexpr engine::Color kGoldText = UiBuild::kGoldText;

// A close button at the top right of a box of `boxSize`.
engine::Button* CloseButton(Node* content, Vec2 boxSize, std::function<void()> onClick) {
    // The button sits across the corner: for a box of 480 x 560 its centre is at {214, 256}, so
    // its 72 units reach 10 past the right edge and 12 past the top.
    return B::MakeButton(content, "BtnClose", "btn_close", {boxSize.x / 2 - 26, boxSize.y / 2 - 24}, {72, 72},
                         std::move(onClick));
}

engine::Text* BoxText(Node* content, const std::string& text, Vec2 at, float size = 20) {
    engine::Text* t = B::Label(content, "Text", text, at, size, true);
    t->color = engine::Color(0.12f, 0.14f, 0.2f, 1);
    t->outline = 0;
    return t;
}

// May be null, so the handlers that use it look it up at each press and test it first.
MenuController* Menu() { return MenuController::Instance(); }

// A small waiting indicator under a box's watch button, shown while no video is ready.
Node* WaitingForVideo(Node* content) {
    // The place is tied to the watch button of both boxes that use this: centred at y -60 and 96
    // high, it ends at -108, just above the indicator. Move them together.
    LoadingRotator* waiting = LoadingRotator::Build(content, "WaitingForVideo", "Looking for a video", {-105, -132});
    // The scale also applies to the text below, so its numbers are larger than they look: font
    // size 38 shows at about 17 and the offset of 70 at about 31.
    waiting->node()->localScale = {0.45f, 0.45f, 1};
    waiting->LoadingText->node()->localPosition = {70, 0, 0};
    waiting->LoadingText->align = engine::TextAlign::Left;
    waiting->LoadingText->color = engine::Color(0.25f, 0.28f, 0.35f, 1);
    waiting->LoadingText->outline = 0;
    waiting->LoadingText->fontSize = 38;
    return waiting->node();
}

// ---- home --------------------------------------------------------------------------------------
ManagerScreenHome* BuildHome(Node* root, const MenuData& data) {
    Node* screen = B::Place(root, "HomeScreen", {0, 0});
    auto* home = screen->AddComponent<ManagerScreenHome>();
    auto* links = screen->AddComponent<MainMenuControllerNew>();
    links->MoreGamesAddress = data.moreGamesAddress;
    links->PrivacyAddress = data.privacyAddress;
    links->RateAddress = data.rateAddressPrefix + engine::Game::Current().platform().ApplicationIdentifier();

    B::Picture(screen, "Title", "menu_title", {0, 300}, {420, 201});
    engine::Button* quick = B::MakeButton(screen, "BtnQuickChallenge", "btn_quick_challenge", {0, 130}, {380, 116},
                                          [home] { home->OnQuickChallenge(); });
    // The size is repeated by hand and has to follow the button's when that changes.
    BorderEmitter::Attach(quick->node(), {380, 116}, kGoldText, 1.12f);
    home->BtnQuickChallenge = quick;
    home->BtnTournament =
        B::MakeButton(screen, "BtnTournament", "btn_tournament", {0, 4}, {380, 116}, [home] { home->OnTournament(); });
    B::MakeButton(screen, "BtnDaily", "btn_daily", {0, -122}, {380, 116}, [home] { home->OnDaily(); });
    // This button and the next open pop-ups that belong to the whole menu, so they go to the
    // controller and not to the home screen.
    B::MakeButton(screen, "BtnInventory", "btn_inventory", {-130, -234}, {240, 86}, [] {
        if (MenuController* m = Menu()) m->OpenInventory();
    });
    // BuildMenuScene finds this button by its name to hand it to the offer pop-up, so a new name
    // has to be changed there too.
    B::MakeButton(screen, "BtnFreePowerUp", "btn_free_powerup", {130, -234}, {240, 86}, [] {
        if (MenuController* m = Menu()) m->OpenRewardAdPopUp();
    });
    engine::Button* music =
        B::MakeButton(screen, "BtnMusic", "btn_music_on", {-208, -337}, {100, 100}, [home] { home->OnSound(); });
    home->ButtonSound = music->node()->GetComponent<engine::Image>();
    B::MakeButton(screen, "BtnInfo", "btn_info", {-104, -337}, {100, 100}, [home] { home->OnInfo(); });
    B::MakeButton(screen, "BtnMoreGames", "btn_more_games", {0, -337}, {100, 100}, [links] { links->OpenMoreGames(); });
    B::MakeButton(screen, "BtnPrivacy", "btn_privacy", {104, -337}, {100, 100}, [links] { links->OpenPrivacyGames(); });
    B::MakeButton(screen, "BtnRate", "btn_rate", {208, -337}, {100, 100}, [home] { home->OnRateUs(); });
    B::MakeButton(screen, "BtnExit", "btn_exit", {215, 432}, {80, 80}, [home] { home->OpenExit(); });
    B::MakeButton(screen, "BtnRecords", "btn_records", {-215, 432}, {80, 80}, [home] { home->OnRecords(); });
    // The x values repeat those of the five round buttons above, and a moved button needs its
    // caption moved as well. Naming std::pair in the first entry lets the compiler deduce the type
    // of the bare braces after it.
    for (auto [name, x] : {std::pair{"MUSIC", -208}, {"HELP", -104}, {"GAMES", 0}, {"PRIVACY", 104}, {"RATE", 208}})
        B::Label(screen, std::string("Caption") + name, name, {float(x), -398}, 15, true);
    home->Version = B::Label(screen, "Version", std::string("Version ") + RUNCHASE_VERSION, {0, -448}, 16);
    home->Version->color = engine::Color(1, 1, 1, 0.7f);

    Node* info = B::Popup(screen, "InfoBox", "box_info", {480, 560});
    // Left-aligned text starts at its x, so -195 leaves a margin of 45 inside the box, whose left
    // edge is at -240.
    BoxText(info, data.infoText, {-195, 25}, 17)->align = engine::TextAlign::Left;
    B::MakeButton(info, "BtnOk", "btn_ok", {0, -210}, {200, 90}, [home] { home->OnInfoClose(); });
    CloseButton(info, {480, 560}, [home] { home->OnInfoClose(); });
    // Popup returns the content node to be filled; the pop-up that is opened and closed is its
    // parent, so that is what the screen keeps.
    home->InfoBox = info->Parent();

    Node* exit = B::Popup(screen, "ExitBox", "box_exit", {440, 320});
    BoxText(exit, data.exitText, {0, 30}, 22);
    B::MakeButton(exit, "BtnExitConfirm", "btn_yes", {-100, -80}, {180, 90}, [home] { home->OnExitConfirm(); });
    B::MakeButton(exit, "BtnExitBack", "btn_no", {100, -80}, {180, 90}, [home] { home->OnExitBack(); });
    home->ExitBox = exit->Parent();

    // The timing calibration: balls bowled down a strip of pitch to the crease, a swipe at each.
    B::MakeButton(screen, "BtnTiming", "btn_timing", {-95, 432}, {150, 64}, [home] { home->OnTiming(); });
    Node* timing = B::Popup(screen, "TimingBox", "box_timing", {480, 640});
    B::Picture(timing, "Pitch", "calibration_pitch", {0, 60}, {140, 340});
    auto* calibration = timing->AddComponent<TimingCalibration>();
    calibration->Top = 210;
    calibration->Crease = 60 + 170 - 278;  // the crease line of the strip's picture
    calibration->Ball = B::Picture(timing, "CalibrationBall", "ball", {0, 210}, {26, 26})->node();
    calibration->Ball->SetActive(false);
    calibration->Caption = BoxText(timing, "", {0, -165}, 20);
    calibration->Box = timing->Parent();
    B::MakeButton(timing, "BtnOk", "btn_ok", {0, -250}, {200, 90}, [calibration] { calibration->Close(); });
    CloseButton(timing, {480, 640}, [calibration] { calibration->Close(); });
    home->Timing = calibration;

    // Hidden while building, because a scene is drawn once before its components start and the
    // screen would show on that frame.
    screen->SetActive(false);
    return home;
}

// ---- quick challenge ---------------------------------------------------------------------------
// One list of team buttons in a grid of three columns centred on `centreX`.
Node* TeamGrid(Node* panelNode, const std::string& name, const std::vector<TEAM_IDS>& teams, float centreX,
               QC_SelectionTeams* panel, bool user) {
    Node* list = B::Place(panelNode, name, {centreX, 0});
    for (size_t i = 0; i < teams.size(); ++i) {
        // Fills row by row: team 4 is in column 1 of row 1, at {0, 123}. Nine teams make the three
        // rows that fit the box behind the lists, whose lower edge is at -10; a tenth would sit at
        // -41, below it.
        const Vec2 at{-82.0f + 82 * float(i % 3), 205.0f - 82 * float(i / 3)};
        // The prefix keeps the names apart when the same team stands in both lists. The id indexes
        // the name table directly, so NONE must not get this far; MenuData::Teams leaves it out.
        Node* cell =
            B::Place(list, std::string(user ? "User_" : "Opp_") + TeamData::TeamShortNameList[size_t(teams[i])], at);
        // Built before the logo so that it lies behind it. At 104 units it reaches past the
        // 82-unit grid step into the neighbouring cells.
        engine::Image* glow = B::Picture(cell, "Glow", "logo_glow", {0, 0}, {104, 104});
        engine::Image* logo = B::Picture(cell, "Logo", TeamLogos::PictureName(teams[i]), {0, 0}, {70, 70});
        auto* button = cell->AddComponent<engine::Button>();
        // Slightly less than the grid step of 82, so the touch areas of neighbours do not overlap.
        button->size = {80, 80};
        // The panel is told the place in the list and not the team id. After StartApart has turned
        // an opponent list, 0 means the team that is now in front.
        const int index = int(i);
        button->onClick = [panel, index, user] {
            if (user) panel->OnUserTeamSelect(index);
            else panel->OnOppTeamSelect(index);
        };
        auto* selection = cell->AddComponent<LogoIconSelection>();
        selection->SelectionGlow = glow->node();
        selection->LogoBtn = logo;
        selection->ThisTeam = teams[i];
    }
    return list;
}

QC_SelectionTeams* TeamPanel(Node* screen, const std::string& name, const std::vector<TEAM_IDS>& user,
                             const std::vector<TEAM_IDS>& opp) {
    Node* panelNode = B::Place(screen, name, {0, 0});
    // Added before the grids, because each team button captures the panel it reports to.
    auto* panel = panelNode->AddComponent<QC_SelectionTeams>();
    panel->userList = TeamGrid(panelNode, "UserList", user, -130, panel, true);
    panel->oppList = TeamGrid(panelNode, "OppList", opp, 130, panel, false);
    // Comes after both grids, when the lists are set and their cells are complete.
    panel->Collect();
    return panel;
}

ManagerScreenQcSelect* BuildQcSelect(Node* root, const MenuData& data) {
    Node* screen = B::Place(root, "QcSelectScreen", {0, 0});
    auto* qc = screen->AddComponent<ManagerScreenQcSelect>();
    B::Picture(screen, "Heading", "heading_qc", {0, 420}, {460, 90});

    B::TeamTabs(screen, qc);

    B::Picture(screen, "ListsBox", "box_lists", {0, 140}, {520, 300});
    engine::Text* you = B::Label(screen, "CaptionUser", "YOUR TEAM", {-130, 272}, 19, true);
    engine::Text* them = B::Label(screen, "CaptionOpp", "OPPONENT", {130, 272}, 19, true);
    you->color = them->color = kGoldText;
    // Both panels lie over the same box, one for each tab, so showing them together would put two
    // grids on top of each other.
    qc->InternationalPanel = TeamPanel(screen, "InternationalPanel", data.nationalUser, data.nationalOpp);
    qc->IPLPanel = TeamPanel(screen, "IPLPanel", data.franchiseUser, data.franchiseOpp);

    B::Picture(screen, "SelectedBox", "box_selected", {0, -135}, {520, 230});
    qc->SelectedUserLogo = B::Picture(screen, "SelectedUserLogo", "", {-150, -105}, {120, 120});
    qc->SelectedOppLogo = B::Picture(screen, "SelectedOppLogo", "", {150, -105}, {120, 120});
    B::Picture(screen, "Vs", "vs_badge", {0, -105}, {84, 84});
    qc->SelectedUserName = B::Label(screen, "SelectedUserName", "", {-150, -190}, 19, true);
    qc->SelectedOppName = B::Label(screen, "SelectedOppName", "", {150, -190}, 19, true);
    qc->ChallengeText = B::Label(screen, "ChallengeText", "", {0, -290}, 24, true);
    qc->ChallengeText->color = kGoldText;

    qc->BtnPlay = B::BackAndPlay(
        screen, [qc] { qc->OnBack(); }, [qc] { qc->OnPlay(); });
    // BackAndPlay returns only the play button, so the back button is fetched by name. It has to
    // go on being called "BtnBack" there.
    qc->BtnBack = screen->Find("BtnBack")->GetComponent<engine::Button>();
    screen->SetActive(false);
    return qc;
}

// ---- challenge end -----------------------------------------------------------------------------
// The innings at a glance: the wagon wheel between the two teams, the timing bar along the foot of
// the figures.
void BuildWagonWheel(Node* screen) {
    Node* plan = B::Picture(screen, "WagonWheel", "wagon_ground", {0, 182})->node();
    // The wheel sits on the ground picture's own node and draws on it through Plan, while the
    // timing bar hangs from the screen and so uses screen coordinates. At y -216 it falls inside
    // the figures' box, which ends at -235.
    auto* wheel = plan->AddComponent<WagonWheel>();
    wheel->Plan = plan;
    wheel->TimingBar = B::Place(screen, "TimingSpread", {0, -216});
    wheel->barWidth = 400;
    wheel->barHeight = 16;
}

ManagerScreenChallengeEnd* BuildChallengeEnd(Node* root, const MenuData& data) {
    Node* screen = B::Place(root, "ChallengeEndScreen", {0, 0});
    auto* end = screen->AddComponent<ManagerScreenChallengeEnd>();
    end->ResultHead = B::Picture(screen, "ResultHead", "heading_win", {0, 370});

    B::Picture(screen, "TeamsBox", "box_selected", {0, 170}, {520, 250});
    for (auto [caption, x] : {std::pair{"WINNER", -130}, {"LOSER", 130}})
        B::Label(screen, std::string("Caption") + caption, caption, {float(x), 262}, 19, true)->color = kGoldText;
    end->WinnerLogo = B::Picture(screen, "WinnerLogo", "", {-130, 180}, {120, 120});
    end->LoserLogo = B::Picture(screen, "LoserLogo", "", {130, 180}, {120, 120});
    end->WinnerName = B::Label(screen, "WinnerName", "", {-130, 90}, 19, true);
    end->LoserName = B::Label(screen, "LoserName", "", {130, 90}, 19, true);
    end->MatchResult = B::Label(screen, "MatchResult", "", {0, 0}, 34, true);

    B::Picture(screen, "StatsBox", "box_stats", {0, -150}, {480, 170});
    const char* captions[] = {"RUNS", "BALLS", "WICKETS"};
    // Addresses of the screen's fields, so that one loop can fill all three. The order has to
    // match the captions, or a figure would appear under the wrong heading.
    engine::Text** values[] = {&end->RunsMade, &end->BallsFaced, &end->Wickets};
    for (int i = 0; i < 3; ++i) {
        const float x = -160.0f + 160 * i;
        B::Label(screen, std::string("Caption") + captions[i], captions[i], {x, -100}, 19, true)->color = kGoldText;
        *values[i] = B::Label(screen, std::string(captions[i]) + "Value", "", {x, -170}, 48, true);
    }
    // The loop named these nodes after their captions, such as "RUNSValue"; from here on they
    // carry the names of their fields.
    end->RunsMade->node()->name = "RunsMade";
    end->BallsFaced->node()->name = "BallsFaced";
    end->Wickets->node()->name = "Wickets";
    BuildWagonWheel(screen);

    end->ContinueButton = B::MakeButton(screen, "BtnContinue", "btn_continue", {0, -345}, {260, 96}, [end] {
                              end->OnContinue();
                          })->node();
    AutoTween::Attach(end->ContinueButton, 1.0f, 1.06f, 0.08f);
    // Takes the same place as the continue button: the pair spans -230 to 230 and would cover its
    // -130 to 130, so only one of the two can be on show at a time.
    Node* retrySet = B::Place(screen, "RetrySet", {0, -345});
    B::MakeButton(retrySet, "BtnRetry", "btn_retry", {-120, 0}, {220, 96}, [end] { end->OnRetry(); });
    // Declining the retry goes on exactly as the continue button does.
    B::MakeButton(retrySet, "BtnDecline", "btn_decline", {120, 0}, {220, 96}, [end] { end->OnContinue(); });
    end->RetrySet = retrySet;
    BuildResultRecords(screen, end);

    Node* retry = B::Popup(screen, "RetryConfirmAdPopup", "box_retry", {460, 380});
    BoxText(retry, data.retryText, {0, 40}, 21);
    end->BtnConfirmAd =
        B::MakeButton(retry, "BtnConfirmAd", "btn_watch", {0, -60}, {260, 96}, [end] { end->OnRetryAdConfirm(); });
    end->WaitingForVideo = WaitingForVideo(retry);
    Node* retryPopup = retry->Parent();
    // Closing only puts the pop-up away; the result screen is not told, and its retry buttons stay
    // as they were.
    CloseButton(retry, {460, 380}, [retryPopup] { MenuPopups::Close(retryPopup); });
    end->RetryConfirmAdPopup = retryPopup;
    // Comes last, when the screen's fields, the wagon wheel and the retry pop-up are all in place.
    end->Init();
    return end;
}

// ---- pop-ups of the whole menu -----------------------------------------------------------------
void BuildPopups(Node* root, const MenuData& data, MenuController* menu, Node* freeButton) {
    // The inventory, one row per kind, and the pop-up that announces a pack its rows earn.
    PowerUpInventoryLayout::Parts inventory = PowerUpInventoryLayout::Build(root);
    menu->PW_Inventory = inventory.inventory->node();
    menu->RewardResult = inventory.rewardResult;

    Node* offer = B::Popup(root, "RewardAdPopUp", "box_offer", {460, 400});
    // The component goes on the pop-up's outer node, not on the content that holds its text and
    // buttons.
    auto* reward = offer->Parent()->AddComponent<RewardAdPopUp>();
    reward->TextContent = BoxText(offer, data.offerText, {0, 50}, 21);
    reward->BtnShowAd =
        B::MakeButton(offer, "BtnShowAd", "btn_watch", {0, -60}, {260, 96}, [reward] { reward->OnShowAd(); });
    reward->WaitingForVideo = WaitingForVideo(offer);
    // The home screen's button that opens this offer, passed in because it lies outside the
    // pop-up's own tree.
    reward->BtnShowPop = freeButton;
    Node* offerPopup = offer->Parent();
    // The offer is told first and only then is the pop-up closed, unlike the retry box, whose
    // button just closes it.
    CloseButton(offer, {460, 400}, [reward, offerPopup] {
        reward->OnClose();
        MenuPopups::Close(offerPopup);
    });
    menu->RewardAdPop = reward;

    // The free power-up of the offer: its icon and its name on a small panel.
    Node* result = B::Popup(root, "RewardPanel", "box_reward", {400, 340});
    BoxText(result, data.rewardText, {0, 82}, 21);
    // The icon and the name are handed to the controller, since the power-up to show is not known
    // while the menu is built.
    menu->RewardResultIcon = B::Picture(result, "RewardResultIcon", "empty_slot", {0, 18}, {86, 86});
    menu->RewardResultName = B::Label(result, "RewardResultName", "", {0, -42}, 22, true);
    menu->RewardResultName->color = B::kGoldText;
    Node* resultPopup = result->Parent();
    B::MakeButton(result, "BtnOk", "btn_ok", {0, -100}, {200, 90}, [resultPopup] { MenuPopups::Close(resultPopup); });
    menu->RewardPanel = resultPopup;
}

LoadingScreen* BuildLoadingOverlay(Node* root) {
    Node* overlay = B::Place(root, "LoadingOverlay", {0, 0});
    engine::Image* dim = B::Picture(overlay, "Backdrop", "menu_bg", {0, 0}, {540, 960});
    // The picture covers the whole canvas and catches touches, so the menu below cannot be pressed
    // while the overlay is up.
    dim->raycastTarget = true;
    engine::Image* veil = B::Picture(overlay, "Veil", "ui_white", {0, 0}, {540, 960});
    // Black at 0.45 leaves the backdrop at 55 percent of its brightness. The card, spinner and
    // text are built later and stay undimmed.
    veil->color = engine::Color(0, 0, 0, 0.45f);
    auto* loading = overlay->AddComponent<LoadingScreen>();
    loading->LoadingDone = false;
    // Needs the loading component, so it follows AddComponent; its place before the spinner keeps
    // the spinner on top.
    BuildMatchCard(overlay, loading, false);
    loading->LoadingCircle = B::Picture(overlay, "LoadingCircle", "loading_spinner", {0, -320}, {90, 90});
    loading->LoadingText = B::Label(overlay, "LoadingText", "LOADING", {0, -400}, 30, true);
    overlay->SetActive(false);
    return loading;
}

}  // namespace

void BuildMenuScene(Node* root) {
    // Read before any node is made, so a damaged file stops the build with nothing half done. The
    // data lasts only for this call, and the builders must copy what a screen needs later.
    const MenuData data = MenuData::Load();
    // Created before the screens so that each builder's result can be stored in it straight away.
    auto* menu = root->AddComponent<MenuController>();
    B::Picture(root, "Backdrop", "menu_bg", {0, 0}, {540, 960});

    menu->HomeScreen = BuildHome(root, data);
    menu->QuickChallenge = BuildQcSelect(root, data);
    menu->TournamentSelect = BuildTournamentSelect(root);
    menu->TournamentDetail = BuildTournamentDetails(root);
    menu->ChallengeResult = BuildChallengeEnd(root, data);
    // The daily and records screens are given the home screen, so it has to be built before them.
    BuildDaily(root, menu->HomeScreen);
    BuildRecords(root, menu->HomeScreen);
    BuildPopups(root, data, menu, menu->HomeScreen->node()->Find("BtnFreePowerUp"));
    // Built last so that it covers the screens and the pop-ups alike.
    menu->LoadingTimeInfo = BuildLoadingOverlay(root);
}

}  // namespace runchase
