// The program's icon for its windows, at the sizes desktops show in title bars, task bars and
// switchers.
#pragma once

#include "platform/owl/WindowBackend.h"

#include <vector>

namespace mirelo::resources {

std::vector<owl::IconImage> WindowIconImages();

} // namespace mirelo::resources
