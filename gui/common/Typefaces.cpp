#include "gui/common/Typefaces.h"

#include "resources/EmbeddedData.h"

CELLARO_EMBEDDED_BLOB (OpenSansRegular)
CELLARO_EMBEDDED_BLOB (OpenSansSemibold)
CELLARO_EMBEDDED_BLOB (OpenSansBold)

namespace shared::editor
{
namespace
{
    juce::Typeface::Ptr makeTypeface (EmbeddedBlob font)
    {
        return juce::Typeface::createSystemTypefaceFor (font.data, font.size);
    }
} // namespace

// Function-local statics: made by the first caller, with the compiler's guard against a
// second thread arriving meanwhile.
const juce::Typeface::Ptr& regularTypeface()
{
    static const juce::Typeface::Ptr face = makeTypeface (OpenSansRegular_blob());
    return face;
}

const juce::Typeface::Ptr& semiBoldTypeface()
{
    static const juce::Typeface::Ptr face = makeTypeface (OpenSansSemibold_blob());
    return face;
}

const juce::Typeface::Ptr& boldTypeface()
{
    static const juce::Typeface::Ptr face = makeTypeface (OpenSansBold_blob());
    return face;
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
