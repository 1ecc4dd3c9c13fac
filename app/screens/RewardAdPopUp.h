#pragma once
// The pop-up that offers one free power-up for watching a rewarded video. Its watch button is
// enabled as soon as a video is ready and stays enabled while the pop-up is open.
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class Button;
class Image;
class Node;
class Text;
}  // namespace engine

class RewardAdPopUp : public engine::Component {
public:
    engine::Text* TextContent = nullptr;
    engine::Button* BtnShowAd = nullptr;
    engine::Node* BtnShowPop = nullptr;       // the menu button that opens this pop-up
    engine::Node* WaitingForVideo = nullptr;  // shown while the watch button waits for a video

    void OnEnable() override;
    void Update() override;
    void OnShowAd();
    // Restores the opener; the pop-up's close control closes the pop-up itself.
    void OnClose();
    void SetContentString(const std::string& text);

private:
    void SetWatchEnabled(bool enabled);
};
