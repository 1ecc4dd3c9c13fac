// The tournament screens played through touches: choosing a team, the status screen before and
// after a match, the knock-out tab, a finished season and its reset behind a confirmation, the
// remembered team, and the table's figures.
#include <gtest/gtest.h>

#include "app/screens/FinalsRow.h"
#include "app/screens/LogoIconSelection.h"
#include "app/screens/ManagerScreenTDetails.h"
#include "app/screens/ManagerScreenTSelect.h"
#include "app/screens/TeamStandingRow.h"
#include "app/screens/TournamentStandingPanel.h"
#include "app/screens/TournamentTeamSelect.h"
#include "engine/ads/HouseAdService.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/Image.h"
#include "engine/scene/Text.h"
#include "match/GamePlayController.h"
#include "progression/ChallengeManager.h"
#include "progression/IPLTournament.h"
#include "tests/MenuTestScene.h"

namespace {

class TournamentScreensTest : public MenuTestScene {
protected:
    TournamentScreensTest() { game.prefs().SetInt(MenuController::FIRST_INTRO_KEY, 1); }

    // A fresh menu scene, as entered with no match just played (the remembered team is read when
    // the choice is first shown).
    void EnterMenu() {
        ChallengeManager::GetInstance()->ResetChallengeData();
        game.scenes().LoadSceneNow("Menu");
        game.RunFor(0.1);
    }
    void GoToTeamChoice() {
        EnterMenu();
        Tap("BtnTournament");
        game.RunFor(1.1);
        ASSERT_TRUE(Shown("TournamentSelectScreen"));
    }
    std::string Text(const std::string& path) { return Find(path)->GetComponent<engine::Text>()->text; }
    float Fill(const std::string& path) { return Find(path)->GetComponent<engine::Image>()->fillAmount; }
    ManagerScreenTSelect* Select() { return menu()->TournamentSelect; }
    // The selected button's team of a list.
    TEAM_IDS Selected(TournamentTeamSelect* list) {
        LogoIconSelection* b = list->GetUserSelection();
        return b ? b->ThisTeam : TEAM_IDS::NONE;
    }
    // The rows of the last table shown.
    nlohmann::json LastTable() {
        auto shown = Named("standings");
        return shown.empty() ? nlohmann::json::array() : shown.back()["rows"];
    }
    static int Sum(const nlohmann::json& rows, const char* field) {
        int s = 0;
        for (const auto& r : rows) s += r[field].get<int>();
        return s;
    }
    // Plays the season of `team` by the rules alone, the player winning every match, until `done`.
    template <class Done>
    void PlaySeason(int team, Done done) {
        IPLTournament* t = IPLTournament::GetInstance();
        t->InitTournament(team);
        for (int i = 0; i < 20 && !done(t); ++i) t->UpdateResult(team, true);
    }
};

TEST_F(TournamentScreensTest, ChooseATeamPlayAMatchAndTheTableCounts) {
    GoToTeamChoice();
    // A first visit opens on the national tab with its first team.
    EXPECT_TRUE(Shown("TournamentSelectScreen/InternationalPanel"));
    EXPECT_FALSE(Shown("TournamentSelectScreen/IPLPanel"));
    EXPECT_EQ(Text("TournamentSelectScreen/SelectedUserName"), "India");
    EXPECT_FLOAT_EQ(Fill("TournamentSelectScreen/BarBat"), 0.2f);
    EXPECT_FLOAT_EQ(Fill("TournamentSelectScreen/BarBowl"), 0.2f);

    Tap("TournamentSelectScreen/TabFranchise");
    EXPECT_TRUE(Shown("TournamentSelectScreen/IPLPanel"));
    EXPECT_TRUE(Shown("TournamentSelectScreen/TabFranchiseActive"));
    EXPECT_TRUE(Shown("TournamentSelectScreen/TabNational"));
    EXPECT_EQ(Text("TournamentSelectScreen/SelectedUserName"), "Kolkata King Royals");
    Tap("TournamentSelectScreen/IPLPanel/User_RR");
    EXPECT_EQ(Text("TournamentSelectScreen/SelectedUserName"), "Roaring Rajasthan");
    EXPECT_FLOAT_EQ(Fill("TournamentSelectScreen/BarBat"), 0.82f);
    EXPECT_FLOAT_EQ(Fill("TournamentSelectScreen/BarBowl"), 0.80f);
    EXPECT_EQ(Find("TournamentSelectScreen/SelectedUserLogo")->GetComponent<engine::Image>()->picture(), "logo_RR");

    Tap("TournamentSelectScreen/BtnPlay");
    ASSERT_TRUE(Shown("TournamentStatusScreen"));
    EXPECT_EQ(game.prefs().GetInt("lastSelectedTeam", -1), int(TEAM_IDS::RR));
    ASSERT_EQ(Named("tournament_start").size(), 1u);
    EXPECT_EQ(Named("tournament_start")[0]["team"], "RR");
    EXPECT_EQ(Named("tournament_start")[0]["league"], "franchise");
    // RR first plays in fixture row 3, (7,6): three simulated matches before it.
    EXPECT_TRUE(Shown("PointTable"));
    EXPECT_FALSE(Shown("KnockOutTable"));
    EXPECT_TRUE(Shown("NextMatchInfo"));
    EXPECT_FALSE(Shown("TournamentComplete"));
    EXPECT_TRUE(Shown("TournamentStatusScreen/BtnPlay"));
    EXPECT_FALSE(Shown("BtnReset"));
    EXPECT_EQ(Text("UserTeamName"), "Roaring Rajasthan");
    EXPECT_EQ(Text("OppTeamName"), "Slam Riksy Hyderabad");
    EXPECT_EQ(Text("ChallengeString"),
              ChallengeManager::GetChallengeString(ChallengeManager::GetInstance()->tournamentChallenge));
    nlohmann::json before = LastTable();
    ASSERT_EQ(before.size(), 8u);
    EXPECT_EQ(Sum(before, "played"), 6);
    // The table reads what the tournament holds, best first, the player's row marked.
    const std::vector<TEAM_IDS> order = IPLTournament::GetInstance()->GetLeagueTeamOrder();
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(before[i]["team"], TeamData::TeamShortNameList[size_t(order[i])]);
        EXPECT_EQ(Text("Row" + std::to_string(i) + "/TeamName"), TeamData::TeamFullNameList[size_t(order[i])]);
        EXPECT_EQ(Find("Row" + std::to_string(i) + "/UserBand")->ActiveSelf(), order[i] == TEAM_IDS::RR) << i;
    }

    // Play the match, lose it (the match is left at once), decline the retry.
    Tap("TournamentStatusScreen/BtnPlay");
    ASSERT_TRUE(RunUntilScene("Game", 3));
    game.RunFor(0.1);
    Tap("TapToStart");
    GamePlayController::GetInstance()->LoadMenu();
    ASSERT_TRUE(RunUntilScene("Menu", 3));
    game.RunFor(0.1);
    ASSERT_TRUE(Shown("ChallengeEndScreen"));
    Tap("BtnDecline");
    ASSERT_TRUE(Shown("TournamentStatusScreen"));
    ASSERT_EQ(Named("tournament_result").size(), 1u);
    EXPECT_EQ(Named("tournament_result")[0]["stage"], 3);
    EXPECT_EQ(Named("tournament_result")[0]["won"], false);
    nlohmann::json after = LastTable();
    // RR's match and the simulated one before its next (row 5, (6,4)): rows 3 and 4 counted.
    EXPECT_EQ(Sum(after, "played"), 10);
    EXPECT_EQ(Sum(after, "won"), 5);
    EXPECT_EQ(Sum(after, "points"), 10);
    for (const auto& r : after) {
        if (r["team"] == "RR") {
            EXPECT_EQ(r["lost"], 1);
        }
    }
    EXPECT_EQ(Text("OppTeamName"), "Deadly Delhi");
    EXPECT_EQ(Screens().back(), "TOURNAMENT_STATUS");

    // Back leads to the choice, which still shows the team played.
    Tap("TournamentStatusScreen/BtnBack");
    EXPECT_TRUE(Shown("TournamentSelectScreen"));
    EXPECT_EQ(Text("TournamentSelectScreen/SelectedUserName"), "Roaring Rajasthan");
    Tap("TournamentSelectScreen/BtnBack");
    EXPECT_TRUE(Shown("HomeScreen"));
}

TEST_F(TournamentScreensTest, TheRememberedTeamIsChosenAgainAndPlayStartsItsSeason) {
    struct Case {
        int saved;
        bool franchise;
        int button;
        std::string name;
    };
    const std::vector<Case> cases = {{5, true, 5, "King of Punjub"}, {11, false, 3, "SouthAfrica"},
                                     {-1, false, 0, "India"},        {16, false, 0, "India"},
                                     {40, false, 0, "India"},        {-7, false, 0, "India"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        game.prefs().SetInt("lastSelectedTeam", c.saved);
        events.clear();
        GoToTeamChoice();
        TournamentTeamSelect* list = c.franchise ? Select()->IPLPanel : Select()->InternationalPanel;
        EXPECT_EQ(Shown("TournamentSelectScreen/IPLPanel"), c.franchise);
        EXPECT_EQ(Shown("TournamentSelectScreen/InternationalPanel"), !c.franchise);
        EXPECT_EQ(list->UserTeamIndex, c.button);
        EXPECT_TRUE(list->UserTeamList[size_t(c.button)]->isSelected());
        EXPECT_EQ(Text("TournamentSelectScreen/SelectedUserName"), c.name);
        const TEAM_IDS team = TEAM_IDS((c.franchise ? 0 : 8) + c.button);
        EXPECT_EQ(Selected(list), team);
        EXPECT_FLOAT_EQ(Fill("TournamentSelectScreen/BarBat"), TeamData::TeamStrengthList[size_t(team)][0] / 100);
        // Play starts the season of the team that is shown.
        Tap("TournamentSelectScreen/BtnPlay");
        ASSERT_EQ(Named("tournament_start").size(), 1u);
        EXPECT_EQ(Named("tournament_start")[0]["team"], TeamData::TeamShortNameList[size_t(team)]);
        EXPECT_EQ(IPLTournament::GetInstance()->UserTeam(), team);
        EXPECT_EQ(ChallengeManager::GetInstance()->tournamentChallenge.battingTeamId, team);
        EXPECT_EQ(game.prefs().GetInt("lastSelectedTeam", -1), int(team));
        game.prefs().SetInt("lastSelectedTeam", -1);
    }
}

TEST_F(TournamentScreensTest, TheKnockOutTabOpensOnceTheFirstQualifierIsDrawn) {
    // KKR wins every match: top of the table, into the first qualifier.
    PlaySeason(0, [](IPLTournament* t) { return t->Q1Teams[0] != TEAM_IDS::NONE; });
    GoToTeamChoice();
    Tap("TournamentSelectScreen/TabFranchise");
    Tap("TournamentSelectScreen/BtnPlay");
    ASSERT_TRUE(Shown("TournamentStatusScreen"));
    EXPECT_TRUE(Shown("KnockOutTable"));
    EXPECT_FALSE(Shown("PointTable"));
    EXPECT_TRUE(Shown("TabTable"));
    EXPECT_TRUE(Shown("NextMatchInfo"));
    const IPLTournament* t = IPLTournament::GetInstance();
    EXPECT_EQ(Text("Qualifier1/Team1Name"), TeamData::TeamFullNameList[size_t(t->Q1Teams[0])]);
    EXPECT_EQ(Text("Eliminator/Team2Name"), TeamData::TeamFullNameList[size_t(t->E1Teams[1])]);
    EXPECT_TRUE(Shown("Qualifier1/Team1Logo"));
    for (const char* row : {"Qualifier2", "Final"}) {
        EXPECT_EQ(Text(std::string(row) + "/Team1Name"), FinalsRow::UNDECIDED);
        EXPECT_EQ(Text(std::string(row) + "/Team2Name"), FinalsRow::UNDECIDED);
        EXPECT_FALSE(Find(std::string(row) + "/Team1Logo")->ActiveSelf());
    }
    EXPECT_EQ(Text("UserTeamName"), "Kolkata King Royals");
    // The league table is a tap away.
    Tap("TabTable");
    EXPECT_TRUE(Shown("PointTable"));
    EXPECT_EQ(LastTable()[0]["team"], "KKR");
    EXPECT_EQ(Sum(LastTable(), "played"), 112);

    // Another team's fresh season in the same menu: its bracket is undecided, not the last one shown.
    IPLTournament::GetInstance()->InitTournament(int(TEAM_IDS::MI));
    menu()->ChangeScreen(MENU_STATE::TOURNAMENT_STATUS);
    for (const char* row : {"Qualifier1", "Eliminator"}) {
        EXPECT_EQ(Text(std::string(row) + "/Team1Name"), FinalsRow::UNDECIDED) << row;
        EXPECT_EQ(Text(std::string(row) + "/Team2Name"), FinalsRow::UNDECIDED) << row;
        EXPECT_FALSE(Find(std::string(row) + "/Team1Logo")->ActiveSelf()) << row;
    }
}

TEST_F(TournamentScreensTest, AFinishedSeasonShowsTheOutcomeAndResetsOnlyAfterConfirmation) {
    PlaySeason(0, [](IPLTournament* t) { return t->TournamentComplete(); });
    GoToTeamChoice();
    Tap("TournamentSelectScreen/TabFranchise");
    Tap("TournamentSelectScreen/BtnPlay");
    ASSERT_TRUE(Shown("TournamentComplete"));
    EXPECT_FALSE(Shown("NextMatchInfo"));
    EXPECT_TRUE(Shown("BtnReset"));
    EXPECT_FALSE(Shown("TournamentStatusScreen/BtnPlay"));
    EXPECT_TRUE(Shown("KnockOutTable"));
    EXPECT_EQ(Text("UserFinishState"), "You Hold the Title !!");
    EXPECT_EQ(Text("WinnerTeamName"), "Kolkata King Royals");
    ASSERT_EQ(Named("tournament_end").size(), 1u);
    EXPECT_EQ(Named("tournament_end")[0]["finish_state"], 4);
    EXPECT_EQ(Named("tournament_end")[0]["winner"], "KKR");

    // No: nothing changes.
    Tap("BtnReset");
    Settle();
    ASSERT_TRUE(Shown("ResetConfirmation"));
    Tap("BtnResetCancel");
    Settle();
    EXPECT_FALSE(Shown("ResetConfirmation"));
    EXPECT_EQ(game.prefs().GetInt("plTournamentWon0", 0), 1);
    // The back key closes the box before it leaves the screen.
    Tap("BtnReset");
    Settle();
    Back();
    Settle();
    EXPECT_FALSE(Shown("ResetConfirmation"));
    EXPECT_TRUE(Shown("TournamentStatusScreen"));

    // Yes: the season is cleared and the choice is shown; the next play starts it anew.
    Tap("BtnReset");
    Settle();
    Tap("BtnResetConfirm");
    EXPECT_TRUE(Shown("TournamentSelectScreen"));
    EXPECT_FALSE(Shown("ResetConfirmation"));
    EXPECT_EQ(game.prefs().GetInt("plTournamentWon0", -5), 0);
    EXPECT_EQ(game.prefs().GetInt("updatedIndex0", -5), -1);
    EXPECT_EQ(game.prefs().GetInt("lastSelectedTeam", -1), 0);  // a reset keeps the remembered team
    Tap("TournamentSelectScreen/BtnPlay");
    ASSERT_TRUE(Shown("NextMatchInfo"));
    EXPECT_FALSE(Shown("ResetConfirmation"));
    EXPECT_TRUE(Shown("PointTable"));
    EXPECT_EQ(Sum(LastTable(), "played"), 4);  // rows 0 and 1 simulated before KKR's first match
    EXPECT_EQ(Text("OppTeamName"), "Lion Banglore");
}

TEST_F(TournamentScreensTest, AnEliminatedTeamReadsHowFarItGot) {
    // A national season: INDIA loses the first qualifier's way out... by losing every knock-out.
    IPLTournament* t = IPLTournament::GetInstance();
    t->InitTournament(8);
    for (int i = 0; i < 20 && !t->TournamentComplete(); ++i) t->UpdateResult(8, t->Q1Teams[0] == TEAM_IDS::NONE);
    GoToTeamChoice();
    Tap("TournamentSelectScreen/BtnPlay");
    ASSERT_TRUE(Shown("TournamentComplete"));
    // Top of the league, lost the first qualifier, then lost the second: out in the semi-final.
    EXPECT_EQ(Text("UserFinishState"), "You Reached SEMIFINAL With IND");
    EXPECT_NE(Text("WinnerTeamName"), "India");
}

TEST(TournamentScreenTexts, FinishLines) {
    using F = IPLTournament::FINISH_STATE;
    const std::vector<std::pair<F, std::string>> cases = {{F::LEAGUE_STAGE, "You Finished LEAGUE STAGE With KXIP"},
                                                          {F::E1_LOST, "You Reached ELIMINATION STAGE With KXIP"},
                                                          {F::Q2_LOST, "You Reached SEMIFINAL With KXIP"},
                                                          {F::RUNNER_UP, "You Finished RUNNER UP With KXIP"},
                                                          {F::CHAMPION, "You Hold the Title !!"}};
    for (const auto& [state, text] : cases) EXPECT_EQ(ManagerScreenTDetails::FinishText(state, "KXIP"), text);
}

TEST(TournamentScreenTexts, RunRatesAreCutTowardZeroToTwoDecimals) {
    const std::vector<std::pair<float, std::string>> cases = {
        {1.256f, "1.25"}, {2.0f, "2"},    {-0.504f, "-0.5"}, {0.999f, "0.99"}, {-1.005f, "-1"},  {0.29f, "0.29"},
        {0.05f, "0.05"},  {-0.004f, "0"}, {1.5f, "1.5"},     {0.0f, "0"},      {-1.49f, "-1.49"}};
    for (const auto& [rr, text] : cases) EXPECT_EQ(TeamStandingRow::RunRateText(rr), text) << rr;
}

TEST_F(TournamentScreensTest, ATableOfUnexpectedLengthIsLeftAsItWas) {
    IPLTournament::GetInstance()->InitTournament(1);
    EnterMenu();
    TournamentStandingPanel* table = menu()->TournamentDetail->PointTable;
    table->SetPointTable(TEAM_IDS::MI);
    const std::string top = Text("Row0/TeamName");
    ASSERT_FALSE(top.empty());
    TeamStandingRow* last = table->pointRow.back();
    table->pointRow.pop_back();
    IPLTournament::GetInstance()->MatchWon[7] = 99;  // would move slot 7 to the top
    table->SetPointTable(TEAM_IDS::MI);
    EXPECT_EQ(Text("Row0/TeamName"), top);
    table->pointRow.push_back(last);
    table->SetPointTable(TEAM_IDS::MI);
    EXPECT_EQ(Text("Row0/TeamName"), "Slam Riksy Hyderabad");
    EXPECT_EQ(table->pointRow[0]->TEAM_IDS(), TEAM_IDS::SRH);
}

}  // namespace
