#include "gui/editor/EditorPictures.h"

#include "resources/Artwork.h"

#include <juce_events/juce_events.h>

namespace Torvel::EditorPictures
{
namespace
{
    // The key JUCE's ImageCache::getFromMemory files a picture under: its data's address.
    juce::int64 cacheKey (const EmbeddedBlob& blob)
    {
        return (juce::int64) (juce::pointer_sized_int) blob.data;
    }
} // namespace

juce::Image cached (int index)
{
    const auto blob = Artwork::picture (index);
    if (blob.data == nullptr || blob.size == 0)
        return {};
    return juce::ImageCache::getFromMemory (blob.data, (int) blob.size);
}

juce::Image ifCached (int index)
{
    const auto blob = Artwork::picture (index);
    if (blob.data == nullptr || blob.size == 0)
        return {};
    return juce::ImageCache::getFromHashCode (cacheKey (blob));
}

void decodeInBackground (DecoderPool& decoder, int index, std::function<void (const juce::Image&)> done)
{
    decodeInBackground (decoder, index, {}, std::move (done));
}

void decodeInBackground (DecoderPool& decoder, int index, std::function<bool()> stillWanted,
                         std::function<void (const juce::Image&)> done)
{
    const auto blob = Artwork::picture (index);
    if (blob.data == nullptr || blob.size == 0)
        return;
    decoder.pool.addJob (
        [blob, stillWanted = std::move (stillWanted), done = std::move (done)]
        {
            if (stillWanted && !stillWanted())
                return;
            auto image = juce::ImageFileFormat::loadFrom (blob.data, blob.size);
            juce::MessageManager::callAsync (
                [blob, image, done]
                {
                    // Another editor may have decoded it meanwhile: keep the first, share it.
                    auto shared = juce::ImageCache::getFromHashCode (cacheKey (blob));
                    if (!shared.isValid() && image.isValid())
                    {
                        juce::ImageCache::addImageToCache (image, cacheKey (blob));
                        shared = image;
                    }
                    if (done)
                        done (shared);
                });
        });
}
} // namespace Torvel::EditorPictures
