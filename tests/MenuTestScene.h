#pragma once
// A headless game started in the menu scene (or the start-up scene), with the event log recorded and
// helpers that touch what is shown as a player would.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameSetup.h"
#include "app/flow/MenuController.h"
#include "engine/Game.h"
#include "engine/core/EventLog.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

class MenuTestScene : public ::testing::Test {
protected:
    explicit MenuTestScene(const char* scene = "Menu", engine::GameOptions options = {}) : game(options) {
        game.events().SetListener([this](const nlohmann::json& e) { events.push_back(e); });
        runchase::SetUpGame(game, scene);
        game.RunFor(0.1);
    }

    // "A/B/C": C below B below A, each found anywhere below the one before.
    engine::Node* Find(const std::string& path) {
        engine::Node* n = game.world().SceneRoot();
        size_t from = 0;
        while (n && from <= path.size()) {
            const size_t slash = std::min(path.find('/', from), path.size());
            n = n->FindDeep(path.substr(from, slash - from));
            from = slash + 1;
        }
        return n;
    }
    bool Shown(const std::string& path) {
        engine::Node* n = Find(path);
        return n && n->ActiveInHierarchy();
    }
    // Touches the centre of a shown node ("Parent/Child" picks a child of a named node).
    void Tap(const std::string& path) {
        engine::Node* n = Find(path);
        ASSERT_NE(n, nullptr) << path;
        ASSERT_TRUE(n->ActiveInHierarchy()) << path;
        TapAt(engine::Input::CanvasToScreen(n->WorldPosition()));
    }
    void TapAt(engine::Vec2 screen) {
        game.input().PushDown(screen);
        game.RunFor(0.05);
        game.input().PushUp(screen);
        game.RunFor(0.05);
    }
    void Back() {
        game.input().PushBack();
        game.RunFor(0.05);
    }
    // Lets pop-ups rise into place or fall away.
    void Settle() { game.RunFor(0.7); }
    std::vector<nlohmann::json> Named(const std::string& name) const {
        std::vector<nlohmann::json> out;
        for (const auto& e : events)
            if (e["event"] == name) out.push_back(e);
        return out;
    }
    // The names of the screens shown, in order.
    std::vector<std::string> Screens() const {
        std::vector<std::string> out;
        for (const auto& e : Named("screen")) out.push_back(e["name"]);
        return out;
    }
    // Runs until the named scene is active (or `limit` seconds pass).
    bool RunUntilScene(const std::string& name, double limit = 5) {
        const double end = game.clock().time + limit;
        while (game.clock().time < end) {
            game.Step(1.0 / 60);
            if (game.scenes().ActiveScene() == name && !game.scenes().Loading()) return true;
        }
        return false;
    }
    MenuController* menu() const { return MenuController::Instance(); }

    engine::Game game;
    std::vector<nlohmann::json> events;
};
