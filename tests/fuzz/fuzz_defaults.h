#pragma once
// A target's own default run options (from LLVMFuzzerInitialize): each one is added unless
// the command line already gives that option.
#include <string>
#include <vector>

namespace tavrin::fuzz {

inline void AddDefaults(int* argc, char*** argv, std::vector<std::string> defaults) {
    static std::vector<std::string> kept;
    static std::vector<char*> args;
    args.assign(*argv, *argv + *argc);
    for (auto& d : defaults) {
        const std::string name = d.substr(0, d.find('=') + 1);
        bool given = false;
        for (int i = 1; i < *argc; ++i) given = given || std::string((*argv)[i]).rfind(name, 0) == 0;
        if (!given) kept.push_back(d);
    }
    for (auto& k : kept) args.push_back(k.data());
    args.push_back(nullptr);
    *argc = static_cast<int>(args.size()) - 1;
    *argv = args.data();
}

} // namespace tavrin::fuzz
