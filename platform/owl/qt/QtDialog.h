// Dialogs on Qt widgets.
//
// Implements: DialogBackend with a QDialog whose client area is the template's size, in the
// template's font; one widget a control (QPushButton, QCheckBox, QRadioButton, QGroupBox, QLabel,
// QLineEdit, QListWidget, and a two-arrow spin that never takes the focus) at the control's
// pixel place; Enter and Escape and the close box handed to the dialog; the modal loop, in which
// the clock keeps ticking; the user's acts reported as the controls' facts. The dialog's window
// in QtDialog.cpp; the controls' widgets in QtControls.cpp.
// Does not: lay widgets out (places are the template's), keep state of its own (the controls
// hold it), run a dialog without a display.
#pragma once

#include "platform/owl/Dialog.h"

#include <QEventLoop>
#include <QPointer>

#include <map>
#include <memory>

class QButtonGroup;
class QDialog;
class QWidget;
class TEdit;
class TListBox;

namespace mirelo::owl {

class QtDialog : public DialogBackend {
  public:
    // modalDepth counts the modal loops running; frameGuess is the platform's frame estimate.
    QtDialog(TDialog& dialog, int& modalDepth, FrameMargins frameGuess);
    ~QtDialog() override;

    FrameMargins frame() const override { return frame_; }
    void addControl(TControl& control) override;
    void removeControl(TControl& control) override;
    void controlChanged(TControl& control, ControlChange what) override;
    void setFocus(TControl& control) override;
    void setGeometry(const RECT& outer, bool repaint) override;
    void runModal() override;
    void endModal() override;
    SIZE labelExtent(const DialogItem& item) const override;

    // The widget of an open dialog, for boxes and dialogs it owns.
    static QWidget* WidgetOf(const TWindow& window);

  private:
    class Widget;
    // The dialog's window, the parent of the controls' widgets.
    QWidget* window() const;
    void report();
    void linkLabels();
    void sync(TControl& control, QWidget& widget, ControlChange what);
    // The widget a control is shown with, its user's acts reported to the control.
    QWidget* makeWidget(TControl& control);
    QWidget* makePushButton(TControl& control);
    QWidget* makeCheckable(TControl& box, bool radio);
    QWidget* makeEdit(TEdit& edit);
    QWidget* makeList(TListBox& list);

    TDialog& dialog_;
    int& modalDepth_;
    FrameMargins frame_;
    std::unique_ptr<Widget> widget_;
    std::map<TControl*, QPointer<QWidget>> widgets_;
    QButtonGroup* radios_ = nullptr; // owned by widget_
    QEventLoop loop_;
    bool running_ = false;
};

} // namespace mirelo::owl
