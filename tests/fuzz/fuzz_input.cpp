// libFuzzer: any text as an input script either loads, with every event inside the frame
// range and in frame order, or fails with one short ParseError.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/scripted_input.h"
#include "tests/fuzz/fuzz_defaults.h"

// long enough for thousands of lines and for a word far past what an error may quote
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    tavrin::fuzz::AddDefaults(argc, argv, {"-max_len=65536"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        auto s = engine::ScriptedInput::Parse(text);
        int last = 0;
        for (const auto& e : s.entries()) {
            // a line's frame plus its swipe's or key's few later frames
            if (e.frame < 1 || e.frame > engine::ScriptedInput::kMaxFrame + 8 || e.frame < last) std::abort();
            last = e.frame;
        }
    } catch (const engine::ScriptedInput::ParseError& e) {
        if (std::string_view(e.what()).size() > 300) std::abort();
    }
    return 0;
}
