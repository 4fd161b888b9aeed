#include "gui/editor/EditorPictures.h"

#include "resources/Artwork.h"

namespace Torvel::EditorPictures
{
juce::Image load (int index)
{
    const auto blob = Artwork::picture (index);
    if (blob.data == nullptr || blob.size == 0)
        return {};
    return juce::ImageFileFormat::loadFrom (blob.data, blob.size);
}

juce::Image cached (int index)
{
    const auto blob = Artwork::picture (index);
    if (blob.data == nullptr || blob.size == 0)
        return {};
    return juce::ImageCache::getFromMemory (blob.data, (int) blob.size);
}
} // namespace Torvel::EditorPictures
