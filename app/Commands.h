// Command identifiers of the menus.
#pragma once

// The values must differ from each other, because the window's response table picks a handler by
// number; an entry added there needs its identifier here.
constexpr unsigned CM_EXIT = 100;
constexpr unsigned CM_OPEN = 101;
constexpr unsigned CM_VISUAL = 102;
constexpr unsigned CM_ALARM = 103;
constexpr unsigned CM_MAX = 104;
constexpr unsigned CM_NOTITLE = 105;
constexpr unsigned CM_ICONCLOCK = 106;
constexpr unsigned CM_ANALOG = 107;
constexpr unsigned CM_PASTE = 108;
constexpr unsigned CM_ALWAYSONTOP = 109;
constexpr unsigned CM_ABOUT = 110;
constexpr unsigned CM_DIGITAL = 111;
constexpr unsigned CM_FORCEPALETTE = 112;
constexpr unsigned CM_HELPCONTENTS = 113;
constexpr unsigned CM_NOFILE = 114;
