/*
 * Builds menu widgets in layers: a node is created and placed under its parent, a picture adds an
 * Image to such a node, and a button adds a Button to the picture's node. The tab heads and the
 * foot of a choice screen are put together from those pieces, while a pop-up gets its nodes from
 * PopupTransform and has its box picture added to the content panel. No state is kept between
 * calls, so building the same screen twice creates a second set of nodes.
 */
#include "scenes/UiBuild.h"

#include <algorithm>

#include "app/audio/SoundHelper.h"
#include "app/ui/AutoTween.h"
#include "app/ui/BorderEmitter.h"
#include "app/ui/PopupTransform.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"

namespace runchase {

engine::Node* UiBuild::Place(engine::Node* parent, const std::string& name, engine::Vec2 at) {
    engine::Node* n = parent->CreateChild(name);
    n->localPosition = {at.x, at.y, 0};
    return n;
}

engine::Image* UiBuild::Picture(engine::Node* parent, const std::string& name, const std::string& picture,
                                engine::Vec2 at, engine::Vec2 size) {
    auto* image = Place(parent, name, at)->AddComponent<engine::Image>(picture);
    // A width of zero or less leaves the image at the size it was created with. The height is not
    // tested, so a size with a width and no height is still applied.
    if (size.x > 0) image->setSize(size);
    return image;
}

engine::Text* UiBuild::Label(engine::Node* parent, const std::string& name, const std::string& text, engine::Vec2 at,
                             float fontSize, bool bold) {
    auto* t = Place(parent, name, at)->AddComponent<engine::Text>(text, fontSize);
    t->bold = bold;
    t->outline = 2;
    return t;
}

engine::Button* UiBuild::MakeButton(engine::Node* parent, const std::string& name, const std::string& picture,
                                    engine::Vec2 at, engine::Vec2 size, std::function<void()> onClick, Click click) {
    engine::Image* image = Picture(parent, name, picture, at, size);
    auto* b = image->node()->AddComponent<engine::Button>();
    // Each axis is widened on its own: a 40 by 100 picture would be touchable over 76 by 100,
    // while a 250 by 76 tab stays as it is. The picture keeps its own size.
    b->size = {std::max(size.x, MIN_TARGET), std::max(size.y, MIN_TARGET)};
    // The sound starts before the callback runs, and an empty callback still clicks.
    b->onClick = [onClick = std::move(onClick), click] {
        if (click == Click::Button) SoundHelper::GetInstance()->PlaySFX(SOUND_FILE_ID::SFX_BUTTON_CLICK);
        if (click == Click::Tab) SoundHelper::GetInstance()->PlaySFX(SOUND_FILE_ID::SFX_TAB_CLICK);
        if (onClick) onClick();
    };
    return b;
}

UiBuild::TeamTabHeads UiBuild::TeamTabs(engine::Node* screen, std::function<void()> onNational,
                                        std::function<void()> onFranchise) {
    TeamTabHeads heads{};
    // The gold picture and its button share one position and size, and neither is hidden here, so
    // the caller has to choose which of the two shows.
    heads.nationalActive = Picture(screen, "TabNationalActive", "tab_national_active", {-128, 340}, {250, 76})->node();
    heads.nationalButton =
        MakeButton(screen, "TabNational", "tab_national", {-128, 340}, {250, 76}, std::move(onNational), Click::Tab)
            ->node();
    heads.franchiseActive =
        Picture(screen, "TabFranchiseActive", "tab_franchise_active", {128, 340}, {250, 76})->node();
    heads.franchiseButton =
        MakeButton(screen, "TabFranchise", "tab_franchise", {128, 340}, {250, 76}, std::move(onFranchise), Click::Tab)
            ->node();
    return heads;
}

engine::Button* UiBuild::BackAndPlay(engine::Node* screen, std::function<void()> onBack, std::function<void()> onPlay) {
    MakeButton(screen, "BtnBack", "btn_back", {-190, -395}, {100, 100}, std::move(onBack));
    engine::Button* play = MakeButton(screen, "BtnPlay", "btn_play", {70, -395}, {260, 96}, std::move(onPlay));
    // The border is given the picture's size, so the two must be changed together.
    BorderEmitter::Attach(play->node(), {260, 96}, engine::Color(0.6f, 1.0f, 0.6f, 1), 1.15f);
    AutoTween::Attach(play->node(), 1.0f, 1.06f, 0.08f);
    return play;
}

engine::Node* UiBuild::Popup(engine::Node* parent, const std::string& name, const std::string& box,
                             engine::Vec2 boxSize, engine::Vec2 at) {
    PopupTransform* popup = PopupTransform::Build(parent, name, at);
    engine::Image* frame = popup->ContentPanel->AddComponent<engine::Image>(box);
    frame->setSize(boxSize);
    frame->raycastTarget = true;
    return popup->ContentPanel;
}

}  // namespace runchase
