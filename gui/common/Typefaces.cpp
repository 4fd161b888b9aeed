// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/common/Typefaces.h"

#include "resources/EmbeddedData.h"

#include <juce_events/juce_events.h>

CELLARO_EMBEDDED_BLOB (OpenSansRegular)
CELLARO_EMBEDDED_BLOB (OpenSansSemibold)
CELLARO_EMBEDDED_BLOB (OpenSansBold)

namespace shared::editor
{
namespace
{
    enum Face
    {
        regular,
        semiBold,
        bold,
        numFaces
    };

    // The faces, each made when first asked for and shared from then on. The holder is made on
    // first use too (nothing runs while the library loads), guarded against threads racing to
    // make it, and deleted when JUCE shuts down, so that the faces and their glyphs go before
    // the library's own static objects do.
    class EmbeddedTypefaces final : private juce::DeletedAtShutdown
    {
    public:
        EmbeddedTypefaces() = default;
        ~EmbeddedTypefaces() override { clearSingletonInstance(); }

        const juce::Typeface::Ptr& get (Face face)
        {
            const juce::ScopedLock lock (faceLock);
            auto& made = faces[(size_t) face];
            if (made == nullptr)
            {
                const EmbeddedBlob data = face == regular    ? OpenSansRegular_blob()
                                          : face == semiBold ? OpenSansSemibold_blob()
                                                             : OpenSansBold_blob();
                made = juce::Typeface::createSystemTypefaceFor (data.data, data.size);
            }
            return made;
        }

        JUCE_DECLARE_SINGLETON (EmbeddedTypefaces, false)

    private:
        juce::CriticalSection faceLock;
        std::array<juce::Typeface::Ptr, numFaces> faces;
    };

    JUCE_IMPLEMENT_SINGLETON (EmbeddedTypefaces)
} // namespace

const juce::Typeface::Ptr& regularTypeface()
{
    return EmbeddedTypefaces::getInstance()->get (regular);
}

const juce::Typeface::Ptr& semiBoldTypeface()
{
    return EmbeddedTypefaces::getInstance()->get (semiBold);
}

const juce::Typeface::Ptr& boldTypeface()
{
    return EmbeddedTypefaces::getInstance()->get (bold);
}

const juce::Typeface::Ptr& mediumTypeface()
{
    return semiBoldTypeface();
}

std::size_t embeddedFontBytes() noexcept
{
    return OpenSansRegular_blob().size + OpenSansSemibold_blob().size + OpenSansBold_blob().size;
}
} // namespace shared::editor
