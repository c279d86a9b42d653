#pragma once
// Running the game program from a test: its exit code and everything it printed.
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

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

// The game as a child process a test can kill; its output and errors go to `out`.
inline pid_t SpawnTavrin(const std::vector<std::string>& args, const std::filesystem::path& out) {
    std::vector<char*> argv;
    std::string exe = TAVRIN_EXE;
    argv.push_back(exe.data());
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&fa, 1, 2);
    pid_t pid = -1;
    if (posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    return pid;
}

inline std::string ReadFileText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace tavrin::testing
