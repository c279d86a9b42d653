/*
 * Writes the run as JSON Lines: a line at the end of each frame and further lines for events as
 * they happen. Open chooses the output, Install connects the trace to the run links and the frame
 * loop, and Close undoes both. Run events arrive through the links, while other code reaches the
 * installed trace through the static Emit functions and current_. All of these end in Write, which
 * drops lines when no output is open.
 */
#include "runner/run_trace.h"

#include <cinttypes>

#include "platform/app/application.h"
#include "platform/core/scene.h"
#include "platform/time/time.h"
#include "runner/game_data.h"
#include "runner/player_controller.h"
#include "runner/run_links.h"

namespace tavrin {

RunTrace::~RunTrace() { Close(); }

bool RunTrace::Open(const std::string& path) {
    // Reopening first detaches the earlier output, so Install has to be called again afterwards.
    Close();
    if (path == "-") {
        out_ = stdout;
        ownsFile_ = false;
        return true;
    }
    out_ = std::fopen(path.c_str(), "w");
    ownsFile_ = out_ != nullptr;
    return out_ != nullptr;
}

void RunTrace::Install() {
    // Both link handlers and the frame hook capture this object, so it must stay at its address
    // until Close has removed them.
    RunLinks::Get().runEvent = [this](const char* name, float value) {
        Write(EventLine(name, value));
        // events are few: flushed at once, so the trace of a killed game holds all before the kill
        if (out_) std::fflush(out_);
    };
    RunLinks::Get().pickupEvent = [this](const char* kind, float value) {
        Write(EventLine("pickup", value, kind));
        if (out_) std::fflush(out_);
    };
    current_ = this;
    hook_ = engine::Application::Get().AddHook(
        engine::FramePhase::EndOfFrame,
        [this] {
            // The scene check comes first, so a frame line follows the name of the scene it
            // belongs to.
            CheckScene();
            Write(FrameLine());
        },
        50);
}

// sceneName_ holds the last name written, so a scene is reported once per switch, however often
// this is called.
void RunTrace::CheckScene() {
    // a switch of the engine's scene ("Splash", "LoadingScene", "UIScene")
    if (auto* s = engine::Application::Get().activeScene(); s && s->name() != sceneName_) {
        sceneName_ = s->name();
        Write("{\"event\":\"scene\",\"frame\":" + std::to_string(engine::Time::frameCount) + ",\"name\":\"" +
              sceneName_ + "\"}");
    }
}

void RunTrace::Emit(const std::string& jsonObject) {
    if (!current_) return;
    // the scene an event happens in is named before it
    current_->CheckScene();
    current_->Write(jsonObject);
    if (current_->out_) std::fflush(current_->out_);
}

namespace {

// a JSON string of whatever text a store sent
std::string Quoted(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

} // namespace

void RunTrace::EmitPay(int payId, const std::string& result, int transaction, bool stale) {
    if (!current_) return;
    std::string line = "{\"event\":\"pay\",\"frame\":" + std::to_string(engine::Time::frameCount) +
                       ",\"id\":" + std::to_string(payId) + ",\"result\":" + Quoted(result);
    // Optional fields are left out rather than written as 0 or false, so a reader must treat a
    // missing one as that value.
    if (transaction) line += ",\"transaction\":" + std::to_string(transaction);
    if (stale) line += ",\"stale\":true";
    Emit(line + "}");
}

void RunTrace::EmitGrant(const char* kind, int amount, int source) {
    if (!current_) return;
    Emit(std::string("{\"event\":\"grant\",\"frame\":") + std::to_string(engine::Time::frameCount) +
         ",\"kind\":\"" + kind + "\",\"amount\":" + std::to_string(amount) + ",\"source\":" +
         std::to_string(source) + "}");
}

void RunTrace::Close() {
    // A nonzero hook shows that Install ran. A trace that was only opened skips this and leaves
    // links installed by others alone.
    if (hook_) {
        engine::Application::Get().RemoveHook(hook_);
        hook_ = 0;
        RunLinks::Get().runEvent = nullptr;
        RunLinks::Get().pickupEvent = nullptr;
    }
    // Another trace may have been installed since; its registration must survive this Close.
    if (current_ == this) current_ = nullptr;
    if (out_) {
        std::fflush(out_);
        // Standard output is flushed but left open, since the rest of the process still uses it.
        if (ownsFile_) std::fclose(out_);
    }
    out_ = nullptr;
}

void RunTrace::Write(const std::string& line) {
    // FrameLine returns an empty string while there is no game data or hero; skipping it here
    // avoids blank lines in the trace.
    if (!out_ || line.empty()) return;
    std::fputs(line.c_str(), out_);
    std::fputc('\n', out_);
}

std::string RunTrace::FrameLine() {
    auto* gd = GameData::Existing();
    auto* pc = PlayerController::Instance;
    if (!gd || !pc) return {};
    auto p = pc->transform().localPosition();
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "{\"frame\":%d,\"time\":%.4f,\"distance\":%.3f,\"score\":%.3f,\"coins\":%.0f,\"speed\":%.3f,"
                  "\"state\":%d,\"lane\":%d,\"x\":%.3f,\"y\":%.3f,\"z\":%.3f,\"roadDifficulty\":%d,"
                  "\"roadSubject\":%d,\"pauseRun\":%s}",
                  engine::Time::frameCount, engine::Time::time, gd->m_RunDistance, gd->m_GameScore, gd->m_GetCoin,
                  pc->runSpeed, static_cast<int>(pc->playerState), static_cast<int>(pc->playLane), p.x, p.y, p.z,
                  gd->roadDifficulty, gd->roadSubject, gd->pauseRun ? "true" : "false");
    return buf;
}

std::string RunTrace::EventLine(const char* name, float value, const char* kind) {
    auto* pc = PlayerController::Instance;
    char buf[256];
    // An event raised without a hero is still written, with its position as 0, 0, 0.
    float x = 0, y = 0, z = 0;
    if (pc) {
        auto p = pc->transform().localPosition();
        x = p.x, y = p.y, z = p.z;
    }
    if (kind)
        std::snprintf(buf, sizeof buf,
                      "{\"event\":\"%s\",\"kind\":\"%s\",\"frame\":%d,\"value\":%.3f,\"x\":%.3f,\"y\":%.3f,\"z\":%.3f}",
                      name, kind, engine::Time::frameCount, value, x, y, z);
    else
        std::snprintf(buf, sizeof buf, "{\"event\":\"%s\",\"frame\":%d,\"value\":%.3f,\"x\":%.3f,\"y\":%.3f,\"z\":%.3f}",
                      name, engine::Time::frameCount, value, x, y, z);
    return buf;
}

} // namespace tavrin
