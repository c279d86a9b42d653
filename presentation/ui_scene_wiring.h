#pragma once
// The main scene's wiring: installs every upward link of the layers below
// (runner/run_links.h, track/track_links.h, runflow/run_flow_links.h,
// AdHelper::Links, foundation/profile_link.h) with the providers this scene has,
// and, at the end of the build, reports each link still empty once. A link whose
// provider is not built yet is listed as absent in ReportUIScene; a new part
// installs its links in WireUIScene and takes them off that list.
#include "presentation/ui_scene.h"

namespace tavrin {

// Before the scene's objects are built: their Awake may already ask for a link.
void WireUIScene(const UISceneOptions& options);
// After the build: logs the empty links; returns how many are empty and not absent.
int ReportUIScene();

} // namespace tavrin
