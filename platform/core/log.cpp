/*
 * Sends each line of text to the registered sinks and to standard error, with a console level that
 * starts from the environment. One process-wide state, made on first use, holds the level and the
 * sinks. A write keeps the mutex locked while the sinks run, so a sink must not log, or add or
 * remove sinks, itself: the mutex is not recursive.
 */
#include "platform/core/log.h"

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <mutex>
#include <vector>

namespace engine {
namespace {

LogLevel LevelFromEnv() {
    const char* v = std::getenv("TAVRIN_LOG");
    if (!v) return LogLevel::Warning;  // players see problems, developers ask for more
    if (!std::strcmp(v, "debug")) return LogLevel::Debug;
    if (!std::strcmp(v, "info")) return LogLevel::Info;
    if (!std::strcmp(v, "warn") || !std::strcmp(v, "warning")) return LogLevel::Warning;
    if (!std::strcmp(v, "error")) return LogLevel::Error;
    if (!std::strcmp(v, "off")) return LogLevel::Off;
    // Set, but matching none of the names: even "Debug" with a capital ends here, since the
    // comparison is exact.
    return LogLevel::Info;
}

struct LogState {
    std::mutex mutex;
    LogLevel level = LevelFromEnv();
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextId = 1;
};

LogState& State() {
    static LogState s;
    return s;
}

const char* Tag(LogLevel l) {
    switch (l) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    default: return "";
    }
}

} // namespace

bool Log::Wants(LogLevel level) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // One sink makes every level wanted. Without sinks, at level Warning (2), Info (1) is refused
    // and Error (3) passes.
    return !s.sinks.empty() || (level >= s.level && s.level != LogLevel::Off);
}

void Log::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // a line nobody reads costs no copy
    if (s.sinks.empty() && (level < s.level || s.level == LogLevel::Off)) return;
    // Sinks take a std::string, so the text is copied once and shared by them all.
    if (!s.sinks.empty()) {
        std::string line(text);
        for (auto& [id, sink] : s.sinks) sink(level, line);
    }
    // the console line goes out without a copy: a line during a frame allocates nothing
    if (level >= s.level && s.level != LogLevel::Off) {
        std::cerr << "[tavrin " << Tag(level) << "] " << text << '\n';
    }
}

void Log::SetLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().level = level;
}

LogLevel Log::Level() { return State().level; }

int Log::AddSink(Sink sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Ids count up and are not reused, so an old id cannot remove a newer sink.
    int id = s.nextId++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [id](auto& p) { return p.first == id; });
}

LogCapture::LogCapture() {
    id_ = Log::AddSink([this](LogLevel, const std::string& line) { lines_.push_back(line); });
}
LogCapture::~LogCapture() { Log::RemoveSink(id_); }

bool LogCapture::Contains(std::string_view fragment) const {
    for (auto& l : lines_)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

} // namespace engine
