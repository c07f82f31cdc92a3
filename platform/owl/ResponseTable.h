// Response tables: each window class lists the messages, commands and command enablers it
// answers and the member that answers each. A message's parameters are unpacked from the
// handler's own signature, so a table reads like a list of {message, handler}:
//
//   DEFINE_RESPONSE_TABLE(TClockWindow, TFrameWindow)
//     EV_MESSAGE(WM_TIMER, EvTimer),
//     EV_COMMAND(CM_EXIT, CmExit),
//     EV_COMMAND_ENABLE(CM_MAX, CeMax),
//   END_RESPONSE_TABLE;
#pragma once

#include "Messages.h"
#include "platform/kernel/WinDef.h"

#include <initializer_list>
#include <type_traits>
#include <vector>

class TWindow;
class TCommandEnabler;
using HWND = TWindow*;

struct TMessage {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

namespace owl_detail {

template <class R> LRESULT FromResult(R r) {
    if constexpr (std::is_pointer_v<R>)
        return reinterpret_cast<LRESULT>(r);
    else
        return static_cast<LRESULT>(r);
}

// Unpacks a message for one handler signature.
template <class C, class Sig> struct Crack;

template <class C, class R> struct Crack<C, R (C::*)()> {
    template <R (C::*F)()> static LRESULT Call(C& w, const TMessage&) {
        if constexpr (std::is_void_v<R>) {
            (w.*F)();
            return 0;
        } else {
            return FromResult((w.*F)());
        }
    }
};
// Timer id, or hit-test code.
template <class C> struct Crack<C, void (C::*)(UINT)> {
    template <void (C::*F)(UINT)> static LRESULT Call(C& w, const TMessage& m) {
        (w.*F)(UINT(m.wParam));
        return 0;
    }
};
// Size type and new client size.
template <class C> struct Crack<C, void (C::*)(UINT, const SIZE&)> {
    template <void (C::*F)(UINT, const SIZE&)> static LRESULT Call(C& w, const TMessage& m) {
        (w.*F)(UINT(m.wParam), SIZE{LOWORD(m.lParam), HIWORD(m.lParam)});
        return 0;
    }
};
// Key flags or hit-test code, and a point.
template <class C> struct Crack<C, void (C::*)(UINT, const POINT&)> {
    template <void (C::*F)(UINT, const POINT&)> static LRESULT Call(C& w, const TMessage& m) {
        (w.*F)(UINT(m.wParam), POINT{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)});
        return 0;
    }
};
// Virtual key, repeat count, flags.
template <class C> struct Crack<C, void (C::*)(UINT, UINT, UINT)> {
    template <void (C::*F)(UINT, UINT, UINT)> static LRESULT Call(C& w, const TMessage& m) {
        (w.*F)(UINT(m.wParam), LOWORD(m.lParam), HIWORD(m.lParam));
        return 0;
    }
};
// A screen point, answering a code.
template <class C> struct Crack<C, UINT (C::*)(const POINT&)> {
    template <UINT (C::*F)(const POINT&)> static LRESULT Call(C& w, const TMessage& m) {
        return LRESULT((w.*F)(POINT{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)}));
    }
};
// A section name.
template <class C> struct Crack<C, void (C::*)(const char*)> {
    template <void (C::*F)(const char*)> static LRESULT Call(C& w, const TMessage& m) {
        (w.*F)(reinterpret_cast<const char*>(m.lParam));
        return 0;
    }
};
// Another window.
template <class C> struct Crack<C, void (C::*)(HWND)> {
    template <void (C::*F)(HWND)> static LRESULT Call(C& w, const TMessage& m) {
        (w.*F)(reinterpret_cast<HWND>(m.wParam));
        return 0;
    }
};
// A flag and a number: WM_ACTIVATEAPP's active state and task.
template <class C> struct Crack<C, void (C::*)(bool, DWORD)> {
    template <void (C::*F)(bool, DWORD)> static LRESULT Call(C& w, const TMessage& m) {
        (w.*F)(m.wParam != 0, DWORD(m.lParam));
        return 0;
    }
};
// A command enabler.
template <class C> struct Crack<C, void (C::*)(TCommandEnabler&)> {
    template <void (C::*F)(TCommandEnabler&)> static LRESULT Call(C& w, const TMessage& m) {
        (w.*F)(*reinterpret_cast<TCommandEnabler*>(m.lParam));
        return 0;
    }
};

template <class C, auto F> LRESULT Thunk(C& w, const TMessage& m) {
    using Sig = decltype(F);
    return Crack<C, Sig>::template Call<F>(w, m);
}

// A control's notification code, for handlers of every code one control sends.
template <class C, void (C::*F)(UINT)> LRESULT NotifyCodeThunk(C& w, const TMessage& m) {
    (w.*F)(UINT(HIWORD(LPARAM(m.wParam))));
    return 0;
}

} // namespace owl_detail

template <class C> struct TResponseEntry {
    UINT message;
    UINT id; // command id for WM_COMMAND and WM_COMMAND_ENABLE; 0 otherwise
    LRESULT (*dispatch)(C&, const TMessage&);
    UINT code = 0;        // WM_COMMAND's notification code (0: a menu command or a click)
    bool anyCode = false; // every code of the id
};

template <class C> class TResponseTable {
  public:
    TResponseTable(std::initializer_list<TResponseEntry<C>> entries) : entries_(entries) {}

    const TResponseEntry<C>* Find(const TMessage& m) const {
        const bool byId = m.message == WM_COMMAND || m.message == WM_COMMAND_ENABLE;
        const UINT id = byId ? UINT(LOWORD(LPARAM(m.wParam))) : 0;
        const UINT code = m.message == WM_COMMAND ? UINT(HIWORD(LPARAM(m.wParam))) : 0;
        for (const auto& e : entries_)
            if (e.message == m.message && e.id == id && (e.anyCode || e.code == code)) return &e;
        return nullptr;
    }

  private:
    std::vector<TResponseEntry<C>> entries_;
};

// Handlers named in a table must have exactly the handler's class as their class, which the
// member pointer spells out; the table's own class is found by class-scope lookup.
#define DECLARE_RESPONSE_TABLE(cls)                                                                \
  protected:                                                                                       \
    using TThisClass = cls;                                                                        \
    bool Dispatch(const TMessage& msg, LRESULT& result) override;                                  \
                                                                                                   \
  private:                                                                                         \
    static const TResponseTable<cls> ResponseTable

#define DEFINE_RESPONSE_TABLE(cls, base)                                                           \
    bool cls::Dispatch(const TMessage& msg, LRESULT& result) {                                     \
        if (const auto* e = ResponseTable.Find(msg)) {                                             \
            result = e->dispatch(*this, msg);                                                      \
            return true;                                                                           \
        }                                                                                          \
        return base::Dispatch(msg, result);                                                        \
    }                                                                                              \
    const TResponseTable<cls> cls::ResponseTable = {

#define END_RESPONSE_TABLE }

#define EV_MESSAGE(msg, handler)                                                                   \
    TResponseEntry<TThisClass> {                                                                   \
        msg, 0, &owl_detail::Thunk<TThisClass, &TThisClass::handler>                               \
    }
#define EV_COMMAND(id, handler)                                                                    \
    TResponseEntry<TThisClass> {                                                                   \
        WM_COMMAND, id, &owl_detail::Thunk<TThisClass, &TThisClass::handler>                       \
    }
#define EV_COMMAND_ENABLE(id, handler)                                                             \
    TResponseEntry<TThisClass> {                                                                   \
        WM_COMMAND_ENABLE, id, &owl_detail::Thunk<TThisClass, &TThisClass::handler>                \
    }
// A control's notification: EV_CHILD_NOTIFY(id, LBN_SELCHANGE, handler) with void handler();
// EV_CHILD_NOTIFY_ALL_CODES(id, handler) with void handler(UINT code).
#define EV_CHILD_NOTIFY(id, notifyCode, handler)                                                   \
    TResponseEntry<TThisClass> {                                                                   \
        WM_COMMAND, id, &owl_detail::Thunk<TThisClass, &TThisClass::handler>, notifyCode           \
    }
#define EV_CHILD_NOTIFY_ALL_CODES(id, handler)                                                     \
    TResponseEntry<TThisClass> {                                                                   \
        WM_COMMAND, id, &owl_detail::NotifyCodeThunk<TThisClass, &TThisClass::handler>, 0, true    \
    }
