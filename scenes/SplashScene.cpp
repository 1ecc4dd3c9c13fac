/*
 * Builds the splash from a tinted backdrop, a logo group and a small text line, then attaches the
 * controller and gives it the display time and the nodes it works on.
 */
#include "scenes/SplashScene.h"

#include "app/flow/LogoSplashController.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "scenes/MenuData.h"
#include "scenes/UiBuild.h"

namespace runchase {

void BuildSplashScene(engine::Node* root) {
    const MenuData data = MenuData::Load();
    engine::Image* bg = UiBuild::Picture(root, "Backdrop", "ui_white", {0, 0}, {540, 960});
    // The tint turns the plain white picture into a dark blue one.
    bg->color = engine::Color(0.03f, 0.05f, 0.14f, 1);
    // Logo and tagline share this node, so the controller can switch both at once while the
    // backdrop stays.
    engine::Node* logo = UiBuild::Place(root, "LogoScreen", {0, 0});
    UiBuild::Picture(logo, "Logo", "splash_logo", {0, 60}, {360, 360});
    UiBuild::Label(logo, "Tagline", "Every match a run chase", {0, -170}, 24, true)->color = UiBuild::kGoldText;
    engine::Text* debug = UiBuild::Label(root, "DebugPref", "", {0, -445}, 10);
    debug->color = engine::Color(1, 1, 1, 0.55f);
    debug->outline = 0;
    auto* splash = root->AddComponent<LogoSplashController>();
    splash->SplashTime = data.splashTime;
    splash->LogoScreen = logo;
    splash->DebugPref = debug;
}

}  // namespace runchase
