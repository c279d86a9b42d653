#pragma once
// Dresses a hero figure (runner/hero_figure.h) as one character: that character's
// parts shown, every other part hidden; and swaps the parts' materials between the
// running set and the interface set. It also knows the browsing order of the
// characters (the character table's order, ids consecutive).
#include <memory>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"

namespace engine {
class GameObject;
class MeshRenderer;
struct Material;
namespace ui {
class Image;
}
} // namespace engine

namespace tavrin {

// How one material number of a set changes a part's own colours.
struct SuitMaterial {
    float light = 1.f;   // colour scale (1: as built)
    float lift = 0.f;    // added towards white
    float rim = 0.f;     // fresnel rim light
    bool curved = true;  // bends with the run's world curve
};

class SuitChange : public engine::Behaviour {
public:
    struct SuitList {
        int id = 0;
        std::string suitListStr;  // part names joined by U+FF0C
    };

    std::vector<SuitList> lists;
    int currentId = 0;
    bool changeOnStart = true;
    engine::ui::Image* ccIcon = nullptr;
    std::vector<engine::GameObject*> openedChild;
    std::vector<SuitMaterial> runMaterialList, uiMaterialList;

    void Awake() override;
    void Start() override;
    void OnEnable() override;

    // Fills `lists` from the character table (Start does it; callable earlier).
    void BuildLists();
    void SetSuit(int id);
    int NextIndex() const;
    int PreIndex() const;
    void SetAsNotSeen();
    void SetAsDefault();
    void SetRunTavrinMatirial();
    void SetUITavrinMatirial();

    // The id SetSuit dresses for `id` (wrapped round the list); 0 without lists.
    int WrapId(int id) const;
    // "A，B，C" split at the full-width comma.
    static std::vector<std::string> SplitNames(const std::string& text);
    // The material sets the game uses: the parts as built for the run, brighter with
    // rim light and unbent for the interface; one entry per character number.
    static std::vector<SuitMaterial> RunSet();
    static std::vector<SuitMaterial> UISet();

private:
    void ApplyMaterials(const std::vector<SuitMaterial>& set);
    struct Entry {
        std::string from;  // the list text the parts were found for
        bool resolved = false;
        std::vector<engine::GameObject*> parts;  // found below the figure, in list order
    };
    const std::vector<engine::GameObject*>& PartsOf(size_t index);
    std::vector<Entry> entries_;
    struct Base {
        engine::MeshRenderer* renderer;
        std::shared_ptr<engine::Material> material;
        int mid;  // the material number of its part
    };
    std::vector<Base> bases_;  // every part renderer's own material, taken once
    bool basesTaken_ = false;
};

} // namespace tavrin
