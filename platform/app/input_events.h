#pragma once
// Raw input of one frame, in window pixels (origin top-left, y down).
// The window host and scripted input both push here, so they share one path.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct InputEvent {
    enum class Type : uint8_t {
        PointerDown,   // mouse button or finger down
        PointerMove,
        PointerUp,
        KeyDown,
        KeyUp,
        Wheel,
        FocusLost,
        FocusGained,
    };
    Type type = Type::PointerMove;
    float x = 0, y = 0;   // pointer position in pixels
    int pointerId = 0;    // 0: mouse / first finger; fingers count up from 1
    int button = 1;       // mouse button (1 left)
    int32_t key = 0;      // SDL keycode value (SDLK_LEFT, 'a', ...)
    float wheel = 0;      // wheel steps, positive away from the user
};

class InputEvents {
public:
    static void Push(const InputEvent& e) { pending().push_back(e); }
    // The input module takes the events at the start of a frame.
    static void TakeInto(std::vector<InputEvent>& out) {
        out.clear();
        out.swap(pending());
        // the two buffers trade places every frame: both keep room for a busy frame
        if (pending().capacity() < kRoom) pending().reserve(kRoom);
    }
    static void Clear() { pending().clear(); }

private:
    static constexpr size_t kRoom = 64;
    static std::vector<InputEvent>& pending() {
        static std::vector<InputEvent> v = [] {
            std::vector<InputEvent> r;
            r.reserve(kRoom);
            return r;
        }();
        return v;
    }
};

} // namespace engine
