/*
 * Appends a frame's visible QMenu children to the children Qt already reports for it, so that
 * counting, lookup by index and search by object agree on one numbering. The factory gives this
 * interface to FrameWidget objects alone. No list of menus is kept: they are gathered anew at each
 * query, so a menu that closes drops out by itself.
 */
#include "FrameAccessible.h"

#include "QtWindow.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMenu>

namespace mirelo::owl {

namespace {

// The frame's widgets, then its open pop-up menus.
class FrameAccessible : public QAccessibleWidget {
  public:
    explicit FrameAccessible(QWidget* frame) : QAccessibleWidget(frame, QAccessible::Window) {}

    int childCount() const override {
        return QAccessibleWidget::childCount() + int(popups().size());
    }
    // With 3 widgets and 1 open menu, indices 0 to 2 go to the base class, 3 gives the menu's
    // interface and 4 gives null.
    QAccessibleInterface* child(int index) const override {
        const int widgets = QAccessibleWidget::childCount();
        if (index < widgets) return QAccessibleWidget::child(index);
        const QList<QMenu*> open = popups();
        return index - widgets < open.size()
                   ? QAccessible::queryAccessibleInterface(open[index - widgets])
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (auto* menu = child ? qobject_cast<QMenu*>(child->object()) : nullptr)
            if (const qsizetype k = popups().indexOf(menu); k >= 0)
                return QAccessibleWidget::childCount() + int(k);
        return QAccessibleWidget::indexOfChild(child);
    }

  private:
    QList<QMenu*> popups() const {
        QList<QMenu*> open;
        for (QObject* o : widget()->children())
            if (auto* menu = qobject_cast<QMenu*>(o); menu && menu->isVisible()) open << menu;
        return open;
    }
};

QAccessibleInterface* FrameFactory(const QString&, QObject* object) {
    // Null tells Qt that this factory has no answer, so other objects keep their usual interface.
    if (auto* frame = dynamic_cast<FrameWidget*>(object)) return new FrameAccessible(frame);
    return nullptr;
}

} // namespace

void InstallFrameAccessibility() {
    QAccessible::installFactory(FrameFactory);
}

void AnnouncePopup(QMenu& menu) {
    // A new child of the frame, so that readers that keep a copy of the tree learn of it.
    QAccessibleEvent created(&menu, QAccessible::ObjectCreated);
    QAccessible::updateAccessibility(&created);
}

} // namespace mirelo::owl
