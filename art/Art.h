#pragma once
// The game's procedural art: every picture and flip-book frame, registered by name in the sprite
// registry of the running game. Registering is cheap: pictures are drawn only when first shown.
namespace art {

// Registers everything below and the figure frames of every flip-book definition in data/flipbooks.
void RegisterAll();
// "ui_white" (16 x 16 white square), "ui_circle" (64 x 64 white disc), "ui_button" (240 x 80 pill
// with a highlight), "ui_panel" (480 x 300 rounded panel). Near-white, so an image tint colours them.
void RegisterUiPictures();
// "demo_field": the 540 x 960 ground backdrop (mown outfield, pitch strip, boundary rope).
void RegisterFieldPictures();
// The user-interface effects: "popup_backdrop" (540 x 960, dark navy; shown with a white tint whose
// alpha dims the screen), "ui_ring" (128 x 128 highlight ring), "loading_spinner" (96 x 96), and the
// celebration ribbons "ribbon_0" to "ribbon_3". Ring, spinner and ribbons are near-white for tinting.
void RegisterUiEffectPictures();

}  // namespace art
