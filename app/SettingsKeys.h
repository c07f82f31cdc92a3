// The settings file and the form of its keys. Each record that keeps settings (the main window,
// the visual settings, the event table) lists its keys in one table of {section, key, kind,
// default, field} rows, in the order the save writes them; reading and writing both walk that
// table, so a key, its default and its rule are written once. Header-only: the visual settings
// and the event table read themselves without linking the window.
#pragma once

#include "platform/kernel/Profile.h"
#include "platform/kernel/Utf8.h"
#include "platform/kernel/WinDef.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

constexpr const char* SettingsFile = "mirelo.ini";

namespace mirelo::settings {

// How a key's text becomes its field, and back.
enum class Kind {
    Flag, // 0 or 1; a hand-edited number other than 0 counts as 1
    Int,  // the 16-bit integer read
    Byte, // the low 8 bits of the integer read
    // One component of a colour, from the low 8 bits of the integer read.
    Red,
    Green,
    Blue,
    Text,   // cut to the field's room, and to its characters when they are limited
    Path,   // a text that is removed from the file when a line cannot hold it
    Sound,  // a sound's name or path
    Folder, // written only once there is one
};

// A text field: its room in bytes, terminator included, and its limit in characters (0: none).
struct TextField {
    char* text;
    int size;
    std::size_t characters = 0;
};
// A text kept whole up to size - 1 bytes.
struct StringField {
    std::string* text;
    int size;
};
using Field =
    std::variant<std::nullptr_t, std::int16_t*, std::uint8_t*, COLORREF*, TextField, StringField>;

// The value a missing key gives: a number or a text.
struct Default {
    constexpr Default(int n) : number(n) {}
    constexpr Default(const char* t) : text(t) {}
    int number = 0;
    const char* text = nullptr;
};

template <class Record> struct Key {
    const char* section;
    const char* key;
    Kind kind;
    Default def;
    Field (*field)(Record&);                 // where the value is read to and written from
    int (*written)(const Record&) = nullptr; // an integer worked out at the save instead
    int when = 0;                            // the record's own moments of reading
};

inline int ComponentShift(Kind kind) {
    return kind == Kind::Red ? 0 : kind == Kind::Green ? 8 : 16;
}

// The integer the file holds for the key, or its default.
template <class Record> int ReadNumber(const Key<Record>& k) {
    return GetPrivateProfileInt(k.section, k.key, k.def.number, SettingsFile);
}

template <class Record> void ReadKey(const Key<Record>& k, Record& record) {
    const Field f = k.field(record);
    switch (k.kind) {
    case Kind::Flag:
        *std::get<std::int16_t*>(f) =
            std::int16_t(kernel::ReadProfileFlag(k.section, k.key, k.def.number, SettingsFile));
        break;
    case Kind::Int:
        *std::get<std::int16_t*>(f) = std::int16_t(ReadNumber(k));
        break;
    case Kind::Byte:
        *std::get<std::uint8_t*>(f) = std::uint8_t(ReadNumber(k) & 0xFF);
        break;
    case Kind::Red:
    case Kind::Green:
    case Kind::Blue: {
        COLORREF& c = *std::get<COLORREF*>(f);
        const int shift = ComponentShift(k.kind);
        c = (c & ~(COLORREF(0xFF) << shift)) | (COLORREF(ReadNumber(k) & 0xFF) << shift);
        break;
    }
    case Kind::Text:
    case Kind::Path: {
        const TextField t = std::get<TextField>(f);
        GetPrivateProfileString(k.section, k.key, k.def.text, t.text, t.size, SettingsFile);
        if (t.characters) kernel::CutToCharacters(t.text, t.characters);
        break;
    }
    case Kind::Sound:
    case Kind::Folder: {
        const StringField s = std::get<StringField>(f);
        s.text->assign(std::size_t(s.size), '\0');
        s.text->resize(std::size_t(GetPrivateProfileString(k.section, k.key, k.def.text,
                                                           s.text->data(), s.size, SettingsFile)));
        break;
    }
    }
}

// Writing only reads the field: the record stays as it is.
template <class Record> void WriteKey(const Key<Record>& k, const Record& record) {
    if (k.written) {
        kernel::WriteProfileInt(k.section, k.key, k.written(record), SettingsFile);
        return;
    }
    const Field f = k.field(const_cast<Record&>(record));
    switch (k.kind) {
    case Kind::Flag:
    case Kind::Int:
        kernel::WriteProfileInt(k.section, k.key, *std::get<std::int16_t*>(f), SettingsFile);
        break;
    case Kind::Byte:
        kernel::WriteProfileInt(k.section, k.key, *std::get<std::uint8_t*>(f), SettingsFile);
        break;
    case Kind::Red:
    case Kind::Green:
    case Kind::Blue:
        kernel::WriteProfileInt(k.section, k.key,
                                int((*std::get<COLORREF*>(f) >> ComponentShift(k.kind)) & 0xFF),
                                SettingsFile);
        break;
    case Kind::Text:
        WritePrivateProfileString(k.section, k.key, std::get<TextField>(f).text, SettingsFile);
        break;
    case Kind::Path: {
        // A path the file cannot hold goes, so that the next start opens no other file.
        const char* text = std::get<TextField>(f).text;
        WritePrivateProfileString(k.section, k.key, kernel::IsProfileValue(text) ? text : nullptr,
                                  SettingsFile);
        break;
    }
    case Kind::Sound:
        WritePrivateProfileString(k.section, k.key, std::get<StringField>(f).text->c_str(),
                                  SettingsFile);
        break;
    case Kind::Folder: {
        const std::string& text = *std::get<StringField>(f).text;
        if (!text.empty()) WritePrivateProfileString(k.section, k.key, text.c_str(), SettingsFile);
        break;
    }
    }
}

// The keys read at one of the record's moments, in table order.
template <class Record, std::size_t N>
void ReadKeys(const Key<Record> (&table)[N], Record& record, int when = 0) {
    for (const Key<Record>& k : table)
        if (k.when == when) ReadKey(k, record);
}

template <class Record, std::size_t N>
void WriteKeys(const Key<Record> (&table)[N], const Record& record) {
    for (const Key<Record>& k : table)
        WriteKey(k, record);
}

// The row of section and key. Evaluated at compile time, a key the table lacks does not build.
template <class Record, std::size_t N>
constexpr const Key<Record>& KeyOf(const Key<Record> (&table)[N], std::string_view section,
                                   std::string_view key) {
    for (const Key<Record>& k : table)
        if (k.section == section && k.key == key) return k;
    throw "no such key";
}

} // namespace mirelo::settings
