// Advertising: the facade's readiness flags, the interstitial, the rewarded video paying once and
// only for its own video, the event log of every video; the reward result pop-up; the inventory rows
// counting only the videos they started, with the scripted service and with the house card.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ads/AdHelper.h"
#include "app/ads/AdsIntegration.h"
#include "app/ads/GoogleAdIntegration.h"
#include "app/ads/RewardResultPopup.h"
#include "app/screens/HUDFooter.h"
#include "app/screens/PowerUpRow.h"
#include "app/ui/PopupTransform.h"
#include "art/Art.h"
#include "engine/Game.h"
#include "engine/ads/HouseAdCard.h"
#include "engine/ads/HouseAdService.h"
#include "engine/ads/ScriptedAdService.h"
#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "engine/scene/World.h"
#include "progression/PowerUpData.h"
#include "scenes/PowerUpInventoryLayout.h"
#include "tests/DataErrorOf.h"

using engine::ShowResult;
using PW = PW_ID;

namespace {

// Runs the facade inside a real Game with a scripted ad service. `rewards` gets one entry per
// payout, holding the flag the facade passed, and `events` keeps the logged ad and reward events,
// so a test can check the number and the order of both.
class AdHelperTest : public ::testing::Test {
protected:
    AdHelperTest() {
        auto scripted = std::make_unique<engine::ScriptedAdService>();
        // The raw pointer has to be taken before the service moves into the game, because the
        // unique_ptr is empty afterwards. The game owns the service from then on.
        ads = scripted.get();
        game.SetAdService(std::move(scripted));
        game.events().SetListener([this](const nlohmann::json& e) {
            const std::string name = e["event"];
            // Searching from position 0 matches the prefix alone, so "ad_shown" is kept. Unrelated
            // events are dropped and cannot upset the counts the tests expect.
            if (name.rfind("ad_", 0) == 0 || name == "reward") events.push_back(e);
        });
        helper = AdHelper::GetInstance();
        helper->RewardReceiver = [this](bool isPowerUp) { rewards.push_back(isPowerUp); };
        Frame();
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) game.Step(1.0 / 60);
    }
    // The frame is needed because the facade picks up readiness while the game steps, not at the
    // moment the service changes.
    void Ready(const char* placement) {
        ads->SetReady(placement, true);
        Frame();
    }

    engine::Game game;
    engine::ScriptedAdService* ads = nullptr;
    AdHelper* helper = nullptr;
    std::vector<bool> rewards;
    std::vector<nlohmann::json> events;
};

}  // namespace

TEST_F(AdHelperTest, OneFacadeKeptAcrossScenes) {
    EXPECT_EQ(AdHelper::GetInstance(), helper);
    EXPECT_EQ(helper->node()->Parent(), game.world().PersistentRoot());
    EXPECT_EQ(helper->node()->name, "AdHelper");
    // A second copy goes away and the first stays the facade.
    game.world().PersistentRoot()->CreateChild("Copy")->AddComponent<AdHelper>();
    // The duplicate removes itself as the game steps. Its whole node must be gone, not just the
    // component.
    Frame();
    EXPECT_EQ(game.world().PersistentRoot()->Find("Copy"), nullptr);
    EXPECT_EQ(AdHelper::GetInstance(), helper);
}

TEST_F(AdHelperTest, InterstitialOnlyWhenReadyAndTheFlagHoldsUntilShown) {
    // Nothing is ready yet, so the request is dropped rather than kept for later: the count is
    // exactly 1 after the next show.
    helper->ShowInterstitialAd();
    EXPECT_EQ(ads->ShowCount("video"), 0);
    Ready("video");
    EXPECT_TRUE(helper->interstitialAdAvailable);
    ads->SetReady("video", false);  // the flag stays set
    Frame();
    EXPECT_TRUE(helper->interstitialAdAvailable);
    ads->SetReady("video", true);
    helper->ShowInterstitialAd();
    EXPECT_EQ(ads->ShowCount("video"), 1);
    // Showing uses the flag up, even though the service still reports the placement ready.
    EXPECT_FALSE(helper->interstitialAdAvailable);
    // With AdActive off, another frame does not raise the flag again, so the next request shows
    // nothing and the count stays at 1.
    helper->AdActive = false;
    Frame();
    EXPECT_FALSE(helper->interstitialAdAvailable);
    helper->ShowInterstitialAd();
    EXPECT_EQ(ads->ShowCount("video"), 1);
    // An interstitial pays nothing.
    EXPECT_TRUE(rewards.empty());
    // The listener records reward events too, so exactly two entries also means that no reward was
    // logged.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["event"], "ad_shown");
    EXPECT_EQ(events[1]["event"], "ad_finished");
    EXPECT_EQ(events[1]["placement"], "video");
    EXPECT_EQ(events[1]["result"], "finished");
}

TEST_F(AdHelperTest, RewardedVideoPaysOnceWhenFinished) {
    EXPECT_FALSE(helper->CheckRewardAvailable());
    helper->ShowRewardAd(true);
    EXPECT_EQ(ads->ShowCount("rewardedVideo"), 0);
    Ready("rewardedVideo");
    EXPECT_TRUE(helper->CheckRewardAvailable());
    // The scripted service reports the outcome inside the show call, so capturing around that one
    // call is enough and no frame is needed before checking the payout.
    engine::Log::BeginCapture();
    helper->ShowRewardAd(true);
    const std::vector<std::string> lines = engine::Log::EndCapture();
    EXPECT_EQ(rewards, std::vector<bool>{true});
    EXPECT_FALSE(helper->CheckRewardAvailable());
    // The facade has stopped listening once its video is over, which keeps videos started
    // elsewhere from paying through it.
    EXPECT_FALSE(ads->HasListener(helper));
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("Video completed - Offer a reward to the player"), std::string::npos);
    // Available again only once the service reports it ready.
    Frame();
    EXPECT_TRUE(helper->CheckRewardAvailable());
    helper->ShowRewardAd(false);
    // The flag given to ShowRewardAd comes back through RewardReceiver, so two videos leave true
    // and then false, in that order.
    EXPECT_EQ(rewards, (std::vector<bool>{true, false}));
}

TEST_F(AdHelperTest, SkippedOrFailedPaysNothingAndLaterVideosDoNotPay) {
    struct Case {
        ShowResult result;
        const char* line;
    };
    for (const Case& c : {Case{ShowResult::Skipped, "Video was skipped - Do NOT reward the player"},
                          Case{ShowResult::Failed, "Video failed to show"}}) {
        // The outcome is scripted before the show, since the result arrives during the show call
        // itself.
        ads->SetResult("rewardedVideo", c.result);
        Ready("rewardedVideo");
        engine::Log::BeginCapture();
        helper->ShowRewardAd(true);
        const std::vector<std::string> lines = engine::Log::EndCapture();
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.back().find(c.line), std::string::npos) << lines.back();
        EXPECT_TRUE(rewards.empty());
        // Readiness is withdrawn and a frame passes, so the second case starts from an unready
        // placement just as the first did.
        ads->SetReady("rewardedVideo", false);
        Frame();
    }
    // Neither an interstitial nor a rewarded video someone else started pays afterwards.
    ads->SetResult("rewardedVideo", ShowResult::Finished);
    Ready("video");
    helper->ShowInterstitialAd();
    ads->SetReady("rewardedVideo", true);
    // This goes straight to the service and finishes, but the facade did not start it and must not
    // pay.
    ads->Show("rewardedVideo");
    EXPECT_TRUE(rewards.empty());
    // The next rewarded video of the facade pays once, even though it registered again.
    Frame();
    helper->ShowRewardAd(true);
    // A listener left over from the earlier videos would add a second entry here.
    EXPECT_EQ(rewards, std::vector<bool>{true});
}

// The interstitial after the result screen: every InterstitialEvery-th match left, never after the
// player's very first, with the count kept in the preferences.
TEST_F(AdHelperTest, TheInterstitialIsDueEveryFewMatchesAndNeverAfterTheFirst) {
    // Each case pairs an interval with the matches, out of seven, that should be followed by a
    // video. With 3 these are 3 and 6; with 1 the first match is still left out, so the list
    // begins at 2.
    const std::vector<std::pair<int, std::vector<int>>> cases = {{3, {3, 6}}, {1, {2, 3, 4, 5, 6, 7}}, {2, {2, 4, 6}}};
    for (const auto& [every, expected] : cases) {
        // The count lives in the preferences and outlasts a case. Without this the second case
        // would start from 7 instead of 0.
        game.prefs().DeleteKey(AdHelper::COUNT_KEY);
        helper->InterstitialEvery = every;
        std::vector<int> shownAfter;
        for (int match = 1; match <= 7; ++match) {
            // A show uses up the ready flag, so it has to be raised again before the next match.
            Ready("video");
            // The service's show count runs on across matches and cases, so a show is recognised
            // by its increase and not by its value.
            const int before = ads->ShowCount("video");
            helper->ShowInterstitialIfDue();
            if (ads->ShowCount("video") > before) shownAfter.push_back(match);
        }
        EXPECT_EQ(shownAfter, expected) << "every " << every;
        // Matches without a video are counted too: seven calls store 7 whatever the interval.
        EXPECT_EQ(game.prefs().GetInt(AdHelper::COUNT_KEY), 7);
    }
    // A damaged count starts again from nothing rather than counting from below zero.
    game.prefs().SetInt(AdHelper::COUNT_KEY, -40);
    helper->InterstitialEvery = 1;
    helper->ShowInterstitialIfDue();
    // The damaged -40 is treated as 0 and this match makes it 1; plain counting would have stored
    // -39.
    EXPECT_EQ(game.prefs().GetInt(AdHelper::COUNT_KEY), 1);
}

TEST(AdsSettings, InterstitialEveryIsAnIntegerOfAtLeastOne) {
    using engine::DataFile;
    const std::vector<std::pair<const char*, int>> good = {{R"({"InterstitialEvery": 5})", 5},
                                                           {R"({"InterstitialEvery": 1})", 1}};
    for (const auto& [text, every] : good)
        EXPECT_EQ(AdsIntegration::ReadInterstitialEvery(DataFile::Parse(text, "ads.json")), every) << text;
    // In order: missing, zero, negative, fractional, quoted, and a whole number too large for a
    // 32-bit int. Each must raise an error naming both the file and the key.
    const char* bad[] = {R"({})",
                         R"({"InterstitialEvery": 0})",
                         R"({"InterstitialEvery": -2})",
                         R"({"InterstitialEvery": 2.5})",
                         R"({"InterstitialEvery": "4"})",
                         R"({"InterstitialEvery": 1e12})"};
    for (const char* text : bad)
        EXPECT_NE(DataErrorOf([&] {
                      AdsIntegration::ReadInterstitialEvery(DataFile::Parse(text, "ads.json"));
                  }).find("ads.json: InterstitialEvery"),
                  std::string::npos)
            << text;
}

TEST_F(AdHelperTest, AGameIdentifierComesFromTheSettings) {
    using engine::DataFile;
    EXPECT_EQ(AdsIntegration::ReadGameId(DataFile::Parse(R"({"androidID": "1234567"})", "ads.json")), "1234567");
    EXPECT_EQ(DataErrorOf([] { AdsIntegration::ReadGameId(DataFile::Parse(R"({"androidID": 5})", "ads.json")); }),
              "ads.json: androidID: must be a text in quotes, not 5");
    EXPECT_EQ(AdsIntegration::GameIdSetting(), "");  // the shipped setting is empty
    AdsIntegration* bootstrap = AdsIntegration::Create();
    // The identifier is set after Create and still reaches the service, so it is handed over when
    // the game steps and not during creation.
    bootstrap->androidID = "abc";
    Frame();
    EXPECT_EQ(ads->GameId(), "abc");
    EXPECT_EQ(bootstrap->node()->Parent(), game.world().PersistentRoot());
}

TEST_F(AdHelperTest, TheDefaultVideoHelperAsksForTheInterstitial) {
    auto* google = game.world().SceneRoot()->CreateChild("Ads")->AddComponent<GoogleAdIntegration>();
    Frame();
    EXPECT_EQ(ads->ShowCount("video"), 0);  // nothing when it starts
    // "video" was not made ready in this test, yet the show is counted. This path therefore does
    // not wait for the facade's ready flag as ShowInterstitialAd does.
    google->ShowInterstial();
    EXPECT_EQ(ads->ShowCount("video"), 1);
}

TEST_F(AdHelperTest, RewardResultShowsTheKindAndAddsAPack) {
    art::RegisterAll();
    RewardResultPopup* popup = RewardResultPopup::Build(game.world().SceneRoot());
    Frame();
    EXPECT_FALSE(popup->SuccessPanel->node()->ActiveSelf());
    PowerUpData::GetInstance()->ConnectPowerUpSprite(PW::REVERSE_BALL, "powerup_icon_10");
    // The icon is tilted beforehand so that the zero rotation checked below proves the pop-up
    // resets it.
    popup->ItemImage->node()->localRotation = 30;
    popup->ShowRewardResult(PW::REVERSE_BALL);
    EXPECT_TRUE(popup->SuccessPanel->node()->ActiveSelf());
    EXPECT_FALSE(popup->PendingPanel->node()->ActiveSelf());
    // The expected text goes through the same wrapping helper and line length, so the check does
    // not depend on where the line breaks fall.
    EXPECT_EQ(popup->ItemInfo->text,
              HUDFooter::Wrapped("You added 5 Ball Reverses to your inventory", RewardResultPopup::kInfoLineLength));
    EXPECT_EQ(popup->ItemTag->text, "Undo last ball result !");
    EXPECT_EQ(popup->ItemImage->picture(), "powerup_icon_10");
    EXPECT_EQ(popup->ItemImage->node()->localRotation, 0);
    // A pack adds 5, so 11 means there were 6 before.
    EXPECT_EQ(PowerUpData::GetInstance()->GetPowerUpCount(PW::REVERSE_BALL), 11);
    EXPECT_STREQ(RewardResultPopup::TagText(PW::GOLD_STRENGTH), "+50% Hitting Strenth !!");
    // NONE is ignored: the previous text stays, and the single event checked below shows that no
    // second pack was logged.
    popup->ShowRewardResult(PW::NONE);
    EXPECT_EQ(popup->ItemInfo->text,
              HUDFooter::Wrapped("You added 5 Ball Reverses to your inventory", RewardResultPopup::kInfoLineLength));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["kind"], "REVERSE_BALL");
    EXPECT_EQ(events[0]["count"], 5);
    EXPECT_EQ(events[0]["source"], "row");
}

TEST_F(AdHelperTest, ARowCountsOnlyItsOwnFinishedVideos) {
    art::RegisterAll();
    PowerUpInventoryLayout::Parts inv = PowerUpInventoryLayout::Build(game.world().SceneRoot());
    inv.inventory->node()->SetActive(true);
    // The row's fields and labels are read after a few frames, once the inventory has been active
    // while the game stepped.
    Frame(5);
    PowerUpRow* row = inv.rows[size_t(PW::GOLD_TIMING)];
    ASSERT_EQ(row->AdsNeededToShow, 3);
    EXPECT_EQ(row->CountText->text, "1");
    // The label counts down the videos still needed, while AdViewed counts up.
    EXPECT_EQ(row->CounterLabel->text, "3");
    EXPECT_EQ(PowerUpData::GetInstance()->GetIconSprite(PW::GOLD_TIMING), "powerup_icon_2");

    ads->SetReady("rewardedVideo", true);
    ads->SetResult("rewardedVideo", ShowResult::Skipped);
    row->OnAddMore();
    Frame();
    EXPECT_EQ(row->AdViewed, 0);  // a skipped video counts nothing
    ads->SetResult("rewardedVideo", ShowResult::Finished);
    // Videos the row did not start: the facade's rewarded video and an interstitial.
    Frame();
    // Both videos finish, so the row must tell them apart by who started them and not by their
    // result.
    helper->ShowRewardAd(true);
    ads->SetReady("video", true);
    ads->Show("video");
    EXPECT_EQ(row->AdViewed, 0);
    // The row's own: the third grants the pack, the counter starts again, the row stops listening.
    for (int i = 1; i <= 3; ++i) {
        row->OnAddMore();
        Frame();
        // The remainder gives 1, 2 and then 0, because the third video completes the pack and
        // resets the counter.
        EXPECT_EQ(row->AdViewed, i % 3) << i;
    }
    EXPECT_EQ(row->CounterLabel->text, "3");
    // The stock was 1 and the pack adds 5.
    EXPECT_EQ(PowerUpData::GetInstance()->GetPowerUpCount(PW::GOLD_TIMING), 6);
    EXPECT_EQ(row->CountText->text, "6");
    EXPECT_FALSE(ads->HasListener(row));
    EXPECT_TRUE(inv.rewardResult->SuccessPanel->node()->ActiveSelf());
    // ShowAd plays a video without counting it.
    row->ShowAd();
    Frame();
    EXPECT_EQ(row->AdViewed, 0);
    // One skipped, one from the facade, three counted by the row and one from ShowAd make 6. The
    // interstitial belongs to another placement and is not included.
    EXPECT_EQ(ads->ShowCount("rewardedVideo"), 6);
}

TEST(PowerUpInventory, VideosPerPackFromTheSettings) {
    using L = PowerUpInventoryLayout;
    auto read = [](const char* text) { return L::ReadAdsNeeded(engine::DataFile::Parse(text, "p.json")); };
    // Eleven entries are required, so index 10 is the last one; reading it back shows that the
    // list is taken to its end.
    EXPECT_EQ(read(R"({"AdsNeededToShow": [1,2,3,4,5,6,7,8,9,10,11]})")[10], 11);
    // One case each for a missing list, a wrong length, a value below the range and a fraction.
    // The index in the message points to the faulty entry.
    const std::pair<const char*, const char*> bad[] = {
        {"{}", "p.json: AdsNeededToShow: missing"},
        {R"({"AdsNeededToShow": [1,2]})", "p.json: AdsNeededToShow: must hold 11 entries, not 2"},
        {R"({"AdsNeededToShow": [1,2,3,4,5,6,7,8,9,10,0]})",
         "p.json: AdsNeededToShow[10]: must be a whole number from 1 to 1000, not 0"},
        {R"({"AdsNeededToShow": [1,2,3,4,5,6,7,8,9,10,2.5]})", "p.json: AdsNeededToShow[10]: must be a whole number"}};
    // The message only has to begin with the expected line, which lets the last case leave out the
    // offending value.
    for (const auto& [text, line] : bad) EXPECT_EQ(DataErrorOf([&] { read(text); }).rfind(line, 0), 0u) << text;
}

// The house card from an inventory row, by touches: watched to the end and closed it pays once;
// skipped it pays nothing.
TEST(HouseVideoReward, WatchedToTheEndPaysOnceSkippedPaysNothing) {
    // No ad service is set here, unlike in the fixture above, so the game's own house card plays.
    engine::Game game;
    art::RegisterAll();
    PowerUpInventoryLayout::Parts inv = PowerUpInventoryLayout::Build(game.world().SceneRoot());
    inv.inventory->node()->SetActive(true);
    game.RunFor(1);
    PowerUpRow* row = inv.rows[size_t(PW::IRON_TIMING)];  // one video per pack
    // Taps a node as a player would. Input takes screen coordinates, so the canvas position is
    // converted first, and press and release fall in separate steps so that the game sees both.
    auto tap = [&](engine::Node* n) {
        const engine::Vec2 p = engine::Input::CanvasToScreen(n->WorldPosition());
        game.input().PushDown(p);
        game.Step(engine::Clock::kFixedDelta);
        game.input().PushUp(p);
        game.Step(engine::Clock::kFixedDelta);
    };
    // The card is looked up afresh on each use because it exists only while a video is on; a kept
    // pointer would outlive it.
    auto card = [&] { return game.world().PersistentRoot()->Find("HouseAd"); };
    tap(inv.watch[size_t(PW::IRON_TIMING)]->node());
    // The card appears after the service's warm-up, so the test waits a little beyond it.
    game.RunFor(engine::HouseAdService::kWarmUp + 0.6);
    ASSERT_NE(card(), nullptr);
    EXPECT_NE(card()->Find("RewardLine"), nullptr);  // the player is told the reward needs the end
    // Skipping becomes possible after a set time, and the extra 0.1 steps just past that limit.
    game.RunFor(engine::HouseAdService::kSkippableAfter + 0.1);
    tap(card()->Find("Skip"));
    EXPECT_EQ(card(), nullptr);
    // The stock is still the 3 it started with. The inventory also stays open after a skip, which
    // lets the next tap reach the same button.
    EXPECT_EQ(PowerUpData::GetInstance()->GetPowerUpCount(PW::IRON_TIMING), 3);

    tap(inv.watch[size_t(PW::IRON_TIMING)]->node());
    game.RunFor(engine::HouseAdService::kWarmUp + 0.6);
    ASSERT_NE(card(), nullptr);
    // Runs past the full length, so the card is closed as watched and not as skipped.
    game.RunFor(engine::HouseAdService::kLength + 0.1);
    tap(card()->Find("Close"));
    // The pack of 5 is added to the 3 in stock.
    EXPECT_EQ(PowerUpData::GetInstance()->GetPowerUpCount(PW::IRON_TIMING), 8);
    // With one video per pack the counter returns to 0 at once, so this does not mean the video
    // went uncounted.
    EXPECT_EQ(row->AdViewed, 0);
    // Extra time passes so that a late second payout would show up as 13 instead of 8.
    game.RunFor(3);
    EXPECT_EQ(PowerUpData::GetInstance()->GetPowerUpCount(PW::IRON_TIMING), 8);
    EXPECT_TRUE(inv.rewardResult->SuccessPanel->node()->ActiveSelf());
    EXPECT_FALSE(inv.inventory->node()->ActiveSelf());  // closed when the pack was granted
}
