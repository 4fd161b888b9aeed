// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/panels/ImpulseFileLoader.h"

#include "gui/editor/MessageBoxes.h"
#include "gui/panels/ImpulseFileProbe.h"

namespace Torvel
{
ImpulseFileLoader::ImpulseFileLoader (EditorInterface& processorToUse)
    : processor (processorToUse)
{
}

ImpulseFileLoader::Result ImpulseFileLoader::load (const juce::String& path)
{
    // A refusal is reported through showRefusal when it is set, otherwise through the matching
    // message box for warningOwner; the reason is returned as the result.
    auto refuse = [this] (Result why)
    {
        if (showRefusal)
            showRefusal (why);
        else if (why == pathTooLong)
            Torvel::Dialogs::showImpulsePathTooLongMessage (warningOwner.getComponent());
        else
            Torvel::Dialogs::showImpulseFormatMessage (warningOwner.getComponent());
        return why;
    };

    // Length is counted in characters: 259 passes, while 260 is refused before the file system is
    // touched.
    if (path.length() >= maxPathLength)
        return refuse (pathTooLong);
    // A relative path, like a missing file, returns noFile without any warning.
    if (!juce::File::isAbsolutePath (path))
        return noFile;
    switch (ImpulseFileProbe::check (path))
    {
        case ImpulseFileProbe::accepted:
            break;
        case ImpulseFileProbe::noFile:
            return noFile;
        case ImpulseFileProbe::refused:
        case ImpulseFileProbe::timedOut:
            return refuse (formatRefused);
    }

    // Only an accepted file gets here: the path is stored, the list is told, and refreshAll and
    // impulsePathChanged are raised.
    processor.setImpulsePath (path);
    if (showImpulsePath)
        showImpulsePath (path);
    if (markImpulsePathRefreshed)
        markImpulsePathRefreshed();
    auto& flags = processor.getChangeFlags();
    ChangeFlags::raise (flags.refreshAll);
    ChangeFlags::raise (flags.impulsePathChanged);
    return loaded;
}
} // namespace Torvel
