#pragma once
// Assembly of the town guide's screens 6 to 22 over the town interface: each screen dims
// the town around the control its lesson wants, frames it, points a hand at it and
// speaks through the guide cat's bubble; its `ClickGuideBtn` button performs the step.
//
//   SLGGuideUI& guide = BuildTownGuide(townCanvas.transform());   // after every town window
//   guide.targets[19 - 6] = [w] { return &w->chosenHangonTB->transform(); };
namespace engine {
class Transform;
}

namespace tavrin {

class SLGGuideUI;

// Builds the guide as the last child of the town canvas (so it lies over every window),
// pointing at the town's own controls; the windows of other folders are the caller's to
// set in `targets`.
SLGGuideUI& BuildTownGuide(engine::Transform& canvas);

} // namespace tavrin
