/*
 * Runs a timed splash beside the save import, then asks for the menu: with SplashTime at 1, the
 * logo is hidden after 1.5 seconds and the state changes at 2.
 */
#include "app/flow/LogoSplashController.h"

#include "app/flow/RootGameController.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "progression/LegacySaveImport.h"

void LogoSplashController::Start() {
    RootGameController::GetController();
    StartSequence(SimulateSplash());
    // The import decides by itself whether it already ran ("Old data already applied").
    LegacySaveImport(DebugPref).Start();
}

engine::Sequence LogoSplashController::SimulateSplash() {
    co_await engine::WaitSeconds(1.5 * SplashTime);
    if (LogoScreen) LogoScreen->SetActive(false);
    co_await engine::WaitSeconds(0.5 * SplashTime);
    RootGameController::GetController()->ChangeState(GAME_STATE::MENU);
    co_await engine::WaitFrame();
}
