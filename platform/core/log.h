#pragma once
// One developer log for the whole game. Quiet in tests unless TAVRIN_LOG asks.
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void Write(LogLevel level, std::string_view text);
    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    // Lines below this level are dropped before reaching the console.
    static void SetLevel(LogLevel level);
    static LogLevel Level();
    // Whether a line of this level reaches anyone (the console or a sink): callers
    // that build a line every few frames ask first.
    static bool Wants(LogLevel level);
    // Extra sinks see every line whatever the console level (tests use this).
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

// Streams a message: LogLine(LogLevel::Info) << "x=" << x;
class LogLine {
public:
    explicit LogLine(LogLevel level) : level_(level) {}
    ~LogLine() { Log::Write(level_, out_.str()); }
    template <class T> LogLine& operator<<(const T& v) { out_ << v; return *this; }
private:
    LogLevel level_;
    std::ostringstream out_;
};

// Collects log lines while alive; for tests that check what was reported.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<std::string>& lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;
private:
    int id_;
    std::vector<std::string> lines_;
};

} // namespace engine
