#pragma once
// Pictures of the characters taken from the hero figure itself: the figure is
// built off-screen, dressed, and drawn on the processor with a depth buffer, so
// the pictures exist headless too and always match the 3D figures.
//   Icon:   head and shoulders on a round badge, 128 x 128 ("CharacterIcon/<id>")
//   Figure: the whole figure standing, transparent around it, 160 x 200, the feet at
//           the bottom edge ("CharacterFigure/<id>")
#include <memory>
#include <string>

namespace engine {
class Texture;
struct Sprite;
} // namespace engine

namespace tavrin {

enum class PortraitKind { Icon, Figure };

// Draws the picture now.
std::shared_ptr<engine::Sprite> PaintCharacterPortrait(int characterId, PortraitKind kind, const std::string& name);
// The picture, drawn the first time its pixels are needed (its upload to the GPU or a
// pixel read): a game that never shows it, such as a headless one, never draws it.
std::shared_ptr<engine::Sprite> LazyCharacterPortrait(int characterId, PortraitKind kind, const std::string& name);

} // namespace tavrin
