#pragma once
// The ears of the scene. While listeners exist, sound is heard only when one of them
// is enabled on an active object; switching the run camera's listener off (the pause
// screen does) silences the game. A scene without any listener hears everything.
#include "platform/core/behaviour.h"

namespace engine {

class AudioListener : public Behaviour {
public:
    AudioListener();
    ~AudioListener() override;
    void OnEnable() override;
    void OnDisable() override;

    // true when nothing exists to listen through, or a listener is live
    static bool hearing();

private:
    static void Changed();
    static inline int existing_ = 0;
    static inline int live_ = 0;
};

} // namespace engine
