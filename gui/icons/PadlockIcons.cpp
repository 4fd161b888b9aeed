// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/icons/PadlockIcons.h"

#include "gui/common/EditorConstants.h"
#include "gui/icons/IconDocuments.h"
#include "gui/icons/SvgHelpers.h"

namespace Torvel
{
// The colours and shapes exist before the body runs, so the loop can pair them by index.
PadlockIcons::PadlockIcons()
    : colours{ shared::editor::themeGrey.colour(), shared::editor::themeAccent.colour() }
    , shapes{ juce::Drawable::parseSVGPath (Icons::padlockOpenPath),
              juce::Drawable::parseSVGPath (Icons::padlockClosedPath) }
{
    // Filled with non-zero winding; createDrawablePath uses the width only when stroking.
    for (std::size_t i = 0; i < icons.size(); ++i)
        icons[i] = createDrawablePath (shapes[i], colours[i], svgFillNonZero, 1.0f);
}
} // namespace Torvel
