#pragma once
// Assembly of the characters' scene objects: the suit changer on a hero figure,
// and the character window with its carousel under a parent the town gives it.
namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace tavrin {

class SuitChange;

// Puts a suit changer on a figure (runner/hero_figure.h) with the game's material
// sets, dressed as the equipped character from its start on.
SuitChange& AddSuitChange(engine::GameObject& figure, bool interfaceLook);

} // namespace tavrin
