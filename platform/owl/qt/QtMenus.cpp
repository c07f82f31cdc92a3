// The menu bar and the pop-up menus on Qt's menus, so that mnemonics, keyboard use and screen
// readers work as on every desktop menu.
//
// Implements: a QMenuBar of the frame's pop-ups, QMenus with separators and mnemonics as the
// ampersands say, item states from the window's command enablers whenever a menu opens, the
// chosen item as WM_COMMAND; TrackPopupMenu as a QMenu shown at a screen point.
// Does not: accelerators (the program has none), menus nested deeper than one pop-up level,
// owner-drawn or bitmap items.
#include "FrameAccessible.h"
#include "QtWindow.h"
#include "platform/owl/Menu.h"
#include "platform/owl/Messages.h"
#include "platform/owl/WindowCore.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

namespace mirelo::owl {

namespace {

// Fills the menu with the items, each action holding its command.
void addItems(QMenu& menu, const std::vector<MenuItem>& items) {
    for (const MenuItem& item : items) {
        if (item.isSeparator()) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(QString::fromUtf8(item.text.c_str()));
        action->setData(item.id);
    }
}

// The enablers decide each item's state as the menu opens.
void updateStates(QMenu& menu, WindowCore& core) {
    for (QAction* action : menu.actions()) {
        if (action->isSeparator() || !action->data().isValid()) continue;
        const WindowCore::CommandState state = core.commandState(action->data().toUInt());
        action->setEnabled(state.enabled);
        action->setCheckable(state.checkable);
        action->setChecked(state.checked);
    }
}

} // namespace

int QtWindow::setMenuBar(const MenuItem* bar) {
    delete menuBar_;
    menuBar_ = nullptr;
    frame_->setMenuBar(nullptr);
    if (!bar || frameless()) return 0;
    menuBar_ = new QMenuBar(frame_.get());
    for (const MenuItem& popup : bar->items) {
        QMenu* menu = menuBar_->addMenu(QString::fromUtf8(popup.text.c_str()));
        // The items are made when the menu first opens: a start shows only the bar.
        QObject::connect(menu, &QMenu::aboutToShow, [this, menu, items = &popup.items] {
            if (menu->isEmpty()) addItems(*menu, *items);
            if (alive()) updateStates(*menu, core_);
        });
        QObject::connect(menu, &QMenu::triggered, [this](QAction* action) {
            // After the menu has closed, as a chosen item's command arrives.
            const UINT id = action->data().toUInt();
            post([this, id] { core_.deliver(WM_COMMAND, id); });
        });
    }
    frame_->setMenuBar(menuBar_);
    return int(menuBar_->sizeHint().height() * scale());
}

UINT QtWindow::trackPopup(const MenuItem& popup, POINT screen) {
    QMenu menu(frame_.get());
    addItems(menu, popup.items);
    updateStates(menu, core_);
    // Once it shows, inside its own loop.
    QTimer::singleShot(0, &menu, [&menu] { AnnouncePopup(menu); });
    const qreal s = scale();
    QAction* chosen = menu.exec(QPoint(int(screen.x / s), int(screen.y / s)));
    return chosen && alive() ? chosen->data().toUInt() : 0;
}

} // namespace mirelo::owl
