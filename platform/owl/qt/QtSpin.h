// The spin of a dialog: a vertical scroll bar's two arrows without its track. Each press of an
// arrow is a line up or down, repeated while held, and the release ends the scroll. It never
// takes the keyboard focus, so the field being spun keeps it; screen readers get the increase
// and decrease actions.
#pragma once

#include <QTimer>
#include <QWidget>

#include <functional>

class QToolButton;

namespace mirelo::owl {

class QtSpin : public QWidget {
    Q_OBJECT
  public:
    // code: 0 for a line up, 1 for a line down, 8 at the end of a press.
    explicit QtSpin(std::function<void(unsigned code)> scrolled, QWidget* parent = nullptr);
    void step(unsigned code); // one line and its end, as a click of that arrow
    static void InstallAccessibility();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void press(unsigned code);
    void release();

    std::function<void(unsigned)> scrolled_;
    QToolButton* up_;
    QToolButton* down_;
    QTimer repeat_;
    unsigned held_ = 0;
};

} // namespace mirelo::owl
