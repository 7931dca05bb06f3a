#pragma once

// The program's own help window: the user guide, an HTML file, shown without
// any outside viewer. Links inside the guide are followed in the window;
// Escape closes it and Alt+Left goes back.

#include <QString>

namespace platform {

// Shows the guide at `path` in the help window, opening the window or
// bringing it forward (a guide already shown stays where the reader left it).
// False when there is no such file.
bool showGuide(const QString &path);

}  // namespace platform
