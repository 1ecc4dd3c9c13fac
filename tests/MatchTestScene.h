#pragma once
// A headless game in the match scene with the event log recorded, and helpers that find the scene's
// nodes by name and touch them as a player would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameSetup.h"
#include "app/ui/PopupTransform.h"
#include "engine/Game.h"
#include "engine/core/EventLog.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

class MatchTestScene : public ::testing::Test {
protected:
    MatchTestScene() {
        game.events().SetListener([this](const nlohmann::json& e) { events.push_back(e); });
    }
    // Starts the match scene and lets its first frames run.
    void Start() {
        runchase::SetUpGame(game, "Game");
        game.RunFor(0.2);
    }
    engine::Node* Find(const char* name) { return game.world().SceneRoot()->FindDeep(name); }
    // A box is up: shown and not on its way out.
    bool Up(const char* name) {
        engine::Node* n = Find(name);
        if (!n || !n->ActiveInHierarchy()) return false;
        const auto* box = n->GetComponent<PopupTransform>();
        return !box || box->IsOpen();
    }
    // Touches the centre of the named node, which must be shown.
    void TapNode(const char* name) {
        engine::Node* n = Find(name);
        ASSERT_NE(n, nullptr) << name;
        ASSERT_TRUE(n->ActiveInHierarchy()) << name;
        // A finger lands on a box once it has risen into place.
        for (engine::Node* up = n; up; up = up->Parent())
            if (auto* box = up->GetComponent<PopupTransform>())
                for (int i = 0; i < 100 && !box->isTransformDone; ++i) game.RunFor(0.02);
        const engine::Vec2 p = engine::Input::CanvasToScreen(n->WorldPosition());
        game.input().PushDown(p);
        game.RunFor(0.05);
        game.input().PushUp(p);
        game.RunFor(0.05);
    }
    // The recorded events of one name, in order.
    std::vector<nlohmann::json> Named(const std::string& name) const {
        std::vector<nlohmann::json> out;
        for (const auto& e : events)
            if (e["event"] == name) out.push_back(e);
        return out;
    }

    engine::Game game;
    std::vector<nlohmann::json> events;
};
