// SPDX-License-Identifier: GPL-3.0-or-later
#include "LV2EditorUI.h"

#include "LV2Layout.h"
#include "LV2PluginInstance.h"

#include "formats/X11ErrorFilter.h"

#include <functional>

namespace cellaro::lv2
{
// The desktop window in the host's parent: holds the editor, tells resizes apart by who made
// them (the host resizes the holder, the editor's corner resizes the editor).
class LV2EditorUI::Holder : public juce::Component
{
public:
    Holder (std::unique_ptr<juce::AudioProcessorEditor> ed, std::function<void (int, int)> onEditorResize,
            std::function<void()> onHostResize)
        : editor (std::move (ed))
        , editorResized (std::move (onEditorResize))
        , hostResized (std::move (onHostResize))
    {
        setOpaque (true);
        addAndMakeVisible (*editor);
        const juce::ScopedValueSetter<bool> ownChange (followingEditor, true);
        setSize (editor->getWidth(), editor->getHeight());
    }

    ~Holder() override
    {
        removeChildComponent (editor.get());
        editor.reset();
    }

    juce::AudioProcessorEditor& getEditor() noexcept { return *editor; }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }

    void resized() override
    {
        if (followingEditor)
            return;
        {
            const juce::ScopedValueSetter<bool> ownChange (fittingEditor, true);
            editor->setBounds (fittedEditorBounds());
        }
        hostResized();
    }

    void childBoundsChanged (juce::Component* child) override
    {
        if (child != editor.get() || fittingEditor)
            return;
        {
            const juce::ScopedValueSetter<bool> ownChange (followingEditor, true);
            setSize (editor->getWidth(), editor->getHeight());
            editor->setTopLeftPosition (0, 0);
        }
        editorResized (editor->getWidth(), editor->getHeight());
    }

private:
    // The largest size the editor accepts inside the holder (its aspect ratio kept), at the
    // holder's top left; never below the editor's minimum.
    juce::Rectangle<int> fittedEditorBounds() const
    {
        auto bounds = getLocalBounds();
        if (auto* constrainer = editor->getConstrainer())
        {
            if (const double ratio = constrainer->getFixedAspectRatio(); ratio > 0.0)
            {
                const int byHeight = juce::roundToInt (bounds.getHeight() * ratio);
                if (byHeight <= bounds.getWidth())
                    bounds.setWidth (byHeight);
                else
                    bounds.setHeight (juce::roundToInt (bounds.getWidth() / ratio));
            }
            constrainer->checkBounds (bounds, editor->getBounds(), getLocalBounds(), false, false, true,
                                      true);
        }
        return bounds.withPosition (0, 0);
    }

    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::function<void (int, int)> editorResized;
    std::function<void()> hostResized;
    bool followingEditor = false, fittingEditor = false;
};

LV2EditorUI::LV2EditorUI (LV2PluginInstance& p, void* parentWindow, LV2UI_Write_Function w,
                          LV2UI_Controller c, const LV2UI_Resize* resize)
    : plugin (p)
    , write (w)
    , controller (c)
    , hostResize (resize)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin.getProcessor().createEditorIfNeeded());
    if (editor == nullptr)
        return;
    holder = std::make_unique<Holder> (
        std::move (editor), [this] (int width, int height) { editorResizedItself (width, height); },
        [this] { hostResized(); });
    holder->addToDesktop (0, parentWindow);
    holder->setVisible (true);
    hostWindow = std::make_unique<X11HostWindow> (
        (unsigned long) (juce::pointer_sized_uint) holder->getWindowHandle());
    publishSizeLimits (false);
    if (hostResize != nullptr && hostResize->ui_resize != nullptr)
        hostResize->ui_resize (hostResize->handle, holder->getWidth(), holder->getHeight());
}

LV2EditorUI::~LV2EditorUI()
{
    // A host may destroy its window, and ours inside it, before it lets the editor go.
    const X11ErrorFilter::ExpectedErrors teardown;
    hostWindow.reset();
    holder.reset();
    // What the editor's going left in the queue runs now, on the thread its windows belonged
    // to, before the host gets its call back: once the message loop is released, JUCE's own
    // thread dispatches again, beside whatever the host does next.
    messageLoop.dispatchPending();
}

LV2UI_Widget LV2EditorUI::getWidget() const noexcept
{
    return holder != nullptr ? (LV2UI_Widget) holder->getWindowHandle() : nullptr;
}

int LV2EditorUI::idle()
{
    messageLoop.dispatchPending();
    plugin.getParameterPorts().reportPluginChanges (
        [this] (int index, float value)
        {
            if (write != nullptr)
                write (controller, port::firstParameter + (uint32_t) index, sizeof (float), 0, &value);
        });
    followUpOwnResize();
    return 0;
}

int LV2EditorUI::resizeFromHost (int width, int height)
{
    if (holder == nullptr || width <= 0 || height <= 0)
        return 1;
    holder->setSize (width, height);
    return 0;
}

void LV2EditorUI::editorResizedItself (int width, int height)
{
    // Held at exactly this size until the host's window follows: a host that centres an
    // embedded window in a larger space must not stretch the editor back.
    pending = { true, width, height, 0, false };
    publishSizeLimits (true);
    if (hostResize != nullptr && hostResize->ui_resize != nullptr)
        hostResize->ui_resize (hostResize->handle, width, height);
}

void LV2EditorUI::hostResized()
{
    if (!pending.active)
        publishSizeLimits (false);
}

// A host whose window grows to the editor but does not shrink with it gets its top-level
// window shrunk by the difference, once; the window manager and the host's own minimum size
// take it from there.
void LV2EditorUI::followUpOwnResize()
{
    if (!pending.active || hostWindow == nullptr)
        return;
    int parentWidth = 0, parentHeight = 0;
    const bool known = hostWindow->getParentSize (parentWidth, parentHeight);
    ++pending.idleCalls;
    constexpr int callsBeforeNudge = 3, callsBeforeGivingUp = 60;
    if (!known || (parentWidth == pending.width && parentHeight == pending.height)
        || pending.idleCalls > callsBeforeGivingUp)
    {
        pending.active = false;
        publishSizeLimits (false);
        return;
    }
    if (!pending.nudged && pending.idleCalls >= callsBeforeNudge
        && (parentWidth > pending.width || parentHeight > pending.height))
    {
        pending.nudged = true;
        hostWindow->resizeTopLevelBy (juce::jmin (0, pending.width - parentWidth),
                                      juce::jmin (0, pending.height - parentHeight));
    }
}

void LV2EditorUI::publishSizeLimits (bool fixedToCurrent)
{
    if (holder == nullptr || hostWindow == nullptr)
        return;
    const int width = holder->getWidth(), height = holder->getHeight();
    if (fixedToCurrent)
    {
        hostWindow->setSizeLimits (width, height, width, height, width, height);
        return;
    }
    auto* constrainer = holder->getEditor().getConstrainer();
    if (constrainer == nullptr || !holder->getEditor().isResizable())
    {
        hostWindow->setSizeLimits (width, height, width, height, width, height);
        return;
    }
    hostWindow->setSizeLimits (constrainer->getMinimumWidth(), constrainer->getMinimumHeight(),
                               constrainer->getMaximumWidth(), constrainer->getMaximumHeight(), width,
                               height);
}
} // namespace cellaro::lv2
