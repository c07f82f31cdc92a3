#include "resources/WindowIcon.h"

#include "resources/Canvas.h"
#include "resources/Icons.h"

namespace mirelo::resources {

std::vector<owl::IconImage> WindowIconImages() {
    std::vector<owl::IconImage> images;
    for (int size : {16, 22, 24, 32, 48, 64}) {
        // Finer sampling where a pixel holds more of the model.
        Canvas canvas(size, size, float(size) / IconSize, size <= 32 ? 8 : 4);
        PaintProgramIcon(canvas);
        images.push_back({size, size, canvas.argb()});
    }
    return images;
}

} // namespace mirelo::resources
