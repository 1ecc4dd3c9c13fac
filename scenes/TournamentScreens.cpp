/*
 * Builds the two tournament screens, team choice and tournament status, as node trees whose parts
 * are handed to a manager component on the screen's root node. Buttons do nothing themselves but
 * call that manager or, for a team's logo, the panel of its league. Texts and pictures that depend
 * on the tournament are created blank and reached through pointers stored in the manager, its
 * panels and their rows. Components that collect or initialise their parts do so after those parts
 * exist, and both screens are returned inactive.
 */
#include "scenes/TournamentScreens.h"

#include <string>
#include <vector>

#include "app/screens/FinalsRow.h"
#include "app/screens/LogoIconSelection.h"
#include "app/screens/ManagerScreenTDetails.h"
#include "app/screens/ManagerScreenTSelect.h"
#include "app/screens/TeamStandingRow.h"
#include "app/screens/TournamentFinalsPanel.h"
#include "app/screens/TournamentStandingPanel.h"
#include "app/screens/TournamentTeamSelect.h"
#include "art/TeamLogos.h"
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

constexpr engine::Color kGoldText = UiBuild::kGoldText;
const engine::Color kHeaderText(0.10f, 0.12f, 0.22f, 1);
constexpr const char* kResetText = "Start this season again?\nThe table and the knock-outs\nare cleared.";

engine::Text* Caption(Node* parent, const std::string& name, const std::string& text, Vec2 at, float size = 17) {
    engine::Text* t = B::Label(parent, name, text, at, size, true);
    t->color = kGoldText;
    return t;
}

// ---- team choice -------------------------------------------------------------------------------
// The eight teams of one league in identifier order, four to a row.
TournamentTeamSelect* TeamList(Node* screen, const std::string& name, int firstTeam) {
    Node* panelNode = B::Place(screen, name, {0, 0});
    auto* panel = panelNode->AddComponent<TournamentTeamSelect>();
    Node* list = B::Place(panelNode, "UserList", {0, 0});
    for (int i = 0; i < 8; ++i) {
        // The list covers eight consecutive identifiers from firstTeam, so the teams of a league
        // must stay together in TEAM_IDS.
        const TEAM_IDS team = TEAM_IDS(firstTeam + i);
        const std::string& shortName = TeamData::TeamShortNameList[size_t(team)];
        // Four cells to a row, 124 apart, with rows 132 apart. For i = 5 the column is 1 and the
        // row is 1, giving x -186 + 124 = -62 and y 222 - 132 = 90.
        Node* cell = B::Place(list, "User_" + shortName, {-186.0f + 124 * float(i % 4), 222.0f - 132 * float(i / 4)});
        // Made before the logo and larger than it, 120 against 86, so that it shows as a rim
        // around it.
        engine::Image* glow = B::Picture(cell, "Glow", "logo_glow", {0, 0}, {120, 120});
        engine::Image* logo = B::Picture(cell, "Logo", TeamLogos::PictureName(team), {0, 0}, {86, 86});
        B::Label(cell, "ShortName", shortName, {0, -58}, 16, true);
        auto* button = cell->AddComponent<engine::Button>();
        button->size = {100, 100};
        // Passes the position in this list, 0 to 7, not the team identifier. The order of the
        // cells under UserList therefore has to stay the order of the identifiers.
        button->onClick = [panel, i] { panel->OnUserTeamSelect(i); };
        auto* selection = cell->AddComponent<LogoIconSelection>();
        selection->SelectionGlow = glow->node();
        selection->LogoBtn = logo;
        selection->ThisTeam = team;
    }
    panel->userList = list;
    // Must follow the loop and the assignment of userList, so that all eight cells are there to be
    // collected.
    panel->Collect();
    return panel;
}

// A strength bar: its caption and figure above, the track and the fill amount below.
engine::Image* StrengthBar(Node* screen, const std::string& name, const std::string& caption, const std::string& fill,
                           float y) {
    Caption(screen, "Caption" + name, caption, {-30, y}, 17)->align = engine::TextAlign::Left;
    B::Picture(screen, name + "Track", "bar_track", {95, y - 28}, {240, 26});
    // Placed after the track at the same spot and size, so the fill covers it. The caller keeps
    // this image as the bar; the track needs no pointer.
    return B::Picture(screen, name, fill, {95, y - 28}, {240, 26});
}

}  // namespace

// Both league lists are built at the same place in one box, and the manager holds a pointer to
// each. The lower box shows the chosen team through the logo, name and two bars stored here.
ManagerScreenTSelect* BuildTournamentSelect(Node* root) {
    Node* screen = B::Place(root, "TournamentSelectScreen", {0, 0});
    auto* select = screen->AddComponent<ManagerScreenTSelect>();
    B::Picture(screen, "Heading", "heading_tournament", {0, 420}, {460, 90});

    B::TeamTabs(screen, select);

    B::Picture(screen, "ListsBox", "box_lists", {0, 140}, {520, 330});
    Caption(screen, "CaptionTeams", "CHOOSE YOUR TEAM", {0, 284}, 19);
    select->InternationalPanel = TeamList(screen, "InternationalPanel", int(TEAM_IDS::INDIA));
    select->IPLPanel = TeamList(screen, "IPLPanel", int(TEAM_IDS::KKR));

    B::Picture(screen, "SelectedBox", "box_selected", {0, -145}, {520, 250});
    select->SelectedUserLogo = B::Picture(screen, "SelectedUserLogo", "", {-165, -145}, {140, 140});
    select->SelectedUserName = B::Label(screen, "SelectedUserName", "", {95, -62}, 25, true);
    select->BarBat = StrengthBar(screen, "BarBat", "BATTING", "bar_bat", -105);
    select->BarBowl = StrengthBar(screen, "BarBowl", "BOWLING", "bar_bowl", -175);

    B::BackAndPlay(
        screen, [select] { select->OnBack(); }, [select] { select->OnPlay(); });
    // Deactivated only after the whole tree is built; whoever opens the screen has to activate it.
    screen->SetActive(false);
    return select;
}

namespace {

// The league table: a header and eight rows, best first; every other row on a band.
TournamentStandingPanel* StandingPanel(Node* screen) {
    // The panel sits at the screen's origin, so the positions below are screen positions. They
    // must stay within the table box, which spans y -75 to 305.
    Node* panelNode = B::Place(screen, "PointTable", {0, 0});
    auto* panel = panelNode->AddComponent<TournamentStandingPanel>();
    // The run rate is right-aligned on the row's inner edge, so a long one such as -0.39 stays on it.
    const float columns[] = {50, 90, 130, 174, 240};
    const engine::TextAlign aligns[] = {engine::TextAlign::Center, engine::TextAlign::Center, engine::TextAlign::Center,
                                        engine::TextAlign::Center, engine::TextAlign::Right};
    const char* heads[] = {"P", "W", "L", "PTS", "RR"};
    B::Picture(panelNode, "HeadStrip", "table_header", {0, 270}, {496, 40});
    // Adds one heading in the strip at y 270. Headings and cells take x and alignment from the
    // same arrays, which keeps them lined up.
    auto head = [&](const std::string& name, const std::string& text, float x, engine::TextAlign align) {
        engine::Text* t = B::Label(panelNode, "Head" + name, text, {x, 270}, 17, true);
        t->color = kHeaderText;
        t->outline = 0;
        t->align = align;
    };
    head("Rank", "#", -230, engine::TextAlign::Center);
    head("Team", "TEAM", -208, engine::TextAlign::Left);
    for (int c = 0; c < 5; ++c) head(heads[c], heads[c], columns[c], aligns[c]);
    for (int i = 0; i < 8; ++i) {
        // Rows are 38 apart: the first is at y 226 and the eighth at 226 - 266 = -40, still inside
        // the box.
        const float y = 226.0f - 38 * float(i);
        Node* rowNode = B::Place(panelNode, "Row" + std::to_string(i), {0, y});
        // Gives a band to rows 1, 3, 5 and 7, counted from 0. It is made before the user's band
        // and the labels so that it lies beneath them.
        if (i % 2 == 1) B::Picture(rowNode, "Band", "row_band", {0, 0}, {500, 34});
        auto* row = rowNode->AddComponent<TeamStandingRow>();
        row->Highlight = B::Picture(rowNode, "UserBand", "row_band_user", {0, 0}, {500, 34});
        // Starts hidden in every row, because which row belongs to the user is not known while
        // building.
        row->Highlight->node()->SetActive(false);
        // The rank is fixed text that belongs to the position, so no pointer is kept. Teams move
        // between rows by having the other cells refilled.
        B::Label(rowNode, "Rank", std::to_string(i + 1), {-230, 0}, 18, true)->color = kGoldText;
        row->TeamName = B::Label(rowNode, "TeamName", "", {-208, 0}, 18, true);
        row->TeamName->align = engine::TextAlign::Left;
        // Addresses of the row's own pointers, so one loop can create each label and store it.
        // This array, the names, the columns and the alignments must keep the same order; c = 3 is
        // the points cell in all of them.
        engine::Text** cells[] = {&row->MatchPlayed, &row->MatchWon, &row->MatchLost, &row->TotalPoint, &row->RunRate};
        const char* names[] = {"MatchPlayed", "MatchWon", "MatchLost", "TotalPoint", "RunRate"};
        for (int c = 0; c < 5; ++c) {
            *cells[c] = B::Label(rowNode, names[c], "", {columns[c], 0}, 18, c == 3);
            (*cells[c])->align = aligns[c];
        }
        row->TotalPoint->color = kGoldText;
        // Added from top to bottom, so pointRow[0] is the row labelled 1.
        panel->pointRow.push_back(row);
    }
    return panel;
}

// The bracket: the four knock-out matches, one card each.
TournamentFinalsPanel* FinalsPanel(Node* screen) {
    Node* panelNode = B::Place(screen, "KnockOutTable", {0, 0});
    auto* panel = panelNode->AddComponent<TournamentFinalsPanel>();
    const char* stages[] = {"QUALIFIER\n1", "ELIMINATOR", "QUALIFIER\n2", "FINAL"};
    const char* names[] = {"Qualifier1", "Eliminator", "Qualifier2", "Final"};
    for (int i = 0; i < 4; ++i) {
        // Cards are 90 apart and 84 high, which leaves a gap of 6. Their centres run from y 245 to
        // 245 - 270 = -25, inside the same box as the league table.
        Node* card = B::Place(panelNode, names[i], {0, 245.0f - 90 * float(i)});
        B::Picture(card, "Card", "ko_card", {0, 0}, {500, 84});
        Caption(card, "Stage", stages[i], {-186, 0}, 15);
        auto* row = card->AddComponent<FinalsRow>();
        row->Team1Logo = B::Picture(card, "Team1Logo", "", {-32, 12}, {50, 50});
        row->Team2Logo = B::Picture(card, "Team2Logo", "", {164, 12}, {50, 50});
        row->Team1Name = B::Label(card, "Team1Name", "", {-32, -26}, 14, true);
        row->Team2Name = B::Label(card, "Team2Name", "", {164, -26}, 14, true);
        B::Label(card, "Vs", "VS", {60, 12}, 20, true)->color = kGoldText;
        // Called once both logos and both names are assigned, and before the panel gets the row.
        row->Init();
        // The order is first qualifier, eliminator, second qualifier, final; an index into
        // DisplayRows stands for that stage.
        panel->DisplayRows.push_back(row);
    }
    return panel;
}

}  // namespace

// Several parts share the same space here: the two pictures of each tab, the two tables, and the
// next match with the tournament's end. The manager receives a node or panel for each so that it
// can switch between them.
ManagerScreenTDetails* BuildTournamentDetails(Node* root) {
    Node* screen = B::Place(root, "TournamentStatusScreen", {0, 0});
    auto* details = screen->AddComponent<ManagerScreenTDetails>();
    B::Picture(screen, "Heading", "heading_tournament", {0, 420}, {460, 90});

    // The active picture and the button lie at the same place with the same size, so swapping them
    // does not shift the tab. The picture has no click handler.
    details->PointsActive = B::Picture(screen, "TabTableActive", "tab_table_active", {-128, 345}, {250, 76})->node();
    details->PointsBtn =
        B::MakeButton(
            screen, "TabTable", "tab_table", {-128, 345}, {250, 76}, [details] { details->OnPointTable(); }, Click::Tab)
            ->node();
    details->KOStageActive =
        B::Picture(screen, "TabKnockOutsActive", "tab_knockouts_active", {128, 345}, {250, 76})->node();
    details->KOStageBtn = B::MakeButton(
                              screen, "TabKnockOuts", "tab_knockouts", {128, 345}, {250, 76},
                              [details] { details->OnKOState(); }, Click::Tab)
                              ->node();

    B::Picture(screen, "TableBox", "box_table", {0, 115}, {520, 380});
    details->PointTable = StandingPanel(screen);
    // Overlaps the league table completely, so only one of the two should be visible at a time.
    details->KnockOutTable = FinalsPanel(screen);

    B::Picture(screen, "MatchBox", "box_selected", {0, -195}, {520, 220});
    // Groups everything about the coming match under one node, so it can be shown or hidden in a
    // single step.
    Node* next = B::Place(screen, "NextMatchInfo", {0, 0});
    Caption(next, "CaptionNext", "NEXT MATCH", {0, -104}, 19);
    details->UserTeamLogo = B::Picture(next, "UserTeamLogo", "", {-150, -160}, {90, 90});
    details->OppTeamLogo = B::Picture(next, "OppTeamLogo", "", {150, -160}, {90, 90});
    B::Picture(next, "Vs", "vs_badge", {0, -160}, {70, 70});
    details->UserTeamName = B::Label(next, "UserTeamName", "", {-150, -222}, 18, true);
    details->OppTeamName = B::Label(next, "OppTeamName", "", {150, -222}, 18, true);
    details->ChallengeString = B::Label(next, "ChallengeString", "", {0, -268}, 21, true);
    details->ChallengeString->color = kGoldText;
    details->NextMatchInfo = next;

    // The counterpart of NextMatchInfo in the same box, for a finished tournament: trophy, winner
    // and how the user finished.
    Node* done = B::Place(screen, "TournamentComplete", {0, 0});
    B::Picture(done, "Trophy", "trophy", {-190, -178}, {96, 112});
    details->WinnerTeamLogo = B::Picture(done, "WinnerTeamLogo", "", {-88, -172}, {90, 90});
    Caption(done, "CaptionWinner", "CHAMPIONS", {112, -130}, 20);
    details->WinnerTeamName = B::Label(done, "WinnerTeamName", "", {112, -172}, 21, true);
    details->UserFinishState = B::Label(done, "UserFinishState", "", {0, -262}, 19, true);
    details->UserFinishState->color = kGoldText;
    details->TournamentComplete = done;

    engine::Button* play = B::BackAndPlay(
        screen, [details] { details->OnBack(); }, [details] { details->OnPlay(); });
    // The manager keeps the nodes of the play and reset buttons rather than the buttons, which
    // lets it show and hide them whole.
    details->BtnEnter = play->node();
    details->BtnReset = B::MakeButton(screen, "BtnReset", "btn_reset", {70, -395}, {260, 96}, [details] {
                            details->OnReset();
                        })->node();

    // Built after the rest of the screen's parts so that it comes on top of them. Popup returns
    // the inner box, and the text and buttons are placed relative to that.
    Node* box = B::Popup(screen, "ResetConfirmation", "box_reset", {460, 360});
    engine::Text* ask = B::Label(box, "Text", kResetText, {0, 40}, 21, true);
    ask->color = engine::Color(0.12f, 0.14f, 0.2f, 1);
    ask->outline = 0;
    // Yes and No call separate methods; the reset button itself calls OnReset, so the clearing is
    // left to the confirmation.
    B::MakeButton(box, "BtnResetConfirm", "btn_yes", {-100, -90}, {180, 90}, [details] { details->OnResetConfirm(); });
    B::MakeButton(box, "BtnResetCancel", "btn_no", {100, -90}, {180, 90}, [details] { details->OnResetCancel(); });
    // Stores the box's parent, the pop-up's outer node, so that switching it takes along
    // everything the pop-up consists of, not just the box.
    details->ResetConfirmation = box->Parent();

    // Has to stay after all the assignments above, since the manager has its full set of parts
    // only from here on, and before the screen is deactivated.
    details->Init();
    screen->SetActive(false);
    return details;
}

}  // namespace runchase
