// The widgets of a dialog's controls: one made for each control by how it shows, the user's acts
// on it reported to the control, and the control's changes shown on it.
#include "QtDialog.h"

#include "QtSpin.h"
#include "platform/owl/Controls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QValidator>

namespace mirelo::owl {

namespace {

QString Text(const std::string& s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// A label's text without the ampersands that mark mnemonics ("&&" is one ampersand).
QString Plain(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&' && i + 1 < s.size()) ++i;
        out += s[i];
    }
    return Text(out);
}

QRect ToQRect(const RECT& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// Refuses an edit that would take the text past the control's limit.
class TextLimit : public QValidator {
  public:
    TextLimit(const TEdit& edit, QObject* parent) : QValidator(parent), edit_(edit) {}
    State validate(QString& input, int&) const override {
        if (input.contains(QChar('\n')) || input.contains(QChar('\r')) ||
            input.contains(QChar('\t')))
            input = QString::fromStdString(TEdit::OneLine(input.toStdString()));
        const QByteArray utf8 = input.toUtf8();
        return edit_.Fits(std::string_view(utf8.constData(), std::size_t(utf8.size()))) ? Acceptable
                                                                                        : Invalid;
    }

  private:
    const TEdit& edit_;
};

Qt::Alignment EditAlignment(DWORD style) {
    if (style & ES_RIGHT) return Qt::AlignRight | Qt::AlignVCenter;
    if (style & ES_CENTER) return Qt::AlignHCenter | Qt::AlignVCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

Qt::Alignment StaticAlignment(DWORD style) {
    switch (style & 0x3) {
    case SS_RIGHT:
        return Qt::AlignRight | Qt::AlignTop;
    case SS_CENTER:
        return Qt::AlignHCenter | Qt::AlignTop;
    default:
        return Qt::AlignLeft | Qt::AlignTop;
    }
}

// Shows a painted control's pixels, asking for them afresh at every paint.
class PaintedWidget : public QWidget {
  public:
    PaintedWidget(TPaintedControl& control, QWidget* parent) : QWidget(parent), control_(control) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        const QColor face = palette().color(backgroundRole());
        const gdi::Surface& s =
            control_.Render(RGB(BYTE(face.red()), BYTE(face.green()), BYTE(face.blue())));
        if (s.width() == 0 || s.height() == 0 || s.isMono()) return;
        const QImage image(reinterpret_cast<const uchar*>(s.data()), s.width(), s.height(),
                           qsizetype(s.stride()) * 4, QImage::Format_RGB32);
        QPainter(this).drawImage(0, 0, image);
    }

  private:
    TPaintedControl& control_;
};

// How a control shows: its kind, and for a button its style, which tells a push button, a check
// box, a radio button and a group box apart.
enum class Look { PushButton, CheckBox, RadioButton, GroupBox, Edit, List, Spin, Painted, Label };

Look LookOf(const TControl& control) {
    switch (control.Kind()) {
    case ControlKind::Button:
        switch (control.Attr.Style & BS_TYPEMASK) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
            return Look::CheckBox;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            return Look::RadioButton;
        case BS_GROUPBOX:
            return Look::GroupBox;
        default:
            return Look::PushButton;
        }
    case ControlKind::Edit:
        return Look::Edit;
    case ControlKind::ListBox:
        return Look::List;
    case ControlKind::ScrollBar:
        return Look::Spin;
    case ControlKind::Custom:
        return Look::Painted;
    case ControlKind::Static:
        break;
    }
    return Look::Label;
}

Qt::FocusPolicy FocusPolicyOf(const TControl& control) {
    switch (control.Kind()) {
    case ControlKind::ScrollBar:
    case ControlKind::Static:
    case ControlKind::Custom:
        return Qt::NoFocus;
    default:
        return control.Attr.Style & WS_TABSTOP ? Qt::StrongFocus : Qt::ClickFocus;
    }
}

QWidget* MakeLabel(const TControl& control, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(StaticAlignment(control.Attr.Style));
    return label;
}

} // namespace

void QtDialog::addControl(TControl& control) {
    QWidget* w = makeWidget(control);
    w->setFocusPolicy(FocusPolicyOf(control));
    widgets_[&control] = w;
    for (ControlChange what : {ControlChange::Place, ControlChange::Text, ControlChange::Check,
                               ControlChange::Items, ControlChange::Selection,
                               ControlChange::Enabled, ControlChange::Hint, ControlChange::Shown})
        sync(control, *w, what);
    // A group box lies under the controls it frames, whatever its place in the tab order.
    if (LookOf(control) == Look::GroupBox) w->lower();
}

QWidget* QtDialog::makeWidget(TControl& control) {
    QWidget* parent = window();
    // The arrows on a button go round its group.
    auto arrowed = [parent](QWidget* button) {
        button->installEventFilter(parent);
        return button;
    };
    // Each of the other kinds is made by one class alone: TEdit, TListBox, TScrollBar and
    // TPaintedControl.
    switch (LookOf(control)) {
    case Look::PushButton:
        return arrowed(makePushButton(control));
    case Look::CheckBox:
        return arrowed(makeCheckable(control, false));
    case Look::RadioButton:
        return arrowed(makeCheckable(control, true));
    case Look::GroupBox:
        return arrowed(new QGroupBox(parent));
    case Look::Edit:
        return makeEdit(static_cast<TEdit&>(control));
    case Look::List:
        return makeList(static_cast<TListBox&>(control));
    case Look::Spin: {
        auto& bar = static_cast<TScrollBar&>(control);
        return new QtSpin([&bar](unsigned code) { bar.userScrolled(code); }, parent);
    }
    case Look::Painted:
        return new PaintedWidget(static_cast<TPaintedControl&>(control), parent);
    case Look::Label:
        break;
    }
    return MakeLabel(control, parent);
}

QWidget* QtDialog::makePushButton(TControl& control) {
    auto* b = new QPushButton(window());
    b->setAutoDefault(false); // Enter goes to the dialog, which knows its default
    b->setDefault((control.Attr.Style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
    QObject::connect(b, &QPushButton::clicked, b, [&control] { control.userClicked(); });
    return b;
}

QWidget* QtDialog::makeCheckable(TControl& box, bool radio) {
    QAbstractButton* b = nullptr;
    if (radio) {
        // Exclusive to Qt in name only, so that readers announce a radio button: the group is a
        // non-exclusive one, and the control keeps its group's rule.
        if (!radios_) {
            radios_ = new QButtonGroup(window());
            radios_->setExclusive(false);
        }
        b = new QRadioButton(window());
        b->setAutoExclusive(true);
        radios_->addButton(b);
    } else {
        b = new QCheckBox(window());
        b->setAutoExclusive(false);
    }
    // A toggle from the mouse, the keyboard or a screen reader's action alike; the control then
    // decides the state, which the widget shows.
    QObject::connect(b, &QAbstractButton::toggled, b, [this, &box, b] {
        box.userClicked();
        if (widgets_.count(&box)) sync(box, *b, ControlChange::Check);
    });
    return b;
}

QWidget* QtDialog::makeEdit(TEdit& edit) {
    const DWORD style = edit.Attr.Style;
    auto* e = new QLineEdit(window());
    e->setFrame(style & WS_BORDER);
    e->setAlignment(EditAlignment(style));
    e->setValidator(new TextLimit(edit, e));
    // Typed, pasted, or set through the accessibility interface by a voice or automation tool: a
    // change the program did not make is the user's. What no validator checked (a reader's
    // text) is kept to the limit the control keeps.
    QObject::connect(e, &QLineEdit::textChanged, e, [this, &edit, e](const QString& text) {
        edit.userEdited(text.toStdString());
        if (widgets_.count(&edit)) sync(edit, *e, ControlChange::Text);
    });
    return e;
}

QWidget* QtDialog::makeList(TListBox& list) {
    auto* l = new QListWidget(window());
    l->setUniformItemSizes(true);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    // A row chosen by the mouse, the keyboard or a reader's selection or toggle action: the one
    // selected now that the control has not chosen. Then the widget shows the control's one
    // choice, once the change in progress is over (a reader may clear the selection first, or
    // deselect the row).
    QObject::connect(l, &QListWidget::itemSelectionChanged, l, [this, &list, l] {
        for (const QModelIndex& index : l->selectionModel()->selectedIndexes())
            if (index.row() != list.GetSelIndex()) {
                list.userSelected(index.row());
                break;
            }
        QMetaObject::invokeMethod(
            l,
            [this, &list, l] {
                if (widgets_.count(&list)) sync(list, *l, ControlChange::Selection);
            },
            Qt::QueuedConnection);
    });
    QObject::connect(l, &QListWidget::itemDoubleClicked, l,
                     [&list, l](QListWidgetItem* item) { list.userDoubleClicked(l->row(item)); });
    return l;
}

SIZE QtDialog::labelExtent(const DialogItem& item) const {
    if (item.text.empty()) return {0, 0};
    // The widget the control will be, with the dialog's font: its own measure of its label.
    auto measure = [this](QWidget&& w) {
        w.setFont(window()->font());
        return w.sizeHint();
    };
    const QFontMetrics metrics(window()->font());
    const QString plain = Plain(item.text);
    QSize need;
    if (item.kind == ControlKind::Edit) {
        // The text, the line edit's margins of two pixels a side and one above and below, and
        // its frame.
        const int frame = item.style & WS_BORDER
                              ? window()->style()->pixelMetric(QStyle::PM_DefaultFrameWidth)
                              : 0;
        need = QSize(metrics.horizontalAdvance(Text(item.text)) + 4 + 2 * frame,
                     metrics.height() + 2 + 2 * frame);
    } else if (item.kind == ControlKind::Static) {
        if ((item.style & SS_BITMAP) == SS_BITMAP) return {0, 0};
        QLabel label;
        label.setTextFormat(Qt::PlainText);
        label.setText(plain);
        need = measure(std::move(label));
    } else if (item.kind == ControlKind::Button) {
        switch (item.style & BS_TYPEMASK) {
        case BS_GROUPBOX:
            // The title, with room at each end where the frame's line stops.
            need = QSize(metrics.horizontalAdvance(plain) + 2 * metrics.averageCharWidth(), 0);
            break;
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX: {
            QCheckBox box;
            box.setText(Text(item.text));
            need = measure(std::move(box));
            break;
        }
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: {
            QRadioButton radio;
            radio.setText(Text(item.text));
            need = measure(std::move(radio));
            break;
        }
        default: {
            // The text and the style's margins; a push button's size hint has a minimum width
            // of its own that no template asks for.
            const int margin = window()->style()->pixelMetric(QStyle::PM_ButtonMargin);
            need = QSize(metrics.horizontalAdvance(plain) + 2 * margin, metrics.height());
            break;
        }
        }
    }
    return {need.width(), need.height()};
}

void QtDialog::removeControl(TControl& control) {
    auto it = widgets_.find(&control);
    if (it == widgets_.end()) return;
    delete it->second.data();
    widgets_.erase(it);
}

void QtDialog::controlChanged(TControl& control, ControlChange what) {
    auto it = widgets_.find(&control);
    if (it != widgets_.end() && it->second) sync(control, *it->second, what);
}

void QtDialog::sync(TControl& c, QWidget& w, ControlChange what) {
    switch (what) {
    case ControlChange::Place:
        w.setGeometry(ToQRect(c.Place()));
        break;
    case ControlChange::Text:
        if (auto* g = qobject_cast<QGroupBox*>(&w))
            g->setTitle(Text(c.GetWindowText()));
        else if (auto* b = qobject_cast<QAbstractButton*>(&w))
            b->setText(Text(c.GetWindowText()));
        else if (auto* e = qobject_cast<QLineEdit*>(&w)) {
            const QString text = Text(c.GetWindowText());
            const QSignalBlocker quiet(e);
            if (e->text() != text) e->setText(text);
        } else if (auto* l = qobject_cast<QLabel*>(&w))
            // With a control to go to, the label's mnemonic moves the focus there.
            l->setText(l->buddy() ? Text(c.GetWindowText()) : Plain(c.GetWindowText()));
        break;
    case ControlChange::Check:
        if (auto* box = dynamic_cast<TCheckBox*>(&c))
            if (auto* b = qobject_cast<QAbstractButton*>(&w)) {
                const QSignalBlocker quiet(b);
                b->setCheckable(true);
                b->setChecked(box->GetCheck() == BF_CHECKED);
            }
        break;
    case ControlChange::Items:
        if (auto* list = dynamic_cast<TListBox*>(&c))
            if (auto* l = qobject_cast<QListWidget*>(&w)) {
                const QSignalBlocker quiet(l);
                // Rows up to the first that changed stay; the rest are made again.
                const int first = std::min(list->FirstChanged(), int(l->count()));
                while (l->count() > first)
                    delete l->takeItem(l->count() - 1);
                QStringList rows;
                for (int i = first; i < list->GetCount(); ++i)
                    rows << Text(list->String(i));
                l->addItems(rows);
                list->Shown();
            }
        break;
    case ControlChange::Selection:
        if (auto* list = dynamic_cast<TListBox*>(&c))
            if (auto* l = qobject_cast<QListWidget*>(&w)) {
                const int row = list->GetSelIndex();
                const QModelIndexList selected = l->selectionModel()->selectedIndexes();
                if (l->currentRow() == row &&
                    (row < 0 ? selected.isEmpty()
                             : selected.size() == 1 && selected.front().row() == row))
                    break;
                const QSignalBlocker quiet(l);
                l->setCurrentRow(row);
                if (row < 0) l->clearSelection();
            }
        break;
    case ControlChange::Enabled:
        w.setEnabled(c.IsWindowEnabled());
        break;
    case ControlChange::Shown:
        w.setVisible(c.IsShowing());
        break;
    case ControlChange::Paint:
        w.update();
        break;
    case ControlChange::Hint:
        w.setToolTip(Text(c.ToolTip()));
        if (!c.AccessibleName().empty()) w.setAccessibleName(Text(c.AccessibleName()));
        if (!c.ToolTip().empty()) w.setAccessibleDescription(Text(c.ToolTip()));
        break;
    }
}

void QtDialog::linkLabels() {
    // A label names the control after it, so its mnemonic takes the keyboard there: the next
    // control in tab order that accepts the focus.
    const auto& controls = dialog_.Controls();
    for (auto it = controls.begin(); it != controls.end(); ++it) {
        auto* label = qobject_cast<QLabel*>(widgets_[*it].data());
        if (!label || (*it)->GetWindowText().find('&') == std::string::npos) continue;
        for (auto next = it + 1; next != controls.end(); ++next) {
            QWidget* w = widgets_[*next];
            if (w && w->focusPolicy() != Qt::NoFocus && !qobject_cast<QGroupBox*>(w)) {
                label->setBuddy(w);
                sync(**it, *label, ControlChange::Text);
                break;
            }
        }
    }
}

} // namespace mirelo::owl
