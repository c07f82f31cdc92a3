/*
 * Records in public fields what the window core asks for, so that a test can read it, and answers
 * from preset values. Nothing runs by itself: posted tasks wait for runPosted, a scheduled paint
 * waits for runPendingPaint, and run returns at once.
 */
#include "NullPlatform.h"

#include "Menu.h"
#include "Messages.h"

#include <utility>

namespace mirelo::owl {

namespace {

int MetricOf(const NullMetrics& m, int index) {
    switch (index) {
    case SM_CXSCREEN:
        return m.cxScreen;
    case SM_CYSCREEN:
        return m.cyScreen;
    case SM_CXFRAME:
        return m.cxFrame;
    case SM_CYFRAME:
        return m.cyFrame;
    case SM_CYCAPTION:
        return m.cyCaption;
    case SM_CYMENU:
        return m.cyMenu;
    case SM_CXICON:
    case SM_CYICON:
        return WindowCore::IconSize;
    default:
        return 0;
    }
}

} // namespace

NullWindowBackend::NullWindowBackend(WindowCore& c, const NullMetrics& m, bool estimate)
    : core(c), metrics(m), estimateFrame(estimate) {}

FrameMargins NullWindowBackend::initialFrame() const {
    const int caption = core.frameless() ? 0 : metrics.cyCaption;
    // With the default metrics the second value is 4 + 20 = 24, or 4 for a frameless window, while
    // the fourth stays 4.
    return {metrics.cxFrame, metrics.cyFrame + caption, metrics.cxFrame, metrics.cyFrame,
            !estimateFrame};
}

void NullWindowBackend::setIcon(std::span<const IconImage> images) {
    icon.assign(images.begin(), images.end());
    ++iconsSet;
}

int NullWindowBackend::setMenuBar(const MenuItem* bar) {
    menuBar = bar != nullptr;
    menuBarItems = bar;
    return bar ? metrics.cyMenu : 0;
}

UINT NullWindowBackend::trackPopup(const MenuItem& popup, POINT screen) {
    // A copy: the menu is the caller's, and goes once the pop-up has closed.
    Popup shown{{}, screen};
    for (const MenuItem& item : popup.items)
        shown.items.push_back(item.text);
    popups.push_back(std::move(shown));
    // The choice serves one pop-up only: it goes back to 0 here, so the next one returns 0 unless
    // the test sets it again.
    return std::exchange(popupChoice, 0);
}

void NullWindowBackend::runPosted() {
    // The queue is emptied before the first task runs, so a task may post another without
    // disturbing this loop; the new one waits for the next call.
    for (auto tasks = std::exchange(posted, {}); auto& task : tasks)
        task();
}

void NullWindowBackend::destroy() {
    destroyed = true, visible = false;
    timers.clear();
    timersAt.clear();
}

void NullWindowBackend::present(gdi::Surface&, const std::vector<RECT>& boxes) {
    presented.insert(presented.end(), boxes.begin(), boxes.end());
}

void NullWindowBackend::runPendingPaint() {
    // Cleared before painting, so that a paint scheduled during paintDue stays pending.
    paintScheduled = false;
    core.paintDue();
}

void NullWindowBackend::clipCursor(const RECT* r) {
    cursorClipped = r != nullptr;
    cursorClip = r ? *r : RECT{};
}

std::unique_ptr<WindowBackend> NullPlatform::createWindow(WindowCore& core) {
    auto backend = std::make_unique<NullWindowBackend>(core, metrics_, estimateFrame);
    lastPeer = backend.get();
    return backend;
}

int NullPlatform::run() {
    return quitCode;
}

int NullPlatform::systemMetric(int index) const {
    return MetricOf(metrics_, index);
}

} // namespace mirelo::owl
