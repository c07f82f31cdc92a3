// TApplication: makes the main window, shows it with the show command and runs the message
// loop until the main window is gone.
#pragma once

#include "Window.h"
#include "platform/gdi/GdiDefs.h"

#include <memory>
#include <string>

class TApplication {
  public:
    explicit TApplication(const char* name = nullptr);
    virtual ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Initialises, creates and shows the main window, and runs the loop. Returns the code the
    // main window ended with.
    int Run();

    void SetMainWindow(TFrameWindow* window); // takes ownership
    TFrameWindow* GetMainWindow() const { return mainWindow_.get(); }
    const char* GetName() const { return name_.c_str(); }
    // The program's resources are built in: one instance, named by no handle.
    HINSTANCE GetInstance() const { return nullptr; }
    // Three-dimensional dialog controls: Qt draws the desktop's own controls, so nothing to do.
    void EnableCtl3d(bool = true) {}

    // The application running now (one a process).
    static TApplication* Current();

    int nCmdShow = SW_SHOWNORMAL;

  protected:
    virtual void InitMainWindow() {}

  private:
    friend class TWindow;
    void MainWindowDestroyed(int code);

    std::string name_;
    std::unique_ptr<TFrameWindow> mainWindow_;
};
