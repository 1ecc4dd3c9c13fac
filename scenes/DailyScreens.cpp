/*
 * Builds the node trees of the daily chase and records screens, and adds the records line, share
 * and replay controls to an existing result screen. Each builder places its nodes through UiBuild
 * and stores those without fixed content in the screen's manager, which is how the manager reaches
 * them later. The daily and records screens are linked with the home manager in both directions,
 * so `home` must exist before they are built. Both screens, and each control added to the result
 * screen, start hidden.
 */
#include "scenes/DailyScreens.h"

#include <string>

#include "app/screens/ManagerScreenChallengeEnd.h"
#include "app/screens/ManagerScreenDaily.h"
#include "app/screens/ManagerScreenHome.h"
#include "app/screens/ManagerScreenRecords.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "scenes/UiBuild.h"

namespace runchase {

namespace {
using B = UiBuild;
using engine::Node;
using engine::Vec2;

engine::Text* Gold(Node* parent, const std::string& name, const std::string& text, Vec2 at, float size) {
    engine::Text* t = B::Label(parent, name, text, at, size, true);
    t->color = UiBuild::kGoldText;
    return t;
}
}  // namespace

ManagerScreenDaily* BuildDaily(Node* root, ManagerScreenHome* home) {
    Node* screen = B::Place(root, "DailyScreen", {0, 0});
    auto* daily = screen->AddComponent<ManagerScreenDaily>();
    // The daily screen gets the home node to go back to, and home gets the manager it opens;
    // without either link one direction is lost.
    daily->Home = home->node();
    home->Daily = daily;
    B::Picture(screen, "Heading", "heading_daily", {0, 420}, {460, 90});
    daily->DateText = B::Label(screen, "DateText", "", {0, 352}, 22, true);

    B::Picture(screen, "ChaseBox", "box_selected", {0, 175}, {520, 280});
    daily->UserLogo = B::Picture(screen, "UserLogo", "", {-150, 235}, {120, 120});
    daily->OppLogo = B::Picture(screen, "OppLogo", "", {150, 235}, {120, 120});
    B::Picture(screen, "Vs", "vs_badge", {0, 235}, {84, 84});
    daily->UserName = B::Label(screen, "UserName", "", {-150, 155}, 19, true);
    daily->OppName = B::Label(screen, "OppName", "", {150, 155}, 19, true);
    daily->ChallengeText = Gold(screen, "ChallengeText", "", {0, 95}, 26);
    daily->SituationText = B::Label(screen, "SituationText", "", {0, 57}, 19);

    B::Picture(screen, "ResultBox", "box_stats", {0, -75}, {480, 150});
    Gold(screen, "CaptionResult", "TODAY'S RESULT", {0, -25}, 19);
    daily->ResultText = B::Label(screen, "ResultText", "", {0, -80}, 18, true);

    B::Picture(screen, "StreakBox", "box_stats", {0, -230}, {480, 140});
    // The first entry spells out std::pair so that the second one's braces can convert to the same
    // type. The x values match those of the PlayedStreak and WonStreak labels, which puts each
    // caption over its number.
    for (auto [caption, x] : {std::pair{"DAYS PLAYED", -115}, {"DAYS WON", 115}})
        Gold(screen, std::string("Caption") + caption, caption, {float(x), -190}, 19);
    Gold(screen, "CaptionStreak", "IN A ROW", {0, -283}, 15);
    daily->PlayedStreak = B::Label(screen, "PlayedStreak", "", {-115, -237}, 36, true);
    daily->WonStreak = B::Label(screen, "WonStreak", "", {115, -237}, 36, true);
    daily->PlayNote = B::Label(screen, "PlayNote", "", {0, -322}, 17);

    // The handlers capture the pointer by value, because the local variable is gone by the time a
    // button is pressed.
    B::BackAndPlay(
        screen, [daily] { daily->OnBack(); }, [daily] { daily->OnPlay(); });
    screen->SetActive(false);
    return daily;
}

ManagerScreenRecords* BuildRecords(Node* root, ManagerScreenHome* home) {
    Node* screen = B::Place(root, "RecordsScreen", {0, 0});
    auto* records = screen->AddComponent<ManagerScreenRecords>();
    records->Home = home->node();
    home->Records = records;
    B::Picture(screen, "Heading", "heading_records", {0, 420}, {460, 90});
    B::Picture(screen, "RecordsBox", "box_records", {0, 10}, {520, 690});
    // Captions and Values are both indexed by row, so they need at least kRows entries.
    for (int i = 0; i < ManagerScreenRecords::kRows; ++i) {
        // Rows step down by 74: 305, 231, 157 and so on. The back button sits at -395, which
        // limits how many rows fit.
        const float y = 305.0f - 74 * float(i);
        engine::Text* caption = Gold(screen, std::string("Caption") + std::to_string(i),
                                     ManagerScreenRecords::Captions[size_t(i)], {-235, y}, 19);
        // Captions align left at x -235 and values right at 235, so both columns keep a straight
        // outer edge whatever the text length.
        caption->align = engine::TextAlign::Left;
        engine::Text* value = B::Label(screen, std::string("Value") + std::to_string(i), "", {235, y}, 22, true);
        value->align = engine::TextAlign::Right;
        records->Values[size_t(i)] = value;
    }
    B::MakeButton(screen, "BtnBack", "btn_back", {-190, -395}, {100, 100}, [records] { records->OnBack(); });
    screen->SetActive(false);
    return records;
}

void BuildResultRecords(Node* screen, ManagerScreenChallengeEnd* end) {
    end->NewRecords = Gold(screen, "NewRecords", "", {0, -270}, 18);
    // Visibility belongs to the node, not the text, so the label is hidden through node().
    end->NewRecords->node()->SetActive(false);
    end->ShareNote = B::Label(screen, "ShareNote", "", {0, -42}, 15);
    end->ShareNote->node()->SetActive(false);
    // The manager keeps the button's node, which can be shown and hidden directly. Centred at 0
    // and 200 wide, it starts at x -100; the replay button, centred at -185 and 150 wide, ends at
    // -110, leaving a gap of 10.
    end->ShareButton =
        B::MakeButton(screen, "BtnShare", "btn_share", {0, -438}, {200, 64}, [end] { end->OnShare(); })->node();
    end->ShareButton->SetActive(false);
    // Beside the share control, clear of it and of the continue and retry buttons above.
    end->SaveReplayButton = B::MakeButton(screen, "BtnSaveReplay", "btn_save_replay", {-185, -438}, {150, 64}, [end] {
                                end->OnSaveReplay();
                            })->node();
    end->SaveReplayButton->SetActive(false);
}

}  // namespace runchase
