/*
 * Starts a run: the input script and the trace file are opened first, so a failure of either
 * returns before the profile or the scene is touched. The world is built next, and only then do
 * playback and tracing begin.
 */
#include "runner/run_session.h"

#include <exception>

#include "platform/input/scripted_input.h"

namespace tavrin {

bool RunSession::Start(engine::Scene& scene, const RunSessionOptions& options, std::string& error) {
    engine::ScriptedInput script;
    if (!options.inputPath.empty()) {
        try {
            script = engine::ScriptedInput::Load(options.inputPath);
        } catch (const std::exception& e) {
            error = e.what();
            return false;
        }
    }
    if (!options.tracePath.empty() && !trace.Open(options.tracePath)) {
        error = "cannot write the trace " + options.tracePath;
        return false;
    }
    RunWorld::PrepareProfileForRun();
    RunWorldOptions wo;
    wo.developerKeys = options.developerKeys;
    world = RunWorld::Build(scene, wo);
    if (!options.inputPath.empty()) engine::ScriptedInput::Play(std::move(script));
    // Hooks and links go in last, so run events raised during Build are not traced.
    if (!options.tracePath.empty()) trace.Install();
    return true;
}

} // namespace tavrin
