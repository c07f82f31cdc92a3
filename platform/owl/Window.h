// TWindow and TFrameWindow: a window object, the core that keeps its life on the desktop, and
// the routing of messages to the members named in each class's response table.
#pragma once

#include "Messages.h"
#include "ResponseTable.h"
#include "WindowCore.h"
#include "platform/gdi/Surface.h"

#include <memory>
#include <string>

class TApplication;
class TDC;
class TMenu;

inline const HWND HWND_TOP = nullptr;
inline const HWND HWND_BOTTOM = reinterpret_cast<HWND>(1);
inline const HWND HWND_TOPMOST = reinterpret_cast<HWND>(-1);
inline const HWND HWND_NOTOPMOST = reinterpret_cast<HWND>(-2);

// What a command enabler handler sets for one menu item.
class TCommandEnabler {
  public:
    explicit TCommandEnabler(UINT id) : Id(id) {}
    enum { Unchecked = 0, Checked = 1 };
    void Enable(bool enable = true) { enabled = enable; }
    void SetCheck(int state) { checked = state, checkSet = true; }

    const UINT Id;
    bool enabled = true;
    int checked = Unchecked;
    bool checkSet = false; // the item shows a check state at all
};

class TWindow {
  public:
    struct TWindowAttr {
        DWORD Style = 0;
        int X = CW_USEDEFAULT; // last normal position and outer size
        int Y = CW_USEDEFAULT;
        int W = CW_USEDEFAULT;
        int H = CW_USEDEFAULT;
    };

    TWindow(TWindow* parent, const char* title);
    virtual ~TWindow();
    TWindow(const TWindow&) = delete;
    TWindow& operator=(const TWindow&) = delete;

    // Makes the native window (hidden) and runs SetupWindow.
    bool Create();
    HWND GetHandle() { return core_ ? this : nullptr; }
    TWindow* GetParent() const { return parent_; }

    virtual bool CanClose() { return true; }
    // Closes as the system menu's Close does: asks CanClose, then destroys.
    void CloseWindow(int retVal = 0);
    // Destroys without asking CanClose.
    void ShutDownWindow(int retVal = 0);
    void Destroy(int retVal = 0);

    LRESULT SendMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
    // Default processing of a message no table entry answered.
    virtual LRESULT DefaultProcessing(const TMessage& msg);

    // USER
    virtual void SetWindowText(const char* text);
    const std::string& GetWindowText() const { return text_; }
    virtual bool MoveWindow(int x, int y, int w, int h, bool repaint = false);
    virtual RECT GetWindowRect() const;
    virtual RECT GetClientRect() const;
    bool IsIconic() const;
    bool IsZoomed() const;
    virtual bool SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
    bool Show(int showCmd);
    bool SetTimer(UINT id, UINT milliseconds, void* callback = nullptr);
    // One WM_TIMER at a whole second of the wall clock, or sooner when the system clock is set.
    bool SetTimerAt(UINT id, long long wallSecond);
    bool KillTimer(UINT id);
    void InvalidateRect(const RECT* rect, bool erase = true);
    void Invalidate(bool erase = true) { InvalidateRect(nullptr, erase); }
    void SetCapture();
    void ReleaseCapture();
    // Confines the mouse cursor to a screen rectangle; nullptr frees it.
    void ClipCursor(const RECT* rect);
    virtual POINT ScreenToClient(POINT p) const;
    virtual POINT ClientToScreen(POINT p) const;
    int GetSystemMetrics(int index) const;

    // The client area's pixels, which device contexts of this window draw on.
    mirelo::gdi::Surface& ClientSurface();

    TWindowAttr Attr;
    TApplication* GetApplication() const;
    // The window's life on the desktop; null before Create.
    mirelo::owl::WindowCore* Core() const { return core_.get(); }

  protected:
    virtual void SetupWindow() {}
    virtual void CleanupWindow() {}
    virtual void Paint(TDC& dc, bool erase, RECT& rect);

    // Tries this class's table, then its base's.
    virtual bool Dispatch(const TMessage& msg, LRESULT& result);

    std::string text_; // a frame's title, a control's text

  private:
    void PaintNow(bool erase);

    TWindow* parent_ = nullptr;
    std::unique_ptr<mirelo::owl::WindowCore> core_;
    std::unique_ptr<TDC> paintDC_; // made at the first paint
    bool destroying_ = false;
};

class TFrameWindow : public TWindow {
  public:
    TFrameWindow(TWindow* parent, const char* title, TWindow* clientWnd = nullptr,
                 bool shrinkToClient = false, void* module = nullptr);
    ~TFrameWindow() override;

    // Gives the frame a menu bar built from the named menu resource.
    void AssignMenu(const char* menuName);
    // The frame's own icon; a null resource means none, so the minimised window paints itself.
    void SetIcon(TApplication* module, const char* resourceId);

  protected:
    void SetupWindow() override;

  private:
    std::string menuName_;
    std::unique_ptr<TMenu> menu_;
};
