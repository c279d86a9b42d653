#pragma once
// Running the game program from a test: its exit code and everything it printed.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace tavrin::testing {

struct ProgramResult {
    int code = -1;  // -1 when it did not exit by itself
    std::string out;
};

// Runs a shell command line (so a case may set limits or variables first), output and errors together.
inline ProgramResult RunShell(const std::string& cmd) {
    ProgramResult r;
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The game with `args`.
inline ProgramResult RunTavrin(const std::string& args) { return RunShell(std::string("'") + TAVRIN_EXE + "' " + args); }

inline std::string ReadFileText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace tavrin::testing
