#pragma once
// One reset of the process-wide state the engine keeps between scenes (tweens,
// input and scripted input, developer keys, time scale, adverts and payments, and
// every scene link table), shared by every fixture. EngineTest calls it on set-up
// and tear-down; fixtures reset only what is their own.
namespace tavrin::testing {

void ResetProcessState();

} // namespace tavrin::testing
