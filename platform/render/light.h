#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

// A directional light shining along its transform's +z. Up to four lights
// are used at once (the first enabled ones in creation order).
class Light : public Component {
public:
    Light();
    ~Light() override;

    Color color = Color::White();
    float intensity = 1.f;
    bool enabled = true;

    bool isActiveAndEnabled() const;
    Vec3 direction() const;
    static const std::vector<Light*>& all();
    static constexpr int kMaxLights = 4;
};

// Scene-wide light settings.
struct RenderSettings {
    static inline Color ambientLight{0.4f, 0.4f, 0.42f, 1.f};
    // samples per pixel of the 3D image (multisampled edges); 0 or 1: off
    static inline int antiAliasing = 0;
    // Where the 3D image is not multisampled: one full-screen pass that blends
    // across hard edges of strong contrast (rails, lane marks, cacti) before the
    // interface is drawn, so text stays sharp.
    static inline bool edgeSmoothing = false;
};

} // namespace engine
