#pragma once
// The town's answers to the hooks of the layers below: the run flow's (task window,
// build hint, the results screen's flags) and the advert helper's (is the town's main
// panel in front, the town's pop-up). The main scene's assembly installs them.
namespace tavrin {

void InstallTownLinks();

} // namespace tavrin
