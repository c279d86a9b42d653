#pragma once
// Installs the town into the main scene: the runflow's hooks for the town root, the
// task window and the results screen's flags, the advert helper's town questions,
// and the town's map objects as targets of scripted taps. Call before "UIScene" builds.
namespace tavrin {

void InstallTownLinks();

} // namespace tavrin
