// libFuzzer: any text as an input script either loads, with every event inside the frame
// range and in frame order, or fails with one short ParseError.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/scripted_input.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // long enough for thousands of lines and for a word far past what an error may quote
    static std::vector<char*> args(*argv, *argv + *argc);
    static std::string maxLen = "-max_len=65536";
    bool given = false;
    for (int i = 1; i < *argc; ++i) given = given || std::string((*argv)[i]).rfind("-max_len=", 0) == 0;
    if (!given) args.push_back(maxLen.data());
    args.push_back(nullptr);
    *argc = static_cast<int>(args.size()) - 1;
    *argv = args.data();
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
