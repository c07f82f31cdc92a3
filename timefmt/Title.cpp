/*
 * Builds the title by appending the shown pieces to an empty text.
 */
#include "Title.h"

#include "platform/kernel/Utf8.h"

using mirelo::kernel::AppendText;

void ComposeTitle(char* text, std::size_t size, const char* caption, bool showCaption,
                  const char* timeText, bool showTime, const char* dateText, bool showDate) {
    if (size == 0) return;
    text[0] = '\0';
    if (showCaption) AppendText(text, size, caption);
    if (showTime) {
        // The switches decide, not the texts: a shown but empty caption still gives " - 10:15".
        if (showCaption) AppendText(text, size, " - ");
        AppendText(text, size, timeText);
    }
    if (showDate) {
        if (showCaption || showTime) AppendText(text, size, " - ");
        AppendText(text, size, dateText);
    }
}
