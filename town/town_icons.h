#pragma once
// The town's own button pictures, painted in code and cached: "Task" (hammer),
// "Role" (cat face), "Shop" (cart), "Mission" (checklist), "Video" (play screen),
// "Star" (town score badge).
#include <memory>
#include <string>

#include "platform/render/texture.h"

namespace tavrin {

std::shared_ptr<engine::Sprite> TownIcon(const std::string& name);

} // namespace tavrin
